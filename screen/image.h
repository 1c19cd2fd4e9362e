// image.h: what the screen routines' fast paths share. A routine decides its bounds once, from
// the lengths that Text knows, and then runs a plain loop over whole cells inside them, with no
// bound test at any byte; the few bytes at the edges go through Text's bounded reads and writes.
#ifndef MORV_SCREEN_IMAGE_H
#define MORV_SCREEN_IMAGE_H

#include <cstdint>
#include <cstring>

#include "core/text.h"
#include "screen/cell.h"

namespace morv::screen {

// Whether two strings share storage, as the same variable passed twice does. A fast path reads
// one string while it writes another; where they share bytes, the routine keeps to its steps.
inline bool overlap(const Text &a, const Text &b) {
    if (a.size() == 0 || b.size() == 0) return false;
    const auto a_start = reinterpret_cast<uintptr_t>(a.data());
    const auto b_start = reinterpret_cast<uintptr_t>(b.data());
    return a_start < b_start + static_cast<uintptr_t>(b.size()) &&
           b_start < a_start + static_cast<uintptr_t>(a.size());
}

// The cell `cell` at offsets from, from + 2, ... up to and including `last`: each byte written
// only where it lies inside the target.
inline void fill_cells(const Text &target, int64_t from, int64_t last, uint16_t cell) {
    if (last < from) return;
    const int64_t count = (last - from) / 2 + 1;
    // The cells wholly inside the target: from + 2k >= 0 and from + 2k + 1 < size.
    int64_t k_begin = from >= 0 ? 0 : (-from + 1) / 2;
    int64_t k_end = target.size() - from - 1 <= 0 ? 0 : (target.size() - from) / 2;
    if (k_end > count) k_end = count;
    if (k_begin > k_end) k_begin = k_end;
    const uint8_t character = character_of(cell);
    const auto attribute = static_cast<uint8_t>(cell >> attribute_shift);
    // At most one cell straddles each end.
    for (int64_t k = k_begin > 0 ? k_begin - 1 : 0; k < k_begin; ++k) {
        target.put(from + 2 * k, character);
        target.put(from + 2 * k + 1, attribute);
    }
    if (k_end > k_begin) {
        char *const start = target.data() + (from + 2 * k_begin);  // inside the target
        for_each_cell(k_end - k_begin, [&](int64_t k) { store_cell(start + 2 * k, cell); });
    }
    for (int64_t k = k_end; k < count && from + 2 * k < target.size(); ++k) {
        target.put(from + 2 * k, character);
        target.put(from + 2 * k + 1, attribute);
    }
}

// The offset of the string's first NUL at or after `from` (0 <= from <= size), or its size.
inline int64_t nul_from(const Text &text, int64_t from) {
    if (from >= text.size()) return text.size();
    const void *nul =
        std::memchr(text.data() + from, '\0', static_cast<size_t>(text.size() - from));
    return nul == nullptr ? text.size() : static_cast<const char *>(nul) - text.data();
}

}  // namespace morv::screen

#endif
