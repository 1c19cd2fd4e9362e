// emulation_native.h: the processor's own byte compress (VBMI2), for emulation_test.cpp to hold
// the emulation against it where the processor has it. emulation_native.cpp is compiled without
// the emulation.
#ifndef MORV_TESTS_FORMS_EMULATION_NATIVE_H
#define MORV_TESTS_FORMS_EMULATION_NATIVE_H

#include <cstdint>

namespace morv::testing {

// Whether this processor runs AVX-512 with VBMI2.
bool native_compress_runs();
// The 64 bytes at `in` whose bit of `mask` is set, packed to the front of `out`, 0 behind them.
void native_compress(const unsigned char *in, uint64_t mask, unsigned char *out);

}  // namespace morv::testing

#endif
