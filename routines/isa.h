// isa.h: the instruction sets that the routines' kernels are compiled for, and the choice among
// them at run time.
//
// A kernel source is compiled once for each instruction set, each time in a translation unit of
// its own built with that set's compiler flags (screen/ and strings/ CMakeLists.txt), which
// defines MORV_FORM to the set's name before it includes anything. Every inline function of the
// kernels' headers lives in the inline namespace MORV_FORM, so that a copy compiled for AVX2 can
// never stand in, at link time, for the baseline one; the standard templates they instantiate
// work on integers and arrays of them, whose code those flags leave alone. Each translation unit
// fills a table of its forms; the routines call through the table of the current instruction
// set.
//
// The compiler checks that the forms need are here, in one place.
#ifndef MORV_ISA_H
#define MORV_ISA_H

#include <span>

// The form this translation unit is compiled as: the baseline unless a kernel unit says otherwise.
#ifndef MORV_FORM
#define MORV_FORM baseline
#endif

// x86 in 64 or 32 bits, under GCC, clang, MinGW or MSVC: the processors with an AVX2 form.
#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86)
#define MORV_X86 1
#else
#define MORV_X86 0
#endif

// Whether this translation unit may use SSE2 (every x86-64 processor has it; 32-bit x86 when the
// flags ask for it), AVX2 (the AVX2 and AVX-512 kernel units) and AVX-512 with its byte
// instructions, BW and VBMI (the AVX-512 kernel units; MSVC offers every intrinsic under
// /arch:AVX512 but names only BW).
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define MORV_SSE2 1
#else
#define MORV_SSE2 0
#endif
#if defined(__AVX2__)
#define MORV_AVX2 1
#else
#define MORV_AVX2 0
#endif
#if defined(__AVX512BW__) && (defined(__AVX512VBMI__) || (defined(_MSC_VER) && !defined(__clang__)))
#define MORV_AVX512 1
#else
#define MORV_AVX512 0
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

// In order of width: a processor that runs one runs those before it.
enum class Isa { baseline, avx2, avx512 };

const char *isa_name(Isa isa);

// The instruction sets this processor runs, the baseline first.
std::span<const Isa> supported_isas();

// The one the kernels use: the widest supported, unless use_isa narrowed it (the tests and the
// benchmarks run the routines under every supported one).
Isa current_isa();
void use_isa(Isa isa);

// The forms of the current instruction set, from a subsystem's tables: the widest of them that
// the current set runs. A table is null where the build (or the subsystem) has no such form.
template <typename Forms>
const Forms &current_forms(const Forms &baseline, const Forms *avx2,
                           const Forms *avx512 = nullptr) {
    const Isa isa = current_isa();
    if (isa >= Isa::avx512 && avx512 != nullptr) return *avx512;
    if (isa >= Isa::avx2 && avx2 != nullptr) return *avx2;
    return baseline;
}

}  // namespace morv

#endif
