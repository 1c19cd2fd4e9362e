// image.h: what the screen routines' fast paths share. A routine decides its bounds once, from
// the lengths that Text knows, and then runs a plain loop over whole cells inside them, with no
// bound test at any byte; the few bytes at the edges go through Text's bounded reads and writes.
#ifndef MORV_SCREEN_IMAGE_H
#define MORV_SCREEN_IMAGE_H

#include <bit>
#include <cstdint>
#include <cstring>

#include "routines/text.h"

namespace morv::screen {

// A cell's two bytes, character then attribute, as one 16-bit number in the machine's byte order.
constexpr int character_shift = std::endian::native == std::endian::little ? 0 : 8;
constexpr int attribute_shift = 8 - character_shift;
constexpr uint16_t character_bits = 0xFF << character_shift;
constexpr uint16_t attribute_bits = 0xFF << attribute_shift;

inline uint16_t load_cell(const char *p) {
    uint16_t cell;
    std::memcpy(&cell, p, sizeof cell);
    return cell;
}
inline void store_cell(char *p, uint16_t cell) { std::memcpy(p, &cell, sizeof cell); }

constexpr uint8_t character_of(uint16_t cell) {
    return static_cast<uint8_t>(cell >> character_shift);
}
constexpr uint16_t make_cell(uint8_t character, uint8_t attribute) {
    return static_cast<uint16_t>(character << character_shift | attribute << attribute_shift);
}
constexpr uint16_t with_character(uint16_t cell, uint8_t character) {
    return static_cast<uint16_t>((cell & attribute_bits) | character << character_shift);
}
constexpr uint16_t with_attribute(uint16_t cell, uint8_t attribute) {
    return static_cast<uint16_t>((cell & character_bits) | attribute << attribute_shift);
}
constexpr bool is_graphics_cell(uint16_t cell) { return (cell & (0x80 << character_shift)) != 0; }

// Runs step(i) for every i from 0 to n - 1: in blocks of a fixed count, a loop that the
// compiler vectorises even under its cheapest cost model (-O2), then the few left over.
template <typename Step>
inline void for_each_cell(int64_t n, Step step) {
    constexpr int64_t block = 32;
    int64_t i = 0;
    for (; i + block <= n; i += block)
        for (int64_t j = 0; j < block; ++j) step(i + j);
    for (; i < n; ++i) step(i);
}

// The same over a target and a source that share no storage: step(target, source, i) for every
// i, the loop marked free of dependences between iterations so that GCC vectorises it without a
// run-time check of the two pointers (clang adds that check itself).
template <typename Step>
inline void for_each_cell(char *__restrict target, const char *__restrict source, int64_t n,
                          Step step) {
    constexpr int64_t block = 32;
    int64_t i = 0;
    for (; i + block <= n; i += block) {
        // The strings share no storage: no iteration's write reaches another's read.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC ivdep
#endif
        for (int64_t j = 0; j < block; ++j) step(target, source, i + j);
    }
    for (; i < n; ++i) step(target, source, i);
}

// Whether two strings share storage, as the same variable passed twice does. A fast path reads
// one string while it writes another; where they share bytes, the routine keeps to its steps.
inline bool overlap(const Text &a, const Text &b) {
    if (a.size() == 0 || b.size() == 0) return false;
    const auto a_start = reinterpret_cast<uintptr_t>(a.data());
    const auto b_start = reinterpret_cast<uintptr_t>(b.data());
    return a_start < b_start + static_cast<uintptr_t>(b.size()) &&
           b_start < a_start + static_cast<uintptr_t>(a.size());
}

// Text::copy_bounded for strings that share no storage, as three bulk moves: the first NUL of
// the source found once, the bytes before it copied, NULs from it on.
inline void copy_bounded(const Text &target, int64_t offset, const Text &source,
                         int64_t source_offset, int64_t n) {
    const int64_t first = offset < 0 ? -offset : 0;  // bytes before the target's start
    const int64_t end = n < target.size() - offset ? n : target.size() - offset;
    if (first >= end) return;
    // The source's first NUL, counted from source_offset; bytes outside the source read as NUL.
    int64_t nul = 0;
    if (source_offset >= 0 && source_offset < source.size()) {
        const int64_t available = source.size() - source_offset;
        const int64_t scan = end < available ? end : available;
        const void *found =
            std::memchr(source.data() + source_offset, 0, static_cast<size_t>(scan));
        nul = found == nullptr ? scan
                               : static_cast<const char *>(found) - (source.data() + source_offset);
    }
    const int64_t copied = nul < end ? nul : end;
    if (copied > first)
        std::memcpy(target.data() + offset + first, source.data() + source_offset + first,
                    static_cast<size_t>(copied - first));
    const int64_t zeros_from = copied > first ? copied : first;
    if (end > zeros_from)
        std::memset(target.data() + offset + zeros_from, 0, static_cast<size_t>(end - zeros_from));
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
    char *const start = target.data() + from;
    for_each_cell(k_end - k_begin, [&](int64_t k) { store_cell(start + 2 * (k_begin + k), cell); });
    for (int64_t k = k_end; k < count && from + 2 * k < target.size(); ++k) {
        target.put(from + 2 * k, character);
        target.put(from + 2 * k + 1, attribute);
    }
}

}  // namespace morv::screen

#endif
