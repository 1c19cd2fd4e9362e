// The screen kernels for AVX2, built with the compiler's AVX2 flag (screen/CMakeLists.txt). A
// build without that flag for this unit (other processors, a compiler the build has no flag for)
// has no AVX2 form.
#define MORV_FORM avx2
#include "routines/isa.h"
#include "screen/kernels.h"

#if MORV_AVX2
#include "screen/kernels.inl"
#endif

namespace morv::screen {

#if MORV_AVX2
const Kernels *const avx2_kernels = &avx2::forms;
#else
const Kernels *const avx2_kernels = nullptr;
#endif

}  // namespace morv::screen
