// The choice of the kernels' instruction set.
#include "routines/isa.h"

#include <array>

#if MORV_X86 && defined(_MSC_VER) && !defined(__clang__)
#include <immintrin.h>
#include <intrin.h>
#endif

namespace morv {
namespace {

// Whether the processor and the operating system run AVX2: the CPUID bit, and the register
// state saved on a task switch (XGETBV), as each compiler asks for them.
bool avx2_supported() {
#if MORV_X86 && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
#elif MORV_X86 && defined(_MSC_VER)
    int info[4] = {};
    __cpuid(info, 0);
    if (info[0] < 7) return false;
    __cpuid(info, 1);
    const bool osxsave = (info[2] & (1 << 27)) != 0, avx = (info[2] & (1 << 28)) != 0;
    if (!osxsave || !avx || (_xgetbv(0) & 0x6) != 0x6) return false;  // XMM and YMM state
    __cpuidex(info, 7, 0);
    return (info[1] & (1 << 5)) != 0;
#else
    return false;
#endif
}

std::span<const Isa> detect() {
    static constexpr std::array<Isa, 2> with_avx2 = {Isa::baseline, Isa::avx2};
    static constexpr std::array<Isa, 1> baseline_only = {Isa::baseline};
    if (avx2_supported()) return with_avx2;
    return baseline_only;
}

Isa &active() {
    static Isa isa = supported_isas().back();
    return isa;
}

}  // namespace

const char *isa_name(Isa isa) { return isa == Isa::avx2 ? "avx2" : "baseline"; }

std::span<const Isa> supported_isas() {
    static const std::span<const Isa> isas = detect();
    return isas;
}

Isa current_isa() { return active(); }
void use_isa(Isa isa) { active() = isa; }

}  // namespace morv
