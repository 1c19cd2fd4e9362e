// Cell rewrites in screen images: BT sets every attribute byte, SSWITCH substitutes attributes by
// a table of pairs, BU turns double and mixed lines into single ones, ZSCRTEXT writes a text into
// the character bytes. Each walks the image as a run of cells from its first byte.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include <morv/host.h>
#include <morv/routines.h>

#include "routines/text.h"
#include "screen/blocks.h"
#include "screen/box_strokes.h"
#include "screen/dispatch.h"
#include "screen/image.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace morv::screen {
namespace {

using morv::Text;

constexpr uint8_t first_box = first_box_code, last_box = last_box_code;

// Every byte's replacement under BU: for a box-drawing character with a double stroke, the
// single-line character with the same arms (up, right, down, left); any other byte itself.
constexpr std::array<uint8_t, 256> single_lookup = [] {
    const auto single = [](Strokes s) {
        const auto one = [](uint8_t stroke) { return static_cast<uint8_t>(stroke != 0); };
        return Strokes{one(s.up), one(s.right), one(s.down), one(s.left)};
    };
    std::array<uint8_t, 256> lookup{};
    for (size_t c = 0; c < lookup.size(); ++c) {
        lookup[c] = static_cast<uint8_t>(c);
        if (!is_box_code(static_cast<unsigned>(c))) continue;
        const int16_t wanted = arm_code(single(strokes_of(static_cast<unsigned>(c))));
        for (size_t to = first_box; to <= last_box; ++to)
            if (arm_code(strokes_of(static_cast<unsigned>(to))) == wanted)
                lookup[c] = static_cast<uint8_t>(to);
    }
    return lookup;
}();

// Each character with a double stroke has its single-line counterpart; the others stay.
static_assert([] {
    for (unsigned c = first_box; c <= last_box; ++c) {
        const Strokes s = strokes_of(c), to = strokes_of(single_lookup[c]);
        const bool has_double = s.up == 2 || s.right == 2 || s.down == 2 || s.left == 2;
        if (has_double == (single_lookup[c] == c)) return false;
        if (to.up > 1 || to.right > 1 || to.down > 1 || to.left > 1) return false;
    }
    return true;
}());

// The conversion of BU as an addition to each code from 0xB3 on (mod 256): 0 for single lines
// and for the codes past the box-drawing range, up to the end of three blocks of 16.
constexpr std::array<uint8_t, 48> single_deltas = [] {
    std::array<uint8_t, 48> deltas{};
    for (size_t i = 0; i < deltas.size(); ++i)
        deltas[i] = static_cast<uint8_t>(single_lookup[(first_box + i) & 0xFF] - (first_box + i));
    return deltas;
}();
static_assert(last_box - first_box < single_deltas.size() && single_deltas.back() == 0);

// Whether a from value of SSWITCH names an attribute byte: a from value equal to the byte's
// number, or, for a blinking attribute 0x80 to 0xFF, equal to that number read as a signed byte
// (0x8F is named by 143 and by -113). For 0x00 to 0x7F both readings agree: plain equality.
constexpr bool names(int16_t from, uint8_t attribute) {
    return from == attribute || from == static_cast<int8_t>(attribute);
}
static_assert(names(143, 0x8F) && names(-113, 0x8F) && !names(399, 0x8F) && !names(261, 0x05));

// So a from value names at most one byte: 0 to 255 the byte of that number, -128 to -1 the byte
// that reads as it when signed; any other value names none (-1 here).
constexpr int named_byte(int16_t from) {
    if (from >= 0 && from <= 255) return from;
    if (from >= -128 && from < 0) return from + 256;
    return -1;
}
// Checked for every from value in [lo, hi) against every byte; in slices, so that each check
// stays within the compilers' limits on evaluation steps.
constexpr bool named_bytes_agree(int lo, int hi) {
    for (int from = lo; from < hi; ++from)
        for (int byte = 0; byte < 256; ++byte)
            if (names(static_cast<int16_t>(from), static_cast<uint8_t>(byte)) !=
                (named_byte(static_cast<int16_t>(from)) == byte))
                return false;
    return true;
}
static_assert(named_bytes_agree(-400, -250) && named_bytes_agree(-250, -100));
static_assert(named_bytes_agree(-100, 50) && named_bytes_agree(50, 200));
static_assert(named_bytes_agree(200, 350) && named_bytes_agree(350, 500));

constexpr int substitution_pairs = 6;

// One substitution of SSWITCH in cell form: the attribute it matches, and what turns that
// attribute into its replacement when xor-ed in.
struct Substitution {
    uint16_t attribute;
    uint16_t flip;
};
using Substitutions = std::array<Substitution, substitution_pairs>;

// BT's attribute into n whole cells.
[[gnu::always_inline]] inline void set_attributes(char *cells, int64_t n, uint8_t attribute) {
    for_each_cell(n, [cells, attribute](int64_t i) {
        store_cell(cells + 2 * i, with_attribute(load_cell(cells + 2 * i), attribute));
    });
}

// The attributes of n whole cells, each matched against the first N substitutions, written
// out one after another (a fold, not a loop) so that the loop over cells is the one vectorised.
// Their attributes differ, so at most one matches a cell and the order does not count. Each
// substitution is copied into a value of its own, so that the compiler knows it is not the image.
template <size_t... J>
[[gnu::always_inline]] inline void substitute(char *cells, int64_t n, const Substitutions &subs,
                                              std::index_sequence<J...>) {
    [cells, n](auto... pairs) {
        for_each_cell(n, [cells, pairs...](int64_t i) {
            char *const p = cells + 2 * i;
            const uint16_t cell = load_cell(p);
            [[maybe_unused]] const auto attribute = static_cast<uint16_t>(cell & attribute_bits);
            // A match gives the mask 0xFFFF (0 - 1), no match 0: three operations a pair.
            const auto flip = static_cast<uint16_t>(
                (0 | ... | (-static_cast<uint16_t>(attribute == pairs.attribute) & pairs.flip)));
            store_cell(p, static_cast<uint16_t>(cell ^ flip));
        });
    }(subs[J]...);
}
template <size_t N>
[[gnu::always_inline]] inline void substitute_first(char *cells, int64_t n, Substitutions subs) {
    substitute(cells, n, subs, std::make_index_sequence<N>());
}
constexpr std::array<void (*)(char *, int64_t, Substitutions), substitution_pairs + 1>
    substitute_with = {run<substitute_first<0>, char *, int64_t, Substitutions>,
                       run<substitute_first<1>, char *, int64_t, Substitutions>,
                       run<substitute_first<2>, char *, int64_t, Substitutions>,
                       run<substitute_first<3>, char *, int64_t, Substitutions>,
                       run<substitute_first<4>, char *, int64_t, Substitutions>,
                       run<substitute_first<5>, char *, int64_t, Substitutions>,
                       run<substitute_first<6>, char *, int64_t, Substitutions>};

#if MORV_SCREEN_BLOCKS
// The same over the blocks of the image before its first NUL, up to `limit` bytes; *done is set
// to the bytes done. Each substitution's byte is compared at every byte of the block; its flip
// is 0 in the character bytes, so a character equal to it changes nothing.
struct VectorSubstitution {
    __m128i byte;  // the attribute matched, in every byte
    __m128i flip;  // its flip in every attribute byte, 0 in every character byte
};
template <size_t... J>
[[gnu::always_inline]] inline void substitute_blocks(char *cells, int64_t limit,
                                                     const Substitutions &subs, int64_t *done,
                                                     std::index_sequence<J...>) {
    [cells, limit, done](auto... pairs) {
        const auto substituted = [=](__m128i v) {
            const __m128i flip = (_mm_setzero_si128() | ... |
                                  _mm_and_si128(_mm_cmpeq_epi8(v, pairs.byte), pairs.flip));
            return _mm_xor_si128(v, flip);
        };
        *done = for_each_block_before_nul(cells, limit, [=](int64_t k, __m128i low, __m128i high) {
            store_vector(cells + k, substituted(low));
            store_vector(cells + k + 16, substituted(high));
        });
    }(VectorSubstitution{_mm_set1_epi8(static_cast<char>(subs[J].attribute >> attribute_shift)),
                         _mm_set1_epi16(static_cast<int16_t>(subs[J].flip))}...);
}
template <size_t N>
[[gnu::always_inline]] inline void substitute_blocks_first(char *cells, int64_t limit,
                                                           Substitutions subs, int64_t *done) {
    substitute_blocks(cells, limit, subs, done, std::make_index_sequence<N>());
}
constexpr std::array<void (*)(char *, int64_t, Substitutions, int64_t *), substitution_pairs + 1>
    substitute_blocks_with = {
        run<substitute_blocks_first<0>, char *, int64_t, Substitutions, int64_t *>,
        run<substitute_blocks_first<1>, char *, int64_t, Substitutions, int64_t *>,
        run<substitute_blocks_first<2>, char *, int64_t, Substitutions, int64_t *>,
        run<substitute_blocks_first<3>, char *, int64_t, Substitutions, int64_t *>,
        run<substitute_blocks_first<4>, char *, int64_t, Substitutions, int64_t *>,
        run<substitute_blocks_first<5>, char *, int64_t, Substitutions, int64_t *>,
        run<substitute_blocks_first<6>, char *, int64_t, Substitutions, int64_t *>};

// When the kept pairs' bytes differ in their low 4 bits, the AVX2 form looks each byte's pair up
// by those bits, whatever the number of pairs: the byte that pair matches and its flip. A slot no
// pair takes holds a byte whose low bits differ from the slot's, so it matches no byte.
struct NibbleTables {
    std::array<uint8_t, 16> byte;
    std::array<uint8_t, 16> flip;
};
bool nibble_tables(const Substitutions &subs, size_t kept, NibbleTables *tables) {
    for (size_t slot = 0; slot < 16; ++slot) {
        tables->byte[slot] = static_cast<uint8_t>(slot ^ 1);
        tables->flip[slot] = 0;
    }
    std::array<bool, 16> taken{};
    for (size_t i = 0; i < kept; ++i) {
        const auto byte = static_cast<uint8_t>(subs[i].attribute >> attribute_shift);
        const size_t slot = byte & 0x0F;
        if (taken[slot]) return false;
        taken[slot] = true;
        tables->byte[slot] = byte;
        tables->flip[slot] = static_cast<uint8_t>(subs[i].flip >> attribute_shift);
    }
    return true;
}

struct VectorNibbleTables {
    __m128i byte, flip, low_bits, attributes;
};
__attribute__((target("avx2"), always_inline)) inline __m128i nibble_substituted(
    const VectorNibbleTables &t, __m128i v) {
    const __m128i slot = _mm_and_si128(v, t.low_bits);
    const __m128i match = _mm_cmpeq_epi8(v, _mm_shuffle_epi8(t.byte, slot));
    const __m128i flip = _mm_and_si128(_mm_shuffle_epi8(t.flip, slot), match);
    return _mm_xor_si128(v, _mm_and_si128(flip, t.attributes));
}
// substitute_blocks by the tables: the same blocks, the same bytes done.
__attribute__((target("avx2"))) int64_t substitute_blocks_nibbles(char *cells, int64_t limit,
                                                                  const NibbleTables &tables) {
    const VectorNibbleTables t = {
        _mm_loadu_si128(reinterpret_cast<const __m128i *>(tables.byte.data())),
        _mm_loadu_si128(reinterpret_cast<const __m128i *>(tables.flip.data())), _mm_set1_epi8(0x0F),
        _mm_set1_epi16(static_cast<int16_t>(attribute_bits))};
    const __m128i zero = _mm_setzero_si128();
    int64_t k = 0;
    for (; k + block_bytes <= limit; k += block_bytes) {
        const __m128i low = load_vector(cells + k);
        const __m128i high = load_vector(cells + k + 16);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(low, high), zero)) != 0) break;
        store_vector(cells + k, nibble_substituted(t, low));
        store_vector(cells + k + 16, nibble_substituted(t, high));
    }
    return k;
}
#endif

