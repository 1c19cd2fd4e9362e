// The removal's edits for AVX-512 with VBMI2: ZSTRRCHAR packs the bytes a block keeps by one
// compress; ZSTRRSTR is the AVX2 form's.
#define MORV_FORM avx512
#include "strings/remove.inl"
