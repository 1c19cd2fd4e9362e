// The screen kernels for AVX2.
#define MORV_FORM avx2
#include "screen/kernels.inl"