// BU's conversion of the character bytes of n whole cells, one table lookup a cell.
void single_lines_portable(char *cells, int64_t n) {
    for_each_cell(n, [cells](int64_t i) {
        char *const p = cells + 2 * i;
        const uint16_t cell = load_cell(p);
        store_cell(p, with_character(cell, single_lookup[character_of(cell)]));
    });
}

#if defined(__x86_64__)
// The deltas of 32 character codes, each looked up in three tables of 16 by its distance from
// 0xB3. A distance pushed to 0x80 or above (saturating) selects 0, so each table answers only for
// its own 16 codes.
struct SingleTables {
    __m256i low, middle, high, first, sixteen, select;
};
__attribute__((target("avx2"), always_inline)) inline __m256i single_delta(const SingleTables &t,
                                                                           __m256i codes) {
    __m256i distance = _mm256_sub_epi8(codes, t.first);
    __m256i delta = _mm256_shuffle_epi8(t.low, _mm256_adds_epu8(distance, t.select));
    distance = _mm256_sub_epi8(distance, t.sixteen);
    delta =
        _mm256_or_si256(delta, _mm256_shuffle_epi8(t.middle, _mm256_adds_epu8(distance, t.select)));
    distance = _mm256_sub_epi8(distance, t.sixteen);
    return _mm256_or_si256(delta,
                           _mm256_shuffle_epi8(t.high, _mm256_adds_epu8(distance, t.select)));
}

