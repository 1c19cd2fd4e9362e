// The screen kernels for SSSE3: the baseline's, with BU and SSWITCH looking their bytes up by
// the byte shuffle (pshufb).
#define MORV_FORM ssse3
#include "screen/kernels.inl"
