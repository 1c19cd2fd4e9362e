// simde_avx512.h: the AVX-512 intrinsics over SIMDe's portable implementations, for the test
// build that runs the AVX-512 form where the processor lacks it (MORV_EMULATED_FORMS,
// cmake/morv_emulated_forms.cmake). Forced in ahead of everything else into that form's units,
// which are compiled for AVX2 with AVX-512 off: so SIMDe builds its 512-bit operations out of
// AVX2's own, and no instruction of AVX-512 is in the objects (tests/forms checks them). Never
// part of a library that is installed.
//
// AVX-512's names alone are routed to SIMDe's: SIMDe's global switch would reroute the AVX2
// intrinsics too. SIMDe is included before the unit opens its target region, where GCC would
// define __AVX512F__ and SIMDe would pick the native code. What SIMDe 0.7.4 lacks is written
// below, byte by byte.
#ifndef MORV_TESTING_SIMDE_AVX512_H
#define MORV_TESTING_SIMDE_AVX512_H

#include <cstdint>
#include <cstring>

#include <immintrin.h>

#define SIMDE_X86_AVX512F_ENABLE_NATIVE_ALIASES
#define SIMDE_X86_AVX512BW_ENABLE_NATIVE_ALIASES
#define SIMDE_X86_AVX512VBMI_ENABLE_NATIVE_ALIASES
#define SIMDE_X86_AVX512VBMI2_ENABLE_NATIVE_ALIASES
#define SIMDE_X86_AVX512VL_ENABLE_NATIVE_ALIASES
// clang defines some intrinsics as macros, which SIMDe's aliases then define again: theirs stand.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wmacro-redefined"
#endif
#include <simde/x86/avx512.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

// The compilers' own 512-bit type is declared whatever the flags; the kernels' is SIMDe's.
#define __m512i simde__m512i

namespace morv::simde_avx512 {

// Masked byte loads and stores: only the bytes whose bit is set are read or written.
static inline void mask_storeu_epi8(void *to, uint64_t mask, simde__m512i v) {
    unsigned char bytes[64];
    std::memcpy(bytes, &v, sizeof bytes);
    for (int i = 0; i < 64; ++i)
        if (mask >> i & 1) static_cast<unsigned char *>(to)[i] = bytes[i];
}
static inline simde__m512i maskz_loadu_epi8(uint64_t mask, const void *from) {
    unsigned char bytes[64] = {};
    for (int i = 0; i < 64; ++i)
        if (mask >> i & 1) bytes[i] = static_cast<const unsigned char *>(from)[i];
    simde__m512i v;
    std::memcpy(&v, bytes, sizeof bytes);
    return v;
}
static inline simde__m512i mask_loadu_epi8(simde__m512i kept, uint64_t mask, const void *from) {
    unsigned char bytes[64];
    std::memcpy(bytes, &kept, sizeof bytes);
    for (int i = 0; i < 64; ++i)
        if (mask >> i & 1) bytes[i] = static_cast<const unsigned char *>(from)[i];
    simde__m512i v;
    std::memcpy(&v, bytes, sizeof bytes);
    return v;
}
// The bytes whose bit is set, packed to the front: stored (the rest of memory untouched), or in
// a vector whose other bytes are 0.
static inline void mask_compressstoreu_epi8(void *to, uint64_t mask, simde__m512i v) {
    unsigned char bytes[64];
    std::memcpy(bytes, &v, sizeof bytes);
    int n = 0;
    for (int i = 0; i < 64; ++i)
        if (mask >> i & 1) static_cast<unsigned char *>(to)[n++] = bytes[i];
}
static inline simde__m512i maskz_compress_epi8(uint64_t mask, simde__m512i v) {
    unsigned char bytes[64], out[64] = {};
    std::memcpy(bytes, &v, sizeof bytes);
    int n = 0;
    for (int i = 0; i < 64; ++i)
        if (mask >> i & 1) out[n++] = bytes[i];
    std::memcpy(&v, out, sizeof out);
    return v;
}
// Byte and word compares into masks.
static inline uint64_t cmpneq_epi8_mask(simde__m512i a, simde__m512i b) {
    unsigned char x[64], y[64];
    std::memcpy(x, &a, sizeof x);
    std::memcpy(y, &b, sizeof y);
    uint64_t mask = 0;
    for (int i = 0; i < 64; ++i) mask |= uint64_t{x[i] != y[i]} << i;
    return mask;
}
static inline uint64_t testn_epi8_mask(simde__m512i a, simde__m512i b) {
    unsigned char x[64], y[64];
    std::memcpy(x, &a, sizeof x);
    std::memcpy(y, &b, sizeof y);
    uint64_t mask = 0;
    for (int i = 0; i < 64; ++i) mask |= uint64_t{(x[i] & y[i]) == 0} << i;
    return mask;
}
static inline uint32_t testn_epi16_mask(simde__m512i a, simde__m512i b) {
    uint16_t x[32], y[32];
    std::memcpy(x, &a, sizeof x);
    std::memcpy(y, &b, sizeof y);
    uint32_t mask = 0;
    for (int i = 0; i < 32; ++i) mask |= uint32_t{(x[i] & y[i]) == 0} << i;
    return mask;
}
// Each byte widened to 16 bits, unsigned.
static inline simde__m512i cvtepu8_epi16(simde__m256i v) {
    unsigned char bytes[32];
    std::memcpy(bytes, &v, sizeof bytes);
    uint16_t words[32];
    for (int i = 0; i < 32; ++i) words[i] = bytes[i];
    simde__m512i out;
    std::memcpy(&out, words, sizeof words);
    return out;
}

}  // namespace morv::simde_avx512

#define _mm512_mask_storeu_epi8 morv::simde_avx512::mask_storeu_epi8
#define _mm512_maskz_loadu_epi8 morv::simde_avx512::maskz_loadu_epi8
#define _mm512_mask_loadu_epi8 morv::simde_avx512::mask_loadu_epi8
#define _mm512_mask_compressstoreu_epi8 morv::simde_avx512::mask_compressstoreu_epi8
#define _mm512_maskz_compress_epi8 morv::simde_avx512::maskz_compress_epi8
#define _mm512_cmpneq_epi8_mask morv::simde_avx512::cmpneq_epi8_mask
#define _mm512_testn_epi8_mask morv::simde_avx512::testn_epi8_mask
#define _mm512_testn_epi16_mask morv::simde_avx512::testn_epi16_mask
#define _mm512_cvtepu8_epi16 morv::simde_avx512::cvtepu8_epi16
// The 64-bit mask operations: the masks are plain numbers here.
#define _knot_mask64(a) (~static_cast<uint64_t>(a))
#define _kand_mask64(a, b) (static_cast<uint64_t>(a) & static_cast<uint64_t>(b))
#define _kor_mask64(a, b) (static_cast<uint64_t>(a) | static_cast<uint64_t>(b))
#define _kxor_mask64(a, b) (static_cast<uint64_t>(a) ^ static_cast<uint64_t>(b))
#define _kandn_mask64(a, b) (~static_cast<uint64_t>(a) & static_cast<uint64_t>(b))
#define _cvtmask64_u64(a) static_cast<uint64_t>(a)
#define _cvtu64_mask64(a) static_cast<uint64_t>(a)

#endif
