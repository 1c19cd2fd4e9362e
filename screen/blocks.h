// blocks.h: the scan for a string's first NUL, done in the same pass as the work before it.
//
// A routine that works only on the bytes before a string's first NUL would otherwise read the
// string twice: once to find the NUL, once to do the work. Here it takes the string in blocks of
// two vectors: a block with no NUL is handed to the routine's step, which does the work on the
// vectors it already holds; at the first block that holds a NUL (or the few bytes left over at
// the end) the loop stops and the routine finishes with its plain steps, from that block on. One
// test for two blocks, taken the same way until the last, so it is predicted well.
//
// A vector is the form's own of the vector layer (core/vectors.h): 128 bits with SSE2 (the
// baseline on x86-64) and SSSE3, 256 bits in the AVX2 and AVX-512 forms, so that one kernel
// source serves both. Where SSE2 is not there (32-bit x86 baseline, other processors) no block is
// taken and the plain steps do all the work. Included inside the form's target region.
#ifndef MORV_SCREEN_BLOCKS_H
#define MORV_SCREEN_BLOCKS_H

#include <cstdint>

#include "core/forms.h"
#include "core/vectors.h"

// The blocks are taken where there is a vector layer.
#define MORV_SCREEN_BLOCKS MORV_VECTORS

namespace morv::screen {
inline namespace MORV_FORM {

#if MORV_SCREEN_BLOCKS
using namespace ::morv::vectors::MORV_FORM;

// Whether a or b holds a 0 byte: the smaller of each pair of bytes is 0 where either is.
MORV_ALWAYS_INLINE bool holds_zero(Vector a, Vector b) { return any_zero(min_bytes(a, b)); }

constexpr int64_t block_bytes = 2 * vector_bytes;

// The walkers' last steps: from offset k, one block a NUL test.
template <typename Step>
MORV_ALWAYS_INLINE int64_t for_each_block_before_nul_from(const char *source, int64_t k,
                                                          int64_t limit, Step step) {
    for (; k + block_bytes <= limit; k += block_bytes) {
        const Vector low = load_vector(source + k);
        const Vector high = load_vector(source + k + vector_bytes);
        if (holds_zero(low, high)) break;
        step(k, low, high);
    }
    return k;
}

// step(k, low, high) for the blocks of `source` at k = 0, block_bytes, ... while the block holds
// no NUL and lies wholly within the first `limit` bytes; low and high are its two vectors, at k
// and k + vector_bytes. Two blocks share one NUL test while both fit, then one block a test.
// Gives the offset of the first block not stepped: a multiple of 32 at most limit.
template <typename Step>
MORV_ALWAYS_INLINE int64_t for_each_block_before_nul(const char *source, int64_t limit, Step step) {
    int64_t k = 0;
    for (; k + 2 * block_bytes <= limit; k += 2 * block_bytes) {
        const Vector v0 = load_vector(source + k);
        const Vector v1 = load_vector(source + k + vector_bytes);
        const Vector v2 = load_vector(source + k + 2 * vector_bytes);
        const Vector v3 = load_vector(source + k + 3 * vector_bytes);
        if (holds_zero(min_bytes(v0, v1), min_bytes(v2, v3))) break;
        step(k, v0, v1);
        step(k + block_bytes, v2, v3);
    }
    return for_each_block_before_nul_from(source, k, limit, step);
}

// As for_each_block_before_nul, then, where the blocks stopped short of `limit` for want of room
// and not at a NUL, one block more that ends at `limit`, over bytes the blocks before stepped
// too: for a step that writes outside its source and gives each byte it writes the same value
// however often it runs. Gives the offset of the first block not stepped, or `limit` where the
// last block was.
template <typename Step>
MORV_ALWAYS_INLINE int64_t for_each_block_before_nul_overlapped(const char *source, int64_t limit,
                                                                Step step) {
    const int64_t k = for_each_block_before_nul(source, limit, step);
    if (k == limit || k + block_bytes <= limit || limit < block_bytes) return k;
    const int64_t last = limit - block_bytes;
    const Vector low = load_vector(source + last);
    const Vector high = load_vector(source + last + vector_bytes);
    if (holds_zero(low, high)) return k;
    step(last, low, high);
    return limit;
}

// The second bytes of the cells of a and b (the attributes on x86), packed into one vector: within
// each 128-bit lane, those of a's lane, then those of b's. into_second_low and into_second_high
// put them back where they came from, 0 in every first byte.
MORV_ALWAYS_INLINE Vector second_bytes(Vector a, Vector b) {
    return pack_low_bytes(second_to_first(a), second_to_first(b));
}
MORV_ALWAYS_INLINE Vector into_second_low(Vector packed) {
    return unpack_low(zero_vector(), packed);
}
MORV_ALWAYS_INLINE Vector into_second_high(Vector packed) {
    return unpack_high(zero_vector(), packed);
}

// As for_each_block_before_nul, with one NUL test for each 128 bytes while they fit (four blocks
// of 128-bit vectors, two of 256-bit ones), then one block a test.
template <typename Step>
MORV_ALWAYS_INLINE int64_t for_each_block_before_nul_128(const char *source, int64_t limit,
                                                         Step step) {
    constexpr int64_t blocks = 128 / block_bytes;
    static_assert(blocks >= 1 && blocks * block_bytes == 128);
    int64_t k = 0;
    for (; k + 128 <= limit; k += 128) {
        Vector v[2 * blocks];
        for (int64_t i = 0; i < 2 * blocks; ++i) v[i] = load_vector(source + k + i * vector_bytes);
        Vector smallest[2 * blocks];  // the smaller of each pair, in a tree
        for (int64_t i = 0; i < 2 * blocks; ++i) smallest[i] = v[i];
        for (int64_t width = blocks; width >= 1; width /= 2)
            for (int64_t i = 0; i < width; ++i)
                smallest[i] = min_bytes(smallest[2 * i], smallest[2 * i + 1]);
        if (any_zero(smallest[0])) break;
        for (int64_t i = 0; i < blocks; ++i) step(k + i * block_bytes, v[2 * i], v[2 * i + 1]);
    }
    return for_each_block_before_nul_from(source, k, limit, step);
}
#endif

}  // namespace MORV_FORM
}  // namespace morv::screen

#endif
