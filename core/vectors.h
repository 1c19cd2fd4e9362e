// vectors.h: the vector layer of the kernels, shared by every subsystem: one set of operations
// for each width (vector_128.h with SSE2, vector_256.h with AVX2, vector_512.h with AVX-512),
// overloaded on the vector types, so that a kernel written once serves each width; and the form's
// own vector, Vector, the widest of its steps (256 bits for AVX-512 too, whose kernels name their
// 512-bit vectors), with the operations that make one. Included by a kernel source inside
// its form's target region (after core/form_begin.h), so that every operation is compiled for
// the form; everything is in the namespace morv::vectors::MORV_FORM. Where SSE2 is not there
// (32-bit x86 baseline, other processors) there is no layer, and MORV_VECTORS is 0.
#ifndef MORV_CORE_VECTORS_H
#define MORV_CORE_VECTORS_H

#include <cstdint>

#include "core/forms.h"

// The intrinsics are declared by core/forms.h, outside the form's target region.
#if MORV_SSE2
#define MORV_VECTORS 1
#else
#define MORV_VECTORS 0
#endif

#if MORV_VECTORS
namespace morv::vectors {
inline namespace MORV_FORM {

#include "core/vector_128.h"
#if MORV_AVX2
#include "core/vector_256.h"
#endif
#if MORV_AVX512
#include "core/vector_512.h"
#endif

// The form's vector, and the operations that make one, as those of its width.
#if MORV_AVX2
using Vector = __m256i;
#define MORV_VECTOR_OF(operation) operation##_256
#else
using Vector = __m128i;
#define MORV_VECTOR_OF(operation) operation##_128
#endif
MORV_ALWAYS_INLINE Vector load_vector(const char *p) { return MORV_VECTOR_OF(load)(p); }
MORV_ALWAYS_INLINE Vector zero_vector() { return MORV_VECTOR_OF(zero)(); }
MORV_ALWAYS_INLINE Vector bytes_of(uint8_t b) { return MORV_VECTOR_OF(bytes)(b); }
MORV_ALWAYS_INLINE Vector cells_of(uint16_t cell) { return MORV_VECTOR_OF(cells)(cell); }
MORV_ALWAYS_INLINE Vector table_of(const uint8_t *sixteen) {
    return MORV_VECTOR_OF(table)(sixteen);
}
MORV_ALWAYS_INLINE Vector table_of_words(uint64_t low, uint64_t high) {
    return MORV_VECTOR_OF(table_of_words)(low, high);
}
#undef MORV_VECTOR_OF
constexpr int64_t vector_bytes = sizeof(Vector);

}  // namespace MORV_FORM
}  // namespace morv::vectors
#endif

#endif
