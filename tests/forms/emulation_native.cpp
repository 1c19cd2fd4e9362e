// The processor's own byte compress, compiled for AVX-512 with VBMI2 and called only where the
// processor runs it.
#include "tests/forms/emulation_native.h"

#include <immintrin.h>

namespace morv::testing {

bool native_compress_runs() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi2");
}

__attribute__((target("avx512f,avx512bw,avx512vbmi2"))) void native_compress(
    const unsigned char *in, uint64_t mask, unsigned char *out) {
    _mm512_storeu_si512(out, _mm512_maskz_compress_epi8(mask, _mm512_loadu_si512(in)));
}

}  // namespace morv::testing