// The same, 64 bytes at a time: the character bytes of two vectors packed into one, so the
// lookups run once for 32 cells, and the deltas unpacked back into the character bytes. Packing
// and unpacking both work within each 128-bit lane, so the one undoes the other. Then 32 bytes
// at a time with the attribute bytes' deltas masked away, then cell by cell.
__attribute__((target("avx2"))) void single_lines_avx2(char *cells, int64_t n) {
    const auto *const deltas = reinterpret_cast<const __m128i *>(single_deltas.data());
    const SingleTables tables = {_mm256_broadcastsi128_si256(_mm_loadu_si128(deltas)),
                                 _mm256_broadcastsi128_si256(_mm_loadu_si128(deltas + 1)),
                                 _mm256_broadcastsi128_si256(_mm_loadu_si128(deltas + 2)),
                                 _mm256_set1_epi8(static_cast<char>(first_box)),
                                 _mm256_set1_epi8(16),
                                 _mm256_set1_epi8(0x70)};
    const __m256i characters = _mm256_set1_epi16(0x00FF);  // x86 keeps the character first
    const __m256i zero = _mm256_setzero_si256();
    const int64_t bytes = 2 * n;
    int64_t k = 0;
    for (; k + 64 <= bytes; k += 64) {
        auto *const p = reinterpret_cast<__m256i *>(cells + k);
        const __m256i a = _mm256_loadu_si256(p);
        const __m256i b = _mm256_loadu_si256(p + 1);
        const __m256i codes =
            _mm256_packus_epi16(_mm256_and_si256(a, characters), _mm256_and_si256(b, characters));
        const __m256i delta = single_delta(tables, codes);
        _mm256_storeu_si256(p, _mm256_add_epi8(a, _mm256_unpacklo_epi8(delta, zero)));
        _mm256_storeu_si256(p + 1, _mm256_add_epi8(b, _mm256_unpackhi_epi8(delta, zero)));
    }
    for (; k + 32 <= bytes; k += 32) {
        auto *const p = reinterpret_cast<__m256i *>(cells + k);
        const __m256i v = _mm256_loadu_si256(p);
        const __m256i delta = single_delta(tables, v);
        _mm256_storeu_si256(p, _mm256_add_epi8(v, _mm256_and_si256(delta, characters)));
    }
    single_lines_portable(cells + k, n - k / 2);
}
#endif

