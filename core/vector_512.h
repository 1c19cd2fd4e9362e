// vector_512.h: the vector layer's operations on 512-bit vectors (AVX-512 with BW, VBMI, VBMI2), for
// the AVX-512 form. Part of core/vectors.h, which includes it inside the form's target region and
// namespace; no include guard of its own. The operations named as those of the other widths do
// what theirs do, but that a test of each byte gives a mask, __mmask64 (byte i's as bit i), where
// theirs give a vector of 0 and 0xFF; the masks are numbers, combined with &, | and shifts.
// In-lane operations work within each 128-bit lane, as AVX2's do.

MORV_ALWAYS_INLINE __m512i load_512(const char *p) { return _mm512_loadu_si512(p); }
MORV_ALWAYS_INLINE void store_vector(char *p, __m512i v) { _mm512_storeu_si512(p, v); }
// The bytes of v whose bit is set stored to p, those of memory elsewhere left as they are.
MORV_ALWAYS_INLINE void store_where(char *p, __mmask64 mask, __m512i v) {
    _mm512_mask_storeu_epi8(p, mask, v);
}
// The bytes of p whose bit is set, 0 in the others, whose memory is not read: a short image's
// bytes alone, with no fault from a page past its end.
MORV_ALWAYS_INLINE __m512i load_where(const char *p, __mmask64 mask) {
    return _mm512_maskz_loadu_epi8(mask, p);
}
// The bits of the first `count` bytes (0 to 64) set.
MORV_ALWAYS_INLINE __mmask64 first_bytes(int64_t count) {
    return count >= 64 ? ~__mmask64{0} : (__mmask64{1} << count) - 1;
}
// The index of the lowest set bit of a mask that is not 0. A builtin, not std::countr_zero: that
// is a template, and where it is not inlined (32-bit x86, whose 64-bit count takes two steps) its
// copy compiled for this form could be the one the linker keeps for another form's caller.
MORV_ALWAYS_INLINE int lowest_set(__mmask64 mask) {
#if defined(_MSC_VER) && !defined(__clang__)
    unsigned long at;
    if (_BitScanForward(&at, static_cast<unsigned long>(mask))) return static_cast<int>(at);
    _BitScanForward(&at, static_cast<unsigned long>(mask >> 32));
    return 32 + static_cast<int>(at);
#else
    return __builtin_ctzll(mask);
#endif
}
MORV_ALWAYS_INLINE __m512i bytes_512(uint8_t b) { return _mm512_set1_epi8(static_cast<char>(b)); }
// The 16-bit cell in each of the 32 cells.
MORV_ALWAYS_INLINE __m512i cells_512(uint16_t cell) {
    return _mm512_set1_epi16(static_cast<short>(cell));
}
// A table of 16 bytes in each lane from two 64-bit words, the low first; a table of 64 bytes
// across the vector, as it lies in memory.
MORV_ALWAYS_INLINE __m512i table_of_words_512(uint64_t low, uint64_t high) {
    const auto l = static_cast<int64_t>(low), h = static_cast<int64_t>(high);
    return _mm512_set_epi64(h, l, h, l, h, l, h, l);
}
MORV_ALWAYS_INLINE __m512i wide_table_512(const uint8_t *sixty_four) {
    return _mm512_loadu_si512(sixty_four);
}

MORV_ALWAYS_INLINE __mmask64 equal_bytes(__m512i a, __m512i b) {
    return _mm512_cmpeq_epi8_mask(a, b);
}
MORV_ALWAYS_INLINE __mmask64 zero_bytes(__m512i v) {
    return _mm512_cmpeq_epi8_mask(v, _mm512_setzero_si512());
}
MORV_ALWAYS_INLINE __mmask64 negative_bytes(__m512i v) { return _mm512_movepi8_mask(v); }
MORV_ALWAYS_INLINE __m512i and_of(__m512i a, __m512i b) { return _mm512_and_si512(a, b); }
MORV_ALWAYS_INLINE __m512i or_of(__m512i a, __m512i b) { return _mm512_or_si512(a, b); }
MORV_ALWAYS_INLINE __m512i xor_of(__m512i a, __m512i b) { return _mm512_xor_si512(a, b); }
MORV_ALWAYS_INLINE __m512i min_bytes(__m512i a, __m512i b) { return _mm512_min_epu8(a, b); }
// Each byte of `if_set` where its bit of the mask is set, else of `if_clear`; each byte of v
// where its bit is set, else 0.
MORV_ALWAYS_INLINE __m512i select_bytes(__mmask64 mask, __m512i if_set, __m512i if_clear) {
    return _mm512_mask_blend_epi8(mask, if_clear, if_set);
}
MORV_ALWAYS_INLINE __m512i bytes_where(__mmask64 mask, __m512i v) {
    return _mm512_maskz_mov_epi8(mask, v);
}
MORV_ALWAYS_INLINE bool any_zero(__m512i v) { return _mm512_test_epi8_mask(v, v) != ~__mmask64{0}; }
// The bytes of v whose bit is set, in order, packed to the front; 0 behind them (VBMI2's compress,
// into a register: into memory it is slow on some processors).
MORV_ALWAYS_INLINE __m512i compress_bytes(__mmask64 mask, __m512i v) {
    return _mm512_maskz_compress_epi8(mask, v);
}

MORV_ALWAYS_INLINE __m512i shift_cells_right(__m512i v, int count) {
    return _mm512_srl_epi16(v, _mm_cvtsi32_si128(count));
}
template <int Count>
MORV_ALWAYS_INLINE __m512i shift_cells_right_by(__m512i v) {
    return _mm512_srli_epi16(v, Count);
}
MORV_ALWAYS_INLINE __m512i shuffle_bytes(__m512i table, __m512i slots) {
    return _mm512_shuffle_epi8(table, slots);
}
// Each byte of `slots` looked up by its low 7 bits in the 128 bytes of `low` and `high` across
// the lanes (VBMI's two-table permute).
MORV_ALWAYS_INLINE __m512i look_up_128(__m512i low, __m512i high, __m512i slots) {
    return _mm512_permutex2var_epi8(low, slots, high);
}
