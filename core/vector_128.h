// vector_128.h: the vector layer's operations on 128-bit vectors (SSE2; the byte shuffle with
// SSSE3), for every form on x86 where SSE2 is there. Part of core/vectors.h, which includes it
// inside the form's target region and namespace; no include guard of its own.

MORV_ALWAYS_INLINE __m128i load_128(const char *p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}
MORV_ALWAYS_INLINE void store_vector(char *p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i *>(p), v);
}
// The 8 bytes at p into the low half, the high half 0; the low half of v stored to p.
MORV_ALWAYS_INLINE __m128i load_8(const void *p) {
    // A load, not _mm_cvtsi64_si128, which 32-bit x86 lacks.
    return _mm_loadl_epi64(reinterpret_cast<const __m128i *>(p));
}
MORV_ALWAYS_INLINE void store_low_8(char *p, __m128i v) {
    _mm_storel_epi64(reinterpret_cast<__m128i *>(p), v);
}
MORV_ALWAYS_INLINE __m128i zero_128() { return _mm_setzero_si128(); }
MORV_ALWAYS_INLINE __m128i bytes_128(uint8_t b) { return _mm_set1_epi8(static_cast<char>(b)); }
MORV_ALWAYS_INLINE __m128i cells_128(uint16_t cell) {
    return _mm_set1_epi16(static_cast<int16_t>(cell));
}
// A table of 16 bytes, as it lies in memory or from two 64-bit words, the low one first.
MORV_ALWAYS_INLINE __m128i table_128(const uint8_t *sixteen) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(sixteen));
}
MORV_ALWAYS_INLINE __m128i table_of_words_128(uint64_t low, uint64_t high) {
    return _mm_set_epi64x(static_cast<int64_t>(high), static_cast<int64_t>(low));
}

// 0xFF in each byte where a equals b; where v is negative as a signed byte.
MORV_ALWAYS_INLINE __m128i equal_bytes(__m128i a, __m128i b) { return _mm_cmpeq_epi8(a, b); }
MORV_ALWAYS_INLINE __m128i negative_bytes(__m128i v) {
    return _mm_cmpgt_epi8(_mm_setzero_si128(), v);
}
MORV_ALWAYS_INLINE __m128i and_of(__m128i a, __m128i b) { return _mm_and_si128(a, b); }
MORV_ALWAYS_INLINE __m128i or_of(__m128i a, __m128i b) { return _mm_or_si128(a, b); }
MORV_ALWAYS_INLINE __m128i xor_of(__m128i a, __m128i b) { return _mm_xor_si128(a, b); }
MORV_ALWAYS_INLINE __m128i min_bytes(__m128i a, __m128i b) { return _mm_min_epu8(a, b); }
MORV_ALWAYS_INLINE __m128i add_bytes(__m128i a, __m128i b) { return _mm_add_epi8(a, b); }
MORV_ALWAYS_INLINE __m128i sub_bytes(__m128i a, __m128i b) { return _mm_sub_epi8(a, b); }
MORV_ALWAYS_INLINE __m128i add_saturated(__m128i a, __m128i b) { return _mm_adds_epu8(a, b); }
MORV_ALWAYS_INLINE __m128i sub_saturated(__m128i a, __m128i b) { return _mm_subs_epu8(a, b); }
// Each byte's top bit, byte i's as bit i.
MORV_ALWAYS_INLINE uint32_t top_bits(__m128i v) {
    return static_cast<uint32_t>(_mm_movemask_epi8(v));
}
// Whether any byte is 0.
MORV_ALWAYS_INLINE bool any_zero(__m128i v) {
    return _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())) != 0;
}
// Asks for the cache line at p ahead of its use.
MORV_ALWAYS_INLINE void prefetch(const char *p) { _mm_prefetch(p, _MM_HINT_T0); }
// The whole vector moved down by 8 bytes, 0 in its high half.
MORV_ALWAYS_INLINE __m128i high_half_down(__m128i v) { return _mm_srli_si128(v, 8); }

// Each 16-bit cell's first byte moved to its second, 0 in its first; and the other way round.
MORV_ALWAYS_INLINE __m128i first_to_second(__m128i v) { return _mm_slli_epi16(v, 8); }
MORV_ALWAYS_INLINE __m128i second_to_first(__m128i v) { return _mm_srli_epi16(v, 8); }
// Each 16-bit number shifted right by a count, or by one fixed at compile time.
MORV_ALWAYS_INLINE __m128i shift_cells_right(__m128i v, int count) {
    return _mm_srl_epi16(v, _mm_cvtsi32_si128(count));
}
template <int Count>
MORV_ALWAYS_INLINE __m128i shift_cells_right_by(__m128i v) {
    return _mm_srli_epi16(v, Count);
}
// The bytes of a and b paired into cells, {a[i], b[i]}: those of the first half of the vectors,
// and of the second.
MORV_ALWAYS_INLINE __m128i pairs_low(__m128i a, __m128i b) { return _mm_unpacklo_epi8(a, b); }
MORV_ALWAYS_INLINE __m128i pairs_high(__m128i a, __m128i b) { return _mm_unpackhi_epi8(a, b); }
// The low bytes of a's and b's 16-bit numbers, and back.
MORV_ALWAYS_INLINE __m128i pack_low_bytes(__m128i a, __m128i b) { return _mm_packus_epi16(a, b); }
MORV_ALWAYS_INLINE __m128i unpack_low(__m128i a, __m128i b) { return _mm_unpacklo_epi8(a, b); }
MORV_ALWAYS_INLINE __m128i unpack_high(__m128i a, __m128i b) { return _mm_unpackhi_epi8(a, b); }

#if MORV_SSSE3
// Each byte of `slots` looked up in the 16 bytes of `table` (0 for a slot of 0x80 or more).
MORV_ALWAYS_INLINE __m128i shuffle_bytes(__m128i table, __m128i slots) {
    return _mm_shuffle_epi8(table, slots);
}
#endif
