// isa.h: the instruction sets that the routines' kernels are compiled for (their forms), and the
// choice among them at run time.
//
// A kernel source (screen/kernels.inl, strings/remove.inl) is compiled once for each form, each
// time in a translation unit of its own that defines MORV_FORM to the form's name and includes
// the source. The source includes every header that is not the form's own first, then opens the
// form's target region (core/form_begin.h), inside which every function is compiled for the
// form's instruction set, whatever the build's flags: so CMake, hbmk2 and any other build get
// every form the compiler can make, with no flags of their own. Everything defined inside the
// region lives in the namespace MORV_FORM (inline, so that the sources name it nowhere), and
// nothing there instantiates a template from outside it, so that no copy compiled for AVX2 can
// stand in, at link time, for a baseline one (tests/forms checks the objects with nm).
//
// Each form's unit gives a table of its kernels, or none where the compiler cannot make the
// form; the routines call through the table of the current form.
#ifndef MORV_ISA_H
#define MORV_ISA_H

#include <span>

// The forms, narrowest first; a processor that runs one runs those before it. The names are
// those of the namespaces, the units and morv_forms().
#define MORV_ISA_baseline 0
#define MORV_ISA_ssse3 1
#define MORV_ISA_avx2 2
#define MORV_ISA_avx512 3

// The form this translation unit is compiled as: the baseline unless a kernel unit says otherwise.
#ifndef MORV_FORM
#define MORV_FORM baseline
#endif
#define MORV_ISA_PASTE(a, b) a##b
#define MORV_ISA_OF(form) MORV_ISA_PASTE(MORV_ISA_, form)
#define MORV_FORM_ISA MORV_ISA_OF(MORV_FORM)

// x86 in 64 or 32 bits, under GCC, clang, MinGW or MSVC: the processors with wide forms.
#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86)
#define MORV_X86 1
#else
#define MORV_X86 0
#endif

// Whether the compiler compiles a function for an instruction set that the build's flags do not
// name: GCC and clang by their target regions, MSVC with every intrinsic always there. clang-cl
// declares the wide intrinsics only under their flags, so it makes the baseline alone.
#if MORV_X86 && (defined(__GNUC__) || defined(__clang__)) && !defined(_MSC_VER)
#define MORV_TARGET_REGIONS 1
#define MORV_WIDE_FORMS 1
#elif MORV_X86 && defined(_MSC_VER) && !defined(__clang__)
#define MORV_TARGET_REGIONS 0
#define MORV_WIDE_FORMS 1
#else
#define MORV_TARGET_REGIONS 0
#define MORV_WIDE_FORMS 0
#endif

// Whether this translation unit's form is one the compiler makes.
#define MORV_FORM_MADE (MORV_FORM_ISA == MORV_ISA_baseline || MORV_WIDE_FORMS)

// What this unit's code may use: SSE2 (every x86-64 processor; 32-bit x86 when the flags ask for
// it, and every wide form), SSSE3's byte shuffle (the SSSE3 form and those after it), AVX2 (the
// AVX2 and AVX-512 forms) and AVX-512 with its byte instructions, BW and VBMI (the AVX-512 form).
#define MORV_SSSE3 (MORV_WIDE_FORMS && MORV_FORM_ISA >= MORV_ISA_ssse3)
#define MORV_AVX2 (MORV_WIDE_FORMS && MORV_FORM_ISA >= MORV_ISA_avx2)
#define MORV_AVX512 (MORV_WIDE_FORMS && MORV_FORM_ISA >= MORV_ISA_avx512)
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2) || MORV_SSSE3
#define MORV_SSE2 1
#else
#define MORV_SSE2 0
#endif

// Every intrinsic, declared outside any target region (the compilers declare them whatever the
// flags, each under its own target).
#if MORV_WIDE_FORMS
#include <immintrin.h>
#elif MORV_SSE2
#include <emmintrin.h>
#endif

// An inline function that must be inlined into its caller, so that it is compiled for the
// caller's form.
#if defined(__GNUC__) || defined(__clang__)
#define MORV_ALWAYS_INLINE [[gnu::always_inline]] inline
#elif defined(_MSC_VER)
#define MORV_ALWAYS_INLINE __forceinline
#else
#define MORV_ALWAYS_INLINE inline
#endif

namespace morv {

enum class Isa {
    baseline = MORV_ISA_baseline,
    ssse3 = MORV_ISA_ssse3,
    avx2 = MORV_ISA_avx2,
    avx512 = MORV_ISA_avx512
};
inline constexpr int isa_count = 4;

const char *isa_name(Isa isa);

// The instruction sets this processor runs, the baseline first.
std::span<const Isa> supported_isas();

// The one the kernels use: the widest supported, or the one the environment variable MORV_FORM
// names when this processor runs it; use_isa narrows it (the tests and the benchmarks run the
// routines under every supported one).
Isa current_isa();
void use_isa(Isa isa);

// The forms of the current instruction set, from a subsystem's tables, one a form, null where
// the build has no such form: the widest of them that the current set runs.
template <typename Forms>
const Forms &current_forms(const Forms *const (&tables)[isa_count]) {
    for (int isa = static_cast<int>(current_isa()); isa > 0; --isa)
        if (tables[isa] != nullptr) return *tables[isa];
    return *tables[0];
}

}  // namespace morv

#endif
