// The screen kernels for AVX-512 with its byte instructions (BW, VBMI), built with the compiler's
// flags for them (screen/CMakeLists.txt): BU and SSWITCH look their bytes up in tables of 128 and
// 256 entries 64 bytes at a time, which beats their AVX2 form by far (bench/README.md, "Forms
// side by side"); the other kernels are the AVX2 ones, their loops kept to 256-bit vectors. A
// build without those flags for this unit has no AVX-512 form.
#define MORV_FORM avx512
#include "routines/isa.h"
#include "screen/kernels.h"

#if MORV_AVX512
#include "screen/kernels.inl"
#endif

namespace morv::screen {

#if MORV_AVX512
const Kernels *const avx512_kernels = &avx512::forms;
#else
const Kernels *const avx512_kernels = nullptr;
#endif

}  // namespace morv::screen
