// The choice of the kernels' instruction set.
#include "routines/isa.h"

#include <array>
#include <cstddef>

#if MORV_X86 && defined(_MSC_VER) && !defined(__clang__)
#include <immintrin.h>
#include <intrin.h>
#endif

namespace morv {
namespace {

// The widest instruction set that the processor and the operating system run: the CPUID bits,
// and the register state saved on a task switch (XGETBV), as each compiler asks for them.
// AVX-512 counts only with its byte instructions (BW, VBMI), which the kernels use.
Isa widest_supported() {
#if MORV_X86 && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vbmi"))
        return Isa::avx512;
    if (__builtin_cpu_supports("avx2")) return Isa::avx2;
    return Isa::baseline;
#elif MORV_X86 && defined(_MSC_VER)
    int info[4] = {};
    __cpuid(info, 0);
    if (info[0] < 7) return Isa::baseline;
    __cpuid(info, 1);
    const bool osxsave = (info[2] & (1 << 27)) != 0, avx = (info[2] & (1 << 28)) != 0;
    if (!osxsave || !avx) return Isa::baseline;
    const unsigned long long state = _xgetbv(0);
    __cpuidex(info, 7, 0);
    const bool avx2 = (info[1] & (1 << 5)) != 0 && (state & 0x6) == 0x6;  // XMM, YMM
    const bool avx512 = (info[1] & (1 << 16)) != 0 && (info[1] & (1 << 30)) != 0 &&
                        (info[2] & (1 << 1)) != 0 && (state & 0xE6) == 0xE6;  // opmask, ZMM
    return avx2 && avx512 ? Isa::avx512 : avx2 ? Isa::avx2 : Isa::baseline;
#else
    return Isa::baseline;
#endif
}

std::span<const Isa> detect() {
    static constexpr std::array<Isa, 3> isas = {Isa::baseline, Isa::avx2, Isa::avx512};
    return std::span<const Isa>(isas).first(static_cast<size_t>(widest_supported()) + 1);
}

Isa &active() {
    static Isa isa = supported_isas().back();
    return isa;
}

}  // namespace

const char *isa_name(Isa isa) {
    switch (isa) {
        case Isa::avx2:
            return "avx2";
        case Isa::avx512:
            return "avx512";
        default:
            return "baseline";
    }
}

std::span<const Isa> supported_isas() {
    static const std::span<const Isa> isas = detect();
    return isas;
}

Isa current_isa() { return active(); }
void use_isa(Isa isa) { active() = isa; }

}  // namespace morv
