// blocks.h: the scan for a string's first NUL, done in the same pass as the work before it.
//
// A routine that works only on the bytes before a string's first NUL would otherwise read the
// string twice: once to find the NUL, once to do the work. Here it takes the string in blocks of
// two vectors: a block with no NUL is handed to the routine's step, which does the work on the
// vectors it already holds; at the first block that holds a NUL (or the few bytes left over at
// the end) the loop stops and the routine finishes with its plain steps, from that block on. One
// test for two blocks, taken the same way until the last, so it is predicted well.
//
// A vector is 128 bits with SSE2 (the baseline on x86-64) and SSSE3, 256 bits in the AVX2 form, behind
// the few operations the kernels use, so that one kernel source serves both. Where SSE2 is not
// there (32-bit x86 baseline, other processors) no block is taken and the plain steps do all
// the work.
#ifndef MORV_SCREEN_BLOCKS_H
#define MORV_SCREEN_BLOCKS_H

#include <cstdint>

#include "core/forms.h"

// The intrinsics are declared by core/forms.h, outside the form's target region.
#if MORV_SSE2
#define MORV_SCREEN_BLOCKS 1
#else
#define MORV_SCREEN_BLOCKS 0
#endif

namespace morv::screen {
inline namespace MORV_FORM {

#if MORV_SCREEN_BLOCKS
#if MORV_AVX2
using Vector = __m256i;
MORV_ALWAYS_INLINE Vector load_vector(const char *p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
}
MORV_ALWAYS_INLINE void store_vector(char *p, Vector v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(p), v);
}
MORV_ALWAYS_INLINE Vector zero_vector() { return _mm256_setzero_si256(); }
MORV_ALWAYS_INLINE Vector bytes_of(uint8_t b) { return _mm256_set1_epi8(static_cast<char>(b)); }
MORV_ALWAYS_INLINE Vector cells_of(uint16_t cell) {
    return _mm256_set1_epi16(static_cast<int16_t>(cell));
}
MORV_ALWAYS_INLINE Vector equal_bytes(Vector a, Vector b) { return _mm256_cmpeq_epi8(a, b); }
MORV_ALWAYS_INLINE Vector negative_bytes(Vector v) {
    return _mm256_cmpgt_epi8(_mm256_setzero_si256(), v);
}
MORV_ALWAYS_INLINE Vector and_of(Vector a, Vector b) { return _mm256_and_si256(a, b); }
MORV_ALWAYS_INLINE Vector or_of(Vector a, Vector b) { return _mm256_or_si256(a, b); }
MORV_ALWAYS_INLINE Vector xor_of(Vector a, Vector b) { return _mm256_xor_si256(a, b); }
MORV_ALWAYS_INLINE Vector min_bytes(Vector a, Vector b) { return _mm256_min_epu8(a, b); }
// Each cell's first byte moved to its second, 0 in its first.
MORV_ALWAYS_INLINE Vector first_to_second(Vector v) { return _mm256_slli_epi16(v, 8); }
// Each cell's second byte moved to its first, 0 in its second.
MORV_ALWAYS_INLINE Vector second_to_first(Vector v) { return _mm256_srli_epi16(v, 8); }
// Whether a or b holds a 0 byte: the smaller of each pair of bytes is 0 where either is.
MORV_ALWAYS_INLINE bool holds_zero(Vector a, Vector b) {
    return _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(a, b), _mm256_setzero_si256())) !=
           0;
}
// The bytes of a and b paired into cells, {a[i], b[i]}: those of the first half of the vectors,
// and of the second. The unpacking works within each 128-bit lane, so the halves are put into
// lanes of their own first.
MORV_ALWAYS_INLINE Vector pairs_low(Vector a, Vector b) {
    return _mm256_unpacklo_epi8(_mm256_permute4x64_epi64(a, 0xD8),
                                _mm256_permute4x64_epi64(b, 0xD8));
}
MORV_ALWAYS_INLINE Vector pairs_high(Vector a, Vector b) {
    return _mm256_unpackhi_epi8(_mm256_permute4x64_epi64(a, 0xD8),
                                _mm256_permute4x64_epi64(b, 0xD8));
}
// Byte arithmetic, in-lane packing and the byte shuffle, for the kernels that look bytes up in
// tables of 16 (SSSE3 and after).
MORV_ALWAYS_INLINE Vector table_of(const uint8_t *sixteen) {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i *>(sixteen)));
}
MORV_ALWAYS_INLINE Vector add_bytes(Vector a, Vector b) { return _mm256_add_epi8(a, b); }
MORV_ALWAYS_INLINE Vector sub_bytes(Vector a, Vector b) { return _mm256_sub_epi8(a, b); }
MORV_ALWAYS_INLINE Vector add_saturated(Vector a, Vector b) { return _mm256_adds_epu8(a, b); }
MORV_ALWAYS_INLINE Vector sub_saturated(Vector a, Vector b) { return _mm256_subs_epu8(a, b); }
// Each byte's top bit, byte i's as bit i.
MORV_ALWAYS_INLINE uint32_t top_bits(Vector v) {
    return static_cast<uint32_t>(_mm256_movemask_epi8(v));
}
MORV_ALWAYS_INLINE Vector shuffle_bytes(Vector table, Vector slots) {
    return _mm256_shuffle_epi8(table, slots);
}
MORV_ALWAYS_INLINE Vector shift_cells_right(Vector v, int count) {
    return _mm256_srl_epi16(v, _mm_cvtsi32_si128(count));
}
// The low bytes of a's and b's 16-bit numbers, and back: within each 128-bit lane.
MORV_ALWAYS_INLINE Vector pack_low_bytes(Vector a, Vector b) { return _mm256_packus_epi16(a, b); }
MORV_ALWAYS_INLINE Vector unpack_low(Vector a, Vector b) { return _mm256_unpacklo_epi8(a, b); }
MORV_ALWAYS_INLINE Vector unpack_high(Vector a, Vector b) { return _mm256_unpackhi_epi8(a, b); }
MORV_ALWAYS_INLINE bool any_zero(Vector v) {
    return _mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_setzero_si256())) != 0;
}
// Each 16-bit number shifted right by a count fixed at compile time.
template <int Count>
MORV_ALWAYS_INLINE Vector shift_cells_right_by(Vector v) {
    return _mm256_srli_epi16(v, Count);
}
// A table of 16 bytes from two 64-bit words, the low one first, in each lane.
MORV_ALWAYS_INLINE Vector table_of_words(uint64_t low, uint64_t high) {
    return _mm256_broadcastsi128_si256(
        _mm_set_epi64x(static_cast<int64_t>(high), static_cast<int64_t>(low)));
}
#else
using Vector = __m128i;
MORV_ALWAYS_INLINE Vector load_vector(const char *p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}
MORV_ALWAYS_INLINE void store_vector(char *p, Vector v) {
    _mm_storeu_si128(reinterpret_cast<__m128i *>(p), v);
}
MORV_ALWAYS_INLINE Vector zero_vector() { return _mm_setzero_si128(); }
MORV_ALWAYS_INLINE Vector bytes_of(uint8_t b) { return _mm_set1_epi8(static_cast<char>(b)); }
MORV_ALWAYS_INLINE Vector cells_of(uint16_t cell) {
    return _mm_set1_epi16(static_cast<int16_t>(cell));
}
MORV_ALWAYS_INLINE Vector equal_bytes(Vector a, Vector b) { return _mm_cmpeq_epi8(a, b); }
MORV_ALWAYS_INLINE Vector negative_bytes(Vector v) {
    return _mm_cmpgt_epi8(_mm_setzero_si128(), v);
}
MORV_ALWAYS_INLINE Vector and_of(Vector a, Vector b) { return _mm_and_si128(a, b); }
MORV_ALWAYS_INLINE Vector or_of(Vector a, Vector b) { return _mm_or_si128(a, b); }
MORV_ALWAYS_INLINE Vector xor_of(Vector a, Vector b) { return _mm_xor_si128(a, b); }
MORV_ALWAYS_INLINE Vector first_to_second(Vector v) { return _mm_slli_epi16(v, 8); }
MORV_ALWAYS_INLINE Vector second_to_first(Vector v) { return _mm_srli_epi16(v, 8); }
MORV_ALWAYS_INLINE Vector min_bytes(Vector a, Vector b) { return _mm_min_epu8(a, b); }
MORV_ALWAYS_INLINE bool holds_zero(Vector a, Vector b) {
    return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(a, b), _mm_setzero_si128())) != 0;
}
MORV_ALWAYS_INLINE Vector pairs_low(Vector a, Vector b) { return _mm_unpacklo_epi8(a, b); }
MORV_ALWAYS_INLINE Vector pairs_high(Vector a, Vector b) { return _mm_unpackhi_epi8(a, b); }
MORV_ALWAYS_INLINE Vector table_of(const uint8_t *sixteen) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(sixteen));
}
MORV_ALWAYS_INLINE Vector add_bytes(Vector a, Vector b) { return _mm_add_epi8(a, b); }
MORV_ALWAYS_INLINE Vector sub_bytes(Vector a, Vector b) { return _mm_sub_epi8(a, b); }
MORV_ALWAYS_INLINE Vector add_saturated(Vector a, Vector b) { return _mm_adds_epu8(a, b); }
MORV_ALWAYS_INLINE Vector sub_saturated(Vector a, Vector b) { return _mm_subs_epu8(a, b); }
MORV_ALWAYS_INLINE uint32_t top_bits(Vector v) {
    return static_cast<uint32_t>(_mm_movemask_epi8(v));
}
#if MORV_SSSE3
MORV_ALWAYS_INLINE Vector shuffle_bytes(Vector table, Vector slots) {
    return _mm_shuffle_epi8(table, slots);
}
#endif
MORV_ALWAYS_INLINE Vector shift_cells_right(Vector v, int count) {
    return _mm_srl_epi16(v, _mm_cvtsi32_si128(count));
}
MORV_ALWAYS_INLINE Vector pack_low_bytes(Vector a, Vector b) { return _mm_packus_epi16(a, b); }
MORV_ALWAYS_INLINE Vector unpack_low(Vector a, Vector b) { return _mm_unpacklo_epi8(a, b); }
MORV_ALWAYS_INLINE Vector unpack_high(Vector a, Vector b) { return _mm_unpackhi_epi8(a, b); }
MORV_ALWAYS_INLINE bool any_zero(Vector v) {
    return _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())) != 0;
}
template <int Count>
MORV_ALWAYS_INLINE Vector shift_cells_right_by(Vector v) {
    return _mm_srli_epi16(v, Count);
}
MORV_ALWAYS_INLINE Vector table_of_words(uint64_t low, uint64_t high) {
    return _mm_set_epi64x(static_cast<int64_t>(high), static_cast<int64_t>(low));
}
#endif

constexpr int64_t vector_bytes = sizeof(Vector);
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
