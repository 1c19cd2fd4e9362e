// The choice of the screen kernels' instruction set.
#include "screen/dispatch.h"

#include <array>

namespace morv::screen {
namespace {

std::span<const Isa> detect() {
#if defined(__x86_64__)
    // Static because the returned span only points at the array.
    static constexpr std::array<Isa, 2> with_avx2 = {Isa::baseline, Isa::avx2};
    // Needed before the query when this runs ahead of constructors.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return with_avx2;
#endif
    static constexpr std::array<Isa, 1> baseline_only = {Isa::baseline};
    return baseline_only;
}

Isa &active() {
    // Set on first use; the list is never empty and its last entry is the widest.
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
// Stored unchecked: isa must be in supported_isas(), or run() may execute instructions the
// processor lacks.
void use_isa(Isa isa) { active() = isa; }

}  // namespace morv::screen
