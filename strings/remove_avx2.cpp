// The removal's edits for AVX2, built with the compiler's AVX2 flag (strings/CMakeLists.txt). A
// build without that flag for this unit has no AVX2 form.
#define MORV_FORM avx2
#include "routines/isa.h"
#include "strings/remove.h"

#if MORV_AVX2
#include "strings/remove.inl"
#endif

namespace morv::strings {

#if MORV_AVX2
const Removals *const avx2_removals = &avx2::forms;
#else
const Removals *const avx2_removals = nullptr;
#endif

}  // namespace morv::strings
