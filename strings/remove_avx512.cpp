// The removal's edits for AVX-512 with VBMI2: each block's bytes kept packed by one compress.
#define MORV_FORM avx512
#include "strings/remove.inl"
