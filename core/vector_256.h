// vector_256.h: the vector layer's operations on 256-bit vectors (AVX2), for the AVX2 and AVX-512
// forms. Part of core/vectors.h, which includes it inside the form's target region and
// namespace; no include guard of its own. Where AVX2 works within each 128-bit lane, so do these,
// but where they say otherwise.

MORV_ALWAYS_INLINE __m256i load_256(const char *p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
}
MORV_ALWAYS_INLINE void store_vector(char *p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(p), v);
}
MORV_ALWAYS_INLINE __m256i zero_256() { return _mm256_setzero_si256(); }
MORV_ALWAYS_INLINE __m256i bytes_256(uint8_t b) { return _mm256_set1_epi8(static_cast<char>(b)); }
MORV_ALWAYS_INLINE __m256i cells_256(uint16_t cell) {
    return _mm256_set1_epi16(static_cast<int16_t>(cell));
}
// Each byte its own offset, 0 to 31.
MORV_ALWAYS_INLINE __m256i byte_offsets_256() {
    return _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                            20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
}
// A table of 16 bytes in each lane, as it lies in memory or from two 64-bit words, the low first.
MORV_ALWAYS_INLINE __m256i table_256(const uint8_t *sixteen) {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i *>(sixteen)));
}
MORV_ALWAYS_INLINE __m256i table_of_words_256(uint64_t low, uint64_t high) {
    return _mm256_broadcastsi128_si256(
        _mm_set_epi64x(static_cast<int64_t>(high), static_cast<int64_t>(low)));
}

MORV_ALWAYS_INLINE __m256i equal_bytes(__m256i a, __m256i b) { return _mm256_cmpeq_epi8(a, b); }
MORV_ALWAYS_INLINE __m256i negative_bytes(__m256i v) {
    return _mm256_cmpgt_epi8(_mm256_setzero_si256(), v);
}
// 0xFF in each byte where a is greater than b, as signed bytes.
MORV_ALWAYS_INLINE __m256i greater_bytes(__m256i a, __m256i b) { return _mm256_cmpgt_epi8(a, b); }
MORV_ALWAYS_INLINE __m256i and_of(__m256i a, __m256i b) { return _mm256_and_si256(a, b); }
MORV_ALWAYS_INLINE __m256i or_of(__m256i a, __m256i b) { return _mm256_or_si256(a, b); }
MORV_ALWAYS_INLINE __m256i xor_of(__m256i a, __m256i b) { return _mm256_xor_si256(a, b); }
MORV_ALWAYS_INLINE __m256i min_bytes(__m256i a, __m256i b) { return _mm256_min_epu8(a, b); }
MORV_ALWAYS_INLINE __m256i add_bytes(__m256i a, __m256i b) { return _mm256_add_epi8(a, b); }
MORV_ALWAYS_INLINE __m256i sub_bytes(__m256i a, __m256i b) { return _mm256_sub_epi8(a, b); }
MORV_ALWAYS_INLINE __m256i add_saturated(__m256i a, __m256i b) { return _mm256_adds_epu8(a, b); }
MORV_ALWAYS_INLINE __m256i sub_saturated(__m256i a, __m256i b) { return _mm256_subs_epu8(a, b); }
// Each byte of `if_set` where the top bit of the byte of `mask` is set, else of `if_clear`.
MORV_ALWAYS_INLINE __m256i select_bytes(__m256i mask, __m256i if_set, __m256i if_clear) {
    return _mm256_blendv_epi8(if_clear, if_set, mask);
}
// The same at 128 bits (SSE4.1's blend, which every processor with AVX2 has).
MORV_ALWAYS_INLINE __m128i select_bytes(__m128i mask, __m128i if_set, __m128i if_clear) {
    return _mm_blendv_epi8(if_clear, if_set, mask);
}
MORV_ALWAYS_INLINE uint32_t top_bits(__m256i v) {
    return static_cast<uint32_t>(_mm256_movemask_epi8(v));
}
MORV_ALWAYS_INLINE bool any_zero(__m256i v) {
    return _mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_setzero_si256())) != 0;
}
// The low and the high 128 bits.
MORV_ALWAYS_INLINE __m128i low_half(__m256i v) { return _mm256_castsi256_si128(v); }
MORV_ALWAYS_INLINE __m128i high_half(__m256i v) { return _mm256_extracti128_si256(v, 1); }

// The 16 bytes at p, each sign-extended into a 16-bit number: the byte first, then 0xFF where it
// is negative and 0 where it is not (x86 keeps the low byte first).
MORV_ALWAYS_INLINE __m256i signed_cells_256(const char *p) {
    return _mm256_cvtepi8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)));
}

MORV_ALWAYS_INLINE __m256i first_to_second(__m256i v) { return _mm256_slli_epi16(v, 8); }
MORV_ALWAYS_INLINE __m256i second_to_first(__m256i v) { return _mm256_srli_epi16(v, 8); }
MORV_ALWAYS_INLINE __m256i shift_cells_right(__m256i v, int count) {
    return _mm256_srl_epi16(v, _mm_cvtsi32_si128(count));
}
template <int Count>
MORV_ALWAYS_INLINE __m256i shift_cells_right_by(__m256i v) {
    return _mm256_srli_epi16(v, Count);
}
// The bytes of a and b paired into cells, {a[i], b[i]}: those of the first half of the vectors,
// and of the second, across the lanes (the halves are put into lanes of their own first).
MORV_ALWAYS_INLINE __m256i pairs_low(__m256i a, __m256i b) {
    return _mm256_unpacklo_epi8(_mm256_permute4x64_epi64(a, 0xD8),
                                _mm256_permute4x64_epi64(b, 0xD8));
}
MORV_ALWAYS_INLINE __m256i pairs_high(__m256i a, __m256i b) {
    return _mm256_unpackhi_epi8(_mm256_permute4x64_epi64(a, 0xD8),
                                _mm256_permute4x64_epi64(b, 0xD8));
}
MORV_ALWAYS_INLINE __m256i pack_low_bytes(__m256i a, __m256i b) {
    return _mm256_packus_epi16(a, b);
}
MORV_ALWAYS_INLINE __m256i unpack_low(__m256i a, __m256i b) { return _mm256_unpacklo_epi8(a, b); }
MORV_ALWAYS_INLINE __m256i unpack_high(__m256i a, __m256i b) { return _mm256_unpackhi_epi8(a, b); }
MORV_ALWAYS_INLINE __m256i shuffle_bytes(__m256i table, __m256i slots) {
    return _mm256_shuffle_epi8(table, slots);
}
