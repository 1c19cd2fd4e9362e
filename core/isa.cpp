// The choice of the kernels' instruction set.
#include "core/isa.h"

#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <morv/routines.h>

#include "screen/kernels.h"
#include "strings/remove.h"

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
#if defined(MORV_EMULATED_avx512)
    // A test build's AVX-512 form is made of AVX2's instructions (cmake/morv_emulated_forms.cmake).
    if (__builtin_cpu_supports("avx2")) return Isa::avx512;
#endif
    if (__builtin_cpu_supports("avx2")) return Isa::avx2;
    if (__builtin_cpu_supports("ssse3")) return Isa::ssse3;
    return Isa::baseline;
#elif MORV_X86 && defined(_MSC_VER)
    int info[4] = {};
    __cpuid(info, 0);
    if (info[0] < 7) return Isa::baseline;
    __cpuid(info, 1);
    const bool ssse3 = (info[2] & (1 << 9)) != 0;
    const bool osxsave = (info[2] & (1 << 27)) != 0, avx = (info[2] & (1 << 28)) != 0;
    if (!osxsave || !avx) return ssse3 ? Isa::ssse3 : Isa::baseline;
    const unsigned long long state = _xgetbv(0);
    __cpuidex(info, 7, 0);
    const bool avx2 = (info[1] & (1 << 5)) != 0 && (state & 0x6) == 0x6;  // XMM, YMM
    const bool avx512 = (info[1] & (1 << 16)) != 0 && (info[1] & (1 << 30)) != 0 &&
                        (info[2] & (1 << 1)) != 0 && (state & 0xE6) == 0xE6;  // opmask, ZMM
    return avx2 && avx512 ? Isa::avx512 : avx2 ? Isa::avx2 : ssse3 ? Isa::ssse3 : Isa::baseline;
#else
    return Isa::baseline;
#endif
}

std::span<const Isa> detect() {
    static constexpr std::array<Isa, 4> isas = {Isa::baseline, Isa::ssse3, Isa::avx2, Isa::avx512};
    return std::span<const Isa>(isas).first(static_cast<size_t>(widest_supported()) + 1);
}

// The widest supported form, or the one that the environment variable MORV_FORM names when
// this processor runs it (a user's or a test's way to run a narrower form in a whole program).
Isa initial() {
    const std::span<const Isa> isas = supported_isas();
#if defined(_MSC_VER)
#pragma warning(suppress : 4996)  // getenv: the value is read at once, before any other call
#endif
    const char *wanted = std::getenv("MORV_FORM");
    if (wanted != nullptr)
        for (Isa isa : isas)
            if (std::strcmp(wanted, isa_name(isa)) == 0) return isa;
    return isas.back();
}

Isa &active() {
    static Isa isa = initial();
    return isa;
}

}  // namespace

const char *isa_name(Isa isa) {
    switch (isa) {
        case Isa::ssse3:
            return "ssse3";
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

namespace {

constexpr std::array<Isa, 4> every_isa = {Isa::baseline, Isa::ssse3, Isa::avx2, Isa::avx512};

// Whether some subsystem has a table of the form (the screen kernels have every form there is).
bool held(Isa isa) {
    return screen::form_kernels(isa) != nullptr || strings::form_removals(isa) != nullptr;
}

}  // namespace
}  // namespace morv

extern "C" const char *morv_forms(void) {
    // Built once, into storage of its own: the longest list fits.
    static const std::array<char, 32> list = [] {
        std::array<char, 32> out{};
        size_t at = 0;
        for (morv::Isa isa : morv::every_isa) {
            if (!morv::held(isa)) continue;
            const char *name = morv::isa_name(isa);
            if (at > 0) out[at++] = ' ';
            for (; *name != '\0'; ++name) out[at++] = *name;
        }
        return out;
    }();
    return list.data();
}

extern "C" const char *morv_form(void) {
    for (int isa = static_cast<int>(morv::current_isa()); isa > 0; --isa)
        if (morv::held(static_cast<morv::Isa>(isa)))
            return morv::isa_name(static_cast<morv::Isa>(isa));
    return morv::isa_name(morv::Isa::baseline);
}
