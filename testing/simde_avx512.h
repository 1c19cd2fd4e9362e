// simde_avx512.h: the AVX-512 intrinsics over SIMDe's portable implementations, for the test
// build that runs the AVX-512 form where the processor lacks it (MORV_EMULATED_FORMS,
// cmake/morv_emulated_forms.cmake). Forced in ahead of everything else into that form's units,
// which are compiled for AVX2 with AVX-512 off: so SIMDe builds its 512-bit operations out of
// AVX2's own, and no instruction of AVX-512 is in the objects (tests/forms checks them). Never
// part of a library that is installed.
//
// AVX-512's names alone are routed to SIMDe's: SIMDe's global switch would reroute the AVX2
// intrinsics too. SIMDe is included before the unit opens its target region, where GCC would
// define __AVX512F__ and SIMDe would pick the native code. What SIMDe 0.7.4 lacks of what the
// kernels use, the masked byte store and load and the byte compress (VBMI2), is written below
// byte by byte.
#ifndef MORV_TESTING_SIMDE_AVX512_H
#define MORV_TESTING_SIMDE_AVX512_H

#include <immintrin.h>

#include <cstdint>
#include <cstring>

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

// A masked byte store: only the bytes whose bit is set are written.
static inline void mask_storeu_epi8(void *to, uint64_t mask, simde__m512i v) {
    unsigned char bytes[64];
    std::memcpy(bytes, &v, sizeof bytes);
    for (int i = 0; i < 64; ++i)
        if (mask >> i & 1) static_cast<unsigned char *>(to)[i] = bytes[i];
}

// A masked byte load: the bytes whose bit is set read, the others 0 and their memory untouched,
// so that a test at a page's end catches a mask that reaches past what it may read.
static inline simde__m512i maskz_loadu_epi8(uint64_t mask, const void *from) {
    unsigned char bytes[64] = {};
    for (int i = 0; i < 64; ++i)
        if (mask >> i & 1) bytes[i] = static_cast<const unsigned char *>(from)[i];
    simde__m512i v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

// The bytes whose bit is set, in order, packed to the front; 0 behind them.
static inline simde__m512i maskz_compress_epi8(uint64_t mask, simde__m512i v) {
    unsigned char bytes[64], packed[64] = {};
    std::memcpy(bytes, &v, sizeof bytes);
    int count = 0;
    for (int i = 0; i < 64; ++i)
        if (mask >> i & 1) packed[count++] = bytes[i];
    simde__m512i out;
    std::memcpy(&out, packed, sizeof out);
    return out;
}

}  // namespace morv::simde_avx512

#define _mm512_mask_storeu_epi8 morv::simde_avx512::mask_storeu_epi8
#define _mm512_maskz_loadu_epi8 morv::simde_avx512::maskz_loadu_epi8
#define _mm512_maskz_compress_epi8 morv::simde_avx512::maskz_compress_epi8

#endif
