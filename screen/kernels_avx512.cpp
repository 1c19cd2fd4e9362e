// The screen kernels for AVX-512 with its byte instructions (BW, VBMI): BU looks its bytes up 64 at
// a time, SSWITCH by in-lane nibble tables where they part the pairs and by permutes where not,
// QURSG colours 64 bytes at a time; the other kernels are the AVX2 ones.
#define MORV_FORM avx512
#include "screen/kernels.inl"
