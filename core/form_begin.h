// form_begin.h: opens the target region of the form MORV_FORM (core/forms.h), with the instruction
// sets that the list of forms gives it; form_end.h closes it. Every function defined between the
// two is compiled for the form's instruction set. No include guard: a kernel source includes it
// once, after every header that is not the form's own.
#include "core/forms.h"

#if MORV_TARGET_REGIONS && MORV_FORM_NUMBER != MORV_FORM_NUMBER_baseline
#define MORV_FORM_PRAGMA(text) _Pragma(#text)
#if defined(MORV_EMULATED_FORM)
// A test build's emulation of the form (cmake/morv_emulated_forms.cmake): its own instructions
// are SIMDe's, made of AVX2's, and the region is AVX2's.
#define MORV_FORM_REGION_TARGET "avx2"
#define MORV_FORM_REGION_GCC_TARGET "avx2"
#else
#define MORV_FORM_REGION_TARGET MORV_FORM_PASTED(MORV_FORM_TARGET_, MORV_FORM)
#define MORV_FORM_REGION_GCC_TARGET MORV_FORM_PASTED(MORV_FORM_GCC_TARGET_, MORV_FORM)
#endif
#if defined(__clang__)
#define MORV_FORM_REGION_PUSH(targets) \
    MORV_FORM_PRAGMA(clang attribute push(__attribute__((target(targets))), apply_to = function))
MORV_FORM_REGION_PUSH(MORV_FORM_REGION_TARGET)
#else
#define MORV_FORM_REGION_PUSH(targets) MORV_FORM_PRAGMA(GCC target(targets))
#pragma GCC push_options
MORV_FORM_REGION_PUSH(MORV_FORM_REGION_GCC_TARGET)
#endif
#endif
