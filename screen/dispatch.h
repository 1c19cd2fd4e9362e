// dispatch.h: the instruction sets the screen routines' kernels are built for, and the choice
// among them at run time.
//
// A kernel is a plain loop over whole cells, written once. The build targets baseline x86-64,
// where the compiler vectorises it with SSE2; on x86-64 each kernel is built a second time for
// AVX2, and a processor that has AVX2 runs that form. Both give the same bytes.
#ifndef MORV_SCREEN_DISPATCH_H
#define MORV_SCREEN_DISPATCH_H

#include <span>

namespace morv::screen {

enum class Isa { baseline, avx2 };

const char *isa_name(Isa isa);

// The instruction sets this processor runs, the baseline first.
std::span<const Isa> supported_isas();

// The one the kernels use: the widest supported, unless use_isa narrowed it (the tests run the
// routines under every supported one).
Isa current_isa();
void use_isa(Isa isa);

#if defined(__x86_64__)
template <auto Body, typename... Args>
__attribute__((target("avx2"))) void avx2_form(Args... args) {
    Body(args...);
}
#endif

// Runs the kernel Body in the form for the current instruction set. Body is always inlined,
// so that each form is vectorised for its own instruction set.
template <auto Body, typename... Args>
void run(Args... args) {
#if defined(__x86_64__)
    if (current_isa() == Isa::avx2) return avx2_form<Body>(args...);
#endif
    Body(args...);
}

}  // namespace morv::screen

#endif
