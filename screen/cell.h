// cell.h: a screen image's cells as 16-bit numbers, and the loop over whole cells that the
// kernels are written as. Compiled into every form of the kernels (core/forms.h): its inline
// functions live in the form's namespace.
#ifndef MORV_SCREEN_CELL_H
#define MORV_SCREEN_CELL_H

#include <bit>
#include <cstdint>
#include <cstring>

#include "core/forms.h"

namespace morv::screen {
inline namespace MORV_FORM {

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

}  // namespace MORV_FORM
}  // namespace morv::screen

#endif
