// The screen kernels for AVX-512 with its byte instructions (BW, VBMI): BU and SSWITCH look their
// bytes up 64 at a time; the other kernels are the AVX2 ones.
#define MORV_FORM avx512
#include "screen/kernels.inl"