void single_lines(char *cells, int64_t n) {
#if defined(__x86_64__)
    if (current_isa() == Isa::avx2) return single_lines_avx2(cells, n);
#endif
    single_lines_portable(cells, n);
}

// ZSCRTEXT's text into the character bytes of n whole cells.
[[gnu::always_inline]] inline void put_characters(char *__restrict cells,
                                                  const char *__restrict text, int64_t n) {
    for_each_cell(cells, text, n, [](char *target, const char *source, int64_t i) {
        store_cell(target + 2 * i,
                   with_character(load_cell(target + 2 * i), static_cast<uint8_t>(source[i])));
    });
}

}  // namespace
}  // namespace morv::screen

using morv::Text;
using namespace morv::screen;

extern "C" void morv_bt(void) {
    const Text image = Text::argument(1);
    const auto attribute = static_cast<uint8_t>(morv_param_int(2));  // its low 8 bits
    const int64_t count = morv_param_int(3);

    // The attribute bytes at odd offsets up to and including count, held inside the image (a
    // missing image has no bytes): those of the first end / 2 cells, each cell whole.
    const int64_t end = std::min(count + 1, image.size());
    run<set_attributes>(image.data(), end / 2, attribute);
    morv_return_nil();
}

extern "C" void morv_sswitch(void) {
    const Text image = Text::argument(1);
    std::array<int16_t, substitution_pairs> from{};
    std::array<int16_t, substitution_pairs> to{};
    for (size_t i = 0; i < from.size(); ++i) {
        from[i] = morv_param_int(2 + 2 * static_cast<int>(i));
        to[i] = morv_param_int(3 + 2 * static_cast<int>(i));
    }

    // Each attribute byte is replaced by the to value (its low 8 bits) of the first pair whose
    // from value names it, and is looked up once by the value it had, so pairs never chain. A
    // pair whose byte an earlier pair names, or that would keep it, or that names NUL (which
    // ends the pass before it is looked at) changes nothing and is dropped.
    Substitutions subs{};
    size_t kept = 0;
    std::array<bool, 256> named{};
    for (size_t i = 0; i < from.size(); ++i) {
        const int byte = named_byte(from[i]);
        if (byte < 0 || named[static_cast<size_t>(byte)]) continue;
        named[static_cast<size_t>(byte)] = true;
        const auto value = static_cast<uint8_t>(byte);
        const auto replacement = static_cast<uint8_t>(to[i]);
        if (value == 0 || replacement == value) continue;
        subs[kept++] = {with_attribute(0, value), with_attribute(0, value ^ replacement)};
    }

    // Only the bytes before the image's first NUL are looked at: the attributes of the first
    // length / 2 cells. Offsets and the length are 64-bit, so an image of 32 768 bytes or more
    // is switched whole, where 16-bit ones would wrap and switch nothing.
    if (kept > 0) {
        int64_t done = 0;  // bytes of whole cells already switched, all before the NUL
#if MORV_SCREEN_BLOCKS
        NibbleTables tables;
        if (current_isa() == Isa::avx2 && nibble_tables(subs, kept, &tables))
            done = substitute_blocks_nibbles(image.data(), image.size(), tables);
        else
            substitute_blocks_with[kept](image.data(), image.size(), subs, &done);
#endif
        const int64_t length = nul_from(image, done);
        substitute_with[kept](image.data() + done, (length - done) / 2, subs);
    }
    morv_return_nil();
}

