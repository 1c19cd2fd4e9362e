// The screen kernels for the baseline instruction set: what the build's flags target (on x86-64, SSE2).
#define MORV_FORM baseline
#include "screen/kernels.inl"
