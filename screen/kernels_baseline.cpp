// The screen kernels for the baseline instruction set: what the build's flags target (on x86-64,
// SSE2), and the choice among the forms at run time.
#define MORV_FORM baseline
#include "screen/kernels.inl"

namespace morv::screen {

const Kernels baseline_kernels = baseline::forms;

const Kernels &kernels() { return current_forms(baseline_kernels, avx2_kernels, avx512_kernels); }

}  // namespace morv::screen