extern "C" void morv_bu(void) {
    const Text image = Text::argument(1);
    const int64_t count = morv_param_int(2);

    // The character bytes at even offsets below count, held inside the image: those of the
    // first (end + 1) / 2 cells, all whole but a last one cut off by an odd image's end.
    const int64_t end = std::min(count, image.size());
    const int64_t characters = end > 0 ? (end + 1) / 2 : 0;
    const int64_t whole = std::min(characters, image.size() / 2);
    single_lines(image.data(), whole);
    if (characters > whole) {
        char &last = image.data()[2 * whole];
        last = static_cast<char>(single_lookup[static_cast<uint8_t>(last)]);
    }
    morv_return_nil();
}

extern "C" void morv_zscrtext(void) {
    const Text image = Text::argument(1);
    const Text text = Text::argument(2);
    const int64_t count = morv_param_int(3);

    // Exactly count bytes of the text, NULs included; a count past the text's end takes only the
    // bytes the text has (a missing text has none), and the image takes only the cells it has.
    const int64_t cells = (image.size() + 1) / 2;
    const int64_t end = std::min({count, text.size(), cells});
    if (overlap(image, text)) {
        // One variable passed twice: each byte read after the writes before it, step by step.
        for (int64_t i = 0; i < end; ++i) image.data()[2 * i] = text.data()[i];
    } else {
        // Whole cells, then the character of a last cell cut off by an odd image's end.
        const int64_t whole = std::max<int64_t>(0, std::min(end, image.size() / 2));
        run<put_characters>(image.data(), static_cast<const char *>(text.data()), whole);
        if (end > whole) image.data()[2 * whole] = text.data()[whole];
    }
    morv_return_nil();
}
