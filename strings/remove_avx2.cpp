// The removal's edits for AVX2.
#define MORV_FORM avx2
#include "strings/remove.inl"
