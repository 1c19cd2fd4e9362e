// form_begin.h: opens the target region of the form MORV_FORM (core/isa.h); form_end.h closes
// it. Every function defined between the two is compiled for the form's instruction set. No
// include guard: a kernel source includes it once, after every header that is not the form's own.
#include "core/isa.h"

#if MORV_TARGET_REGIONS && MORV_FORM_ISA == MORV_ISA_ssse3
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("ssse3"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("ssse3")
#endif
#elif MORV_TARGET_REGIONS && MORV_FORM_ISA == MORV_ISA_avx2
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
#elif MORV_TARGET_REGIONS && MORV_FORM_ISA == MORV_ISA_avx512 && defined(MORV_EMULATED_FORM)
// A test build's emulation of the form (cmake/morv_emulated_forms.cmake): its AVX-512
// operations are SIMDe's, made of AVX2's, and the region leaves AVX-512 off.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
#elif MORV_TARGET_REGIONS && MORV_FORM_ISA == MORV_ISA_avx512
// The compiler's own loops stay at 256-bit vectors (GCC): only the written 512-bit kernels gain
// from the wider ones.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,avx512f,avx512bw,avx512vbmi"))), \
                             apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,avx512f,avx512bw,avx512vbmi,prefer-vector-width=256")
#endif
#endif
