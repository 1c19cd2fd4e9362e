// blocks.h: the scan for a string's first NUL, done in the same pass as the work before it.
//
// A routine that works only on the bytes before a string's first NUL would otherwise read the
// string twice: once to find the NUL, once to do the work. Here it takes the string in blocks of
// 32 bytes, two 128-bit vectors: a block with no NUL is handed to the routine's step, which does
// the work on the vectors it already holds; at the first block that holds a NUL (or the few bytes
// left over at the end) the loop stops and the routine finishes with its plain steps, from that
// block on. One test a block, taken the same way until the last block, so it is predicted well.
//
// The vectors are SSE2; the AVX2 form compiles the same source for AVX2 (VEX-encoded, with the
// compiler free to use the wider instructions). Where SSE2 is not there (32-bit x86 baseline,
// other processors) no block is taken and the plain steps do all the work.
#ifndef MORV_SCREEN_BLOCKS_H
#define MORV_SCREEN_BLOCKS_H

#include <cstdint>

#include "routines/isa.h"

#if MORV_SSE2
#include <emmintrin.h>
#define MORV_SCREEN_BLOCKS 1
#else
#define MORV_SCREEN_BLOCKS 0
#endif

namespace morv::screen {
inline namespace MORV_FORM {

constexpr int64_t block_bytes = 32;

#if MORV_SCREEN_BLOCKS
inline __m128i load_vector(const char *p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}
inline void store_vector(char *p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i *>(p), v);
}

// step(k, low, high) for the blocks of `source` at k = 0, 32, 64, ... while the block holds no
// NUL and lies wholly within the first `limit` bytes; low and high are its two halves. Gives the
// offset of the first block not stepped: a multiple of 32 at most limit.
template <typename Step>
MORV_ALWAYS_INLINE int64_t for_each_block_before_nul(const char *source, int64_t limit, Step step) {
    const __m128i zero = _mm_setzero_si128();
    int64_t k = 0;
    for (; k + block_bytes <= limit; k += block_bytes) {
        const __m128i low = load_vector(source + k);
        const __m128i high = load_vector(source + k + 16);
        // The smaller of each pair of bytes is 0 where either is.
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(low, high), zero)) != 0) break;
        step(k, low, high);
    }
    return k;
}
#endif

}  // namespace MORV_FORM
}  // namespace morv::screen

#endif
