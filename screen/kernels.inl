// The screen routines' kernels, compiled once for each form (kernels.h, core/forms.h): included
// by kernels_baseline.cpp, kernels_ssse3.cpp, kernels_avx2.cpp and kernels_avx512.cpp, each of
// which defines MORV_FORM first. A kernel is a plain loop over whole cells, written once, that the compiler
// vectorises for the form's instruction set; a few have vector code of their own. Inside the
// target region nothing calls a function of a template or class defined outside it: the tables
// are plain arrays.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "core/forms.h"
#include "screen/kernels.h"

#if MORV_FORM_MADE
#include "core/form_begin.h"
#include "screen/blocks.h"
#include "screen/cell.h"

namespace morv::screen {
inline namespace MORV_FORM {
namespace {

// BT.
void set_attributes(char *cells, int64_t n, uint8_t attribute) {
    for_each_cell(n, [cells, attribute](int64_t i) {
        store_cell(cells + 2 * i, with_attribute(load_cell(cells + 2 * i), attribute));
    });
}

// SSWITCH over n whole cells, the attribute of each matched against the first N substitutions,
// written out one after another (a fold, not a loop) so that the loop over cells is the one
// vectorised. Their attributes differ, so at most one matches a cell and the order does not count.
// Each substitution is copied into a value of its own, so that the compiler knows it is not the
// image.
template <size_t... J>
MORV_ALWAYS_INLINE void substitute_each(char *cells, int64_t n, const Substitutions &subs,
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
    }(subs.pair[J]...);
}
template <size_t N>
void substitute_first(char *cells, int64_t n, const Substitutions &subs) {
    substitute_each(cells, n, subs, std::make_index_sequence<N>());
}
void substitute(char *cells, int64_t n, const Substitutions &subs, size_t kept) {
    using Form = void (*)(char *, int64_t, const Substitutions &);
    static constexpr Form first[] = {substitute_first<0>, substitute_first<1>, substitute_first<2>,
                                     substitute_first<3>, substitute_first<4>, substitute_first<5>,
                                     substitute_first<6>};
    first[kept](cells, n, subs);
}

#if MORV_SCREEN_BLOCKS
// The same over blocks. The attribute bytes of a block's two vectors are packed into one (x86
// keeps the attribute second), so that each substitution's byte is compared once for both; the
// flips go back into the attribute bytes only, and a character equal to a from value changes
// nothing. Two pairs with the same flip, as the two of a swap have, share one: their matches
// are joined before it is taken.
static_assert(attribute_shift == 8);
template <size_t Bytes>
struct VectorSubstitution {
    Vector byte[Bytes];  // the attributes matched, each in every byte
    Vector flip;         // their flip, in every byte
};
MORV_ALWAYS_INLINE Vector matched(const VectorSubstitution<1> &s, Vector attributes) {
    return equal_bytes(attributes, s.byte[0]);
}
MORV_ALWAYS_INLINE Vector matched(const VectorSubstitution<2> &s, Vector attributes) {
    return or_of(equal_bytes(attributes, s.byte[0]), equal_bytes(attributes, s.byte[1]));
}
template <typename... Substitution>
MORV_ALWAYS_INLINE int64_t substitute_blocks_each(char *cells, int64_t limit,
                                                  Substitution... subs) {
    return for_each_block_before_nul_128(cells, limit, [=](int64_t k, Vector low, Vector high) {
        [[maybe_unused]] const Vector attributes = second_bytes(low, high);
        Vector flip = zero_vector();
        ((flip = or_of(flip, and_of(matched(subs, attributes), subs.flip))), ...);
        store_vector(cells + k, xor_of(low, into_second_low(flip)));
        store_vector(cells + k + vector_bytes, xor_of(high, into_second_high(flip)));
    });
}
// The attribute byte of a substitution, or its flip's.
MORV_ALWAYS_INLINE Vector attribute_vector(uint16_t cell) {
    return bytes_of(static_cast<uint8_t>(cell >> attribute_shift));
}
// `Couples` couples of pairs that share their flips (pairs 0 and 1, 2 and 3, ...), then `Singles`
// pairs on their own; each substitution is copied into a value of its own, so that the compiler
// knows it is not the image.
template <size_t Couples, size_t Singles>
int64_t substitute_blocks_grouped(char *cells, int64_t limit, const Substitutions &subs) {
    return [&]<size_t... C, size_t... S>(std::index_sequence<C...>, std::index_sequence<S...>) {
        return substitute_blocks_each(
            cells, limit,
            VectorSubstitution<2>{{attribute_vector(subs.pair[2 * C].attribute),
                                   attribute_vector(subs.pair[2 * C + 1].attribute)},
                                  attribute_vector(subs.pair[2 * C].flip)}...,
            VectorSubstitution<1>{{attribute_vector(subs.pair[2 * Couples + S].attribute)},
                                  attribute_vector(subs.pair[2 * Couples + S].flip)}...);
    }
    (std::make_index_sequence<Couples>(), std::make_index_sequence<Singles>());
}
[[maybe_unused]] int64_t substitute_blocks_compared(char *cells, int64_t limit,
                                                    const Substitutions &subs, size_t kept) {
    // The pairs reordered, couples with a shared flip first: at most one pair of the image's
    // matches each attribute, so the order does not count.
    Substitutions grouped{};
    bool taken[substitution_pairs] = {};
    size_t couples = 0, next = 0;
    for (size_t i = 0; i < kept && i < substitution_pairs; ++i) {
        if (taken[i]) continue;
        for (size_t j = i + 1; j < kept && j < substitution_pairs; ++j)
            if (!taken[j] && subs.pair[j].flip == subs.pair[i].flip) {
                taken[i] = taken[j] = true;
                grouped.pair[next++] = subs.pair[i];
                grouped.pair[next++] = subs.pair[j];
                ++couples;
                break;
            }
    }
    for (size_t i = 0; i < kept && i < substitution_pairs; ++i)
        if (!taken[i]) grouped.pair[next++] = subs.pair[i];
    const size_t singles = next - 2 * couples;

    using Form = int64_t (*)(char *, int64_t, const Substitutions &);
    static constexpr Form forms[4][7] = {
        {substitute_blocks_grouped<0, 0>, substitute_blocks_grouped<0, 1>,
         substitute_blocks_grouped<0, 2>, substitute_blocks_grouped<0, 3>,
         substitute_blocks_grouped<0, 4>, substitute_blocks_grouped<0, 5>,
         substitute_blocks_grouped<0, 6>},
        {substitute_blocks_grouped<1, 0>, substitute_blocks_grouped<1, 1>,
         substitute_blocks_grouped<1, 2>, substitute_blocks_grouped<1, 3>,
         substitute_blocks_grouped<1, 4>},
        {substitute_blocks_grouped<2, 0>, substitute_blocks_grouped<2, 1>,
         substitute_blocks_grouped<2, 2>},
        {substitute_blocks_grouped<3, 0>}};
    return forms[couples][singles](cells, limit, grouped);
}
#endif

#if MORV_AVX512
// The AVX-512 form looks each attribute's pair up by four bits made of it, in a table of 16
// slots: the byte the slot's pair matches, and its flip. The four bits are (byte >> shift) & 15,
// or (byte ^ byte >> shift) & 15, which mixes the background's bits into the foreground's; a
// shift of at most 4 keeps them inside the byte, as the kernels shift 16-bit numbers. No two
// pairs may share a slot. A slot no pair takes holds a byte whose own slot is another, so it
// matches no byte. Pairs that share their foregrounds (the low 4 bits), as those of swapped
// attributes often do, differ in other bits, so a shift or a mixed slot often parts them; where
// none does, the permutes below do the work. The table is made as 64-bit words, eight slots
// each, and goes into registers from there.
struct SlotKind {
    int shift;
    bool mixed;  // the shifted byte xor-ed with the byte itself
};
constexpr unsigned slot_of(uint8_t byte, SlotKind kind) {
    return ((byte >> kind.shift) ^ (kind.mixed ? byte : 0)) & 0x0Fu;
}
// The kinds the table tries, in order: the plain shifts, then the mixed ones.
constexpr size_t kind_count = 9;
constexpr SlotKind single_kinds[kind_count] = {{0, false}, {1, false}, {2, false},
                                               {3, false}, {4, false}, {1, true},
                                               {2, true},  {3, true},  {4, true}};

// For each kind, the bytes of the slots no pair takes as two words: for slot s the smallest
// byte whose slot is s ^ 1. Plain arrays, as everything a form's unit calls.
struct FreeSlots {
    uint64_t words[kind_count][2];
};
constexpr FreeSlots free_slots = [] {
    FreeSlots free{};
    for (size_t k = 0; k < kind_count; ++k)
        for (unsigned slot = 0; slot < 16; ++slot) {
            unsigned byte = 0;
            while (slot_of(static_cast<uint8_t>(byte), single_kinds[k]) != (slot ^ 1)) ++byte;
            free.words[k][slot / 8] |= uint64_t{byte} << 8 * (slot % 8);
        }
    return free;
}();
static_assert([] {
    for (size_t k = 0; k < kind_count; ++k)
        for (unsigned slot = 0; slot < 16; ++slot) {
            const auto byte = static_cast<uint8_t>(free_slots.words[k][slot / 8] >> 8 * (slot % 8));
            if (slot_of(byte, single_kinds[k]) == slot) return false;
        }
    return true;
}());

struct NibbleTable {
    SlotKind kind;
    uint64_t byte[2], flip[2];  // slots 0 to 7, 8 to 15
};

// The table of the first kind that gives each pair a slot of its own; false where none does.
bool nibble_table(const Substitutions &subs, size_t kept, NibbleTable *table) {
    uint8_t bytes[substitution_pairs], flips[substitution_pairs];
    if (kept > substitution_pairs) return false;
    for (size_t i = 0; i < kept; ++i) {
        bytes[i] = static_cast<uint8_t>(subs.pair[i].attribute >> attribute_shift);
        flips[i] = static_cast<uint8_t>(subs.pair[i].flip >> attribute_shift);
    }
    const auto parts = [&](SlotKind kind) {
        unsigned taken = 0, shared = 0;
        for (size_t i = 0; i < kept; ++i) {
            const unsigned bit = 1u << slot_of(bytes[i], kind);
            shared |= taken & bit;
            taken |= bit;
        }
        return shared == 0;
    };
    size_t k = 0;
    while (k < kind_count && !parts(single_kinds[k])) ++k;
    if (k == kind_count) return false;
    table->kind = single_kinds[k];
    for (size_t w = 0; w < 2; ++w) {
        table->byte[w] = free_slots.words[k][w];
        table->flip[w] = 0;
    }
    for (size_t i = 0; i < kept; ++i) {
        const unsigned slot = slot_of(bytes[i], table->kind);
        const unsigned at = 8 * (slot % 8);
        uint64_t &byte = table->byte[slot / 8];
        byte = (byte & ~(uint64_t{0xFF} << at)) | uint64_t{bytes[i]} << at;
        table->flip[slot / 8] |= uint64_t{flips[i]} << at;
    }
    return true;
}

// How a kernel makes its slots: from the bytes as they are (a shift of 0), shifted, or shifted
// and mixed.
enum class Slots { unshifted, shifted, mixed };
// The slot of each byte of v in the low 4 bits of its byte.
template <Slots How, int Shift, typename V>
MORV_ALWAYS_INLINE V nibble_slots(V v, V low_bits) {
    V bits = v;
    if constexpr (How != Slots::unshifted) bits = shift_cells_right_by<Shift>(v);
    if constexpr (How == Slots::mixed) bits = xor_of(bits, v);
    return and_of(bits, low_bits);
}
#endif

#if MORV_SSSE3 && !MORV_AVX512
// The SSSE3 and AVX2 forms look each attribute byte up where it stands, in its cell, in a table
// of 16 slots in each 128-bit lane: the byte the slot's pair matches and its flip. A slot no pair
// takes holds 0, which no byte before the NUL is. The slot is the attribute's low 4 bits where
// they part the pairs and no pair's attribute has its top bit (for which the shuffles give 0);
// else its bits shifted right by 1 to 4 where those part them; else it is hashed: the low 4 bits
// xor-ed with a value looked up by the high 4. Any six pairs, or seven, hash apart (below), so
// no compares are needed. The AVX2 form looks each vector up on its own and blends the
// replacements in, five operations a vector, where two vectors packed into one and unpacked
// take eleven; the SSSE3 form, which has no blend, packs them.
struct SlotTable {
    uint8_t byte[16], flip[16];
    uint8_t high[16];  // hashed: what each high 4 bits xor into the byte
};
constexpr int hashed_slots = -1;  // the shift of the hashed slots

// The set {s ^ h : s in `slots`} of slots 0 to 15, as bits: each bit of h swaps the halves of
// every run of its length.
constexpr unsigned xor_slots(unsigned slots, unsigned h) {
    const auto swap_if = [](unsigned set, unsigned bit, unsigned low_halves, int by) {
        const unsigned swapped = (set & low_halves) << by | (set >> by & low_halves);
        return bit != 0 ? swapped : set;
    };
    slots = swap_if(slots, h & 1, 0x5555u, 1);
    slots = swap_if(slots, h & 2, 0x3333u, 2);
    slots = swap_if(slots, h & 4, 0x0F0Fu, 4);
    return swap_if(slots, h & 8, 0x00FFu, 8);
}
static_assert(xor_slots(0b1011, 5) == 0b111'0000 && xor_slots(0x8001, 8) == 0x0180);

// Fills the table for the first `kept` pairs; gives its shift, or hashed_slots. The hashed slots
// take the pairs a high 4 bits at a time, those with one high 4 bits keeping their low 4 bits
// apart under any xor: of the 16 values to xor, a group of g pairs loses one for each of its
// pairs and each slot already taken, at most g * (kept - g) <= 9, so one is always left.
static_assert(substitution_pairs <= 7);  // g * (n - g) < 16 for every g
int slot_table(const Substitutions &subs, size_t kept, SlotTable *table) {
    uint8_t bytes[substitution_pairs], flips[substitution_pairs];
    unsigned tops = 0;
    for (size_t i = 0; i < kept; ++i) {
        bytes[i] = static_cast<uint8_t>(subs.pair[i].attribute >> attribute_shift);
        flips[i] = static_cast<uint8_t>(subs.pair[i].flip >> attribute_shift);
        tops |= bytes[i];
    }
    *table = {};
    const auto put = [&](size_t i, unsigned slot) {
        table->byte[slot] = bytes[i];
        table->flip[slot] = flips[i];
    };
    // No std::popcount: a template, whose copy compiled for this form, where it is not inlined,
    // could be the one the linker keeps for another form's caller.
    const auto parts = [&](int shift) {
        unsigned taken = 0;
        for (size_t i = 0; i < kept; ++i) {
            const unsigned bit = 1u << (bytes[i] >> shift & 0x0F);
            if ((taken & bit) != 0) return false;
            taken |= bit;
        }
        return true;
    };
    int shift = (tops & 0x80) != 0 ? 1 : 0;
    while (shift <= 4 && !parts(shift)) ++shift;
    if (shift <= 4) {
        for (size_t i = 0; i < kept; ++i) put(i, bytes[i] >> shift & 0x0F);
        return shift;
    }
    // Each group's xor: the first that no pair of it and no slot taken forbid.
    unsigned taken = 0, placed = 0;
    for (size_t i = 0; i < kept; ++i) {
        if ((placed >> i & 1) != 0) continue;
        const unsigned high = bytes[i] >> 4;
        unsigned lows = 0, forbidden = 0;
        for (size_t j = i; j < kept; ++j)
            if (bytes[j] >> 4 == high) {
                lows |= 1u << (bytes[j] & 0x0F);
                forbidden |= xor_slots(taken, bytes[j] & 0x0Fu);
                placed |= 1u << j;
            }
        unsigned h = 0;
        while ((forbidden >> h & 1) != 0) ++h;
        taken |= xor_slots(lows, h);
        // The top bit of the byte cancelled, so that the shuffles look the slot up.
        table->high[high] = static_cast<uint8_t>(h | (bytes[i] & 0x80));
    }
    for (size_t i = 0; i < kept; ++i) put(i, (bytes[i] ^ table->high[bytes[i] >> 4]) & 0x0Fu);
    return hashed_slots;
}

#if MORV_AVX2
// AVX2: each vector on its own. The slot of each attribute byte of v, its top bit set in each
// character byte (for which the shuffles give 0, so a character matches no pair). A 16-bit shift
// moves the attribute's bits within its byte, its top bits 0; the shuffles read only the low 4
// bits and the top one.
template <int Shift>
MORV_ALWAYS_INLINE Vector attribute_slots(Vector v, Vector high, Vector no_slot) {
    Vector bits = v;
    if constexpr (Shift > 0) bits = shift_cells_right_by<Shift>(v);
    if constexpr (Shift == hashed_slots)
        bits = xor_of(v, shuffle_bytes(high, shift_cells_right_by<4>(v)));
    return or_of(bits, no_slot);
}
template <int Shift>
int64_t substitute_slots(char *cells, int64_t limit, const SlotTable &t) {
    const Vector byte = table_of(t.byte), high = table_of(t.high);
    const Vector no_slot = cells_of(with_character(0, 0x80));
    // Each slot's replacement, put in by a blend: one operation where the flip takes two.
    const Vector replacement = xor_of(byte, table_of(t.flip));
    const auto substituted = [&](Vector v) {
        const Vector slot = attribute_slots<Shift>(v, high, no_slot);
        const Vector match = equal_bytes(v, shuffle_bytes(byte, slot));
        return select_bytes(match, shuffle_bytes(replacement, slot), v);
    };
    return for_each_block_before_nul_128(cells, limit, [&](int64_t k, Vector low, Vector high_) {
        store_vector(cells + k, substituted(low));
        store_vector(cells + k + vector_bytes, substituted(high_));
    });
}
#else
// SSSE3, which has no blend: the attributes of two vectors in one, a's in the first byte of each
// cell, b's in the second, by masks and shifts within each cell, so that one lookup serves both
// (eleven operations for two vectors, where each on its own takes six). A 16-bit shift mixes
// the two bytes, so the shifted slots are masked to their low 4 bits.
template <int Shift>
MORV_ALWAYS_INLINE Vector packed_slots(Vector packed, Vector high, Vector low_bits) {
    if constexpr (Shift == 0) return packed;
    if constexpr (Shift > 0) return and_of(shift_cells_right_by<Shift>(packed), low_bits);
    if constexpr (Shift == hashed_slots)
        return xor_of(packed,
                      shuffle_bytes(high, and_of(shift_cells_right_by<4>(packed), low_bits)));
}
template <int Shift>
int64_t substitute_slots(char *cells, int64_t limit, const SlotTable &t) {
    const Vector byte = table_of(t.byte), flip = table_of(t.flip), high = table_of(t.high);
    const Vector low_bits = bytes_of(0x0F), second = cells_of(attribute_bits);
    return for_each_block_before_nul_128(cells, limit, [&](int64_t k, Vector a, Vector b) {
        const Vector packed = or_of(second_to_first(a), and_of(b, second));
        const Vector slot = packed_slots<Shift>(packed, high, low_bits);
        const Vector match = equal_bytes(packed, shuffle_bytes(byte, slot));
        const Vector flips = and_of(match, shuffle_bytes(flip, slot));
        store_vector(cells + k, xor_of(a, first_to_second(flips)));
        store_vector(cells + k + vector_bytes, xor_of(b, and_of(flips, second)));
    });
}
#endif
int64_t substitute_slot_table(char *cells, int64_t limit, const Substitutions &subs, size_t kept) {
    using Form = int64_t (*)(char *, int64_t, const SlotTable &);
    static constexpr Form by_shift[6] = {substitute_slots<hashed_slots>,
                                         substitute_slots<0>,
                                         substitute_slots<1>,
                                         substitute_slots<2>,
                                         substitute_slots<3>,
                                         substitute_slots<4>};
    SlotTable table;
    const int shift = slot_table(subs, kept, &table);
    return by_shift[shift + 1](cells, limit, table);
}
#endif

#if MORV_AVX512
// SSWITCH's AVX-512 walk over the whole cells before the first NUL, `substituted` giving each
// vector of 64 bytes as it is to be stored: two vectors a NUL test, then one, then the last cells,
// fewer than a vector's bytes, in the vector that ends at the last whole cell and so overlaps the
// one before it. A substitution done twice is not the one done once, so that last vector is
// loaded before anything is stored and stored last, made from the bytes as they were. Overlapped,
// not masked: 16 instructions for the tail against 25 for a masked step, 17 cycles against 27 by
// llvm-mca's model of Ice Lake and Sapphire Rapids (an estimate, not a measurement), and a
// byte-masked store was measured slower on an AMD processor. Gives the bytes done: every whole
// cell's, or, at a NUL, the offset of the vectors that hold it; 0 for fewer than 64 bytes, which
// are not worth a table.
template <typename Substituted>
MORV_ALWAYS_INLINE int64_t substitute_wide(char *cells, int64_t limit, Substituted substituted) {
    const int64_t end = limit & ~int64_t{1};
    if (end < 64) return 0;
    const __m512i last = load_512(cells + end - 64);
    int64_t k = 0;
    for (; k + 128 <= end; k += 128) {
        const __m512i a = load_512(cells + k), b = load_512(cells + k + 64);
        if (any_zero(min_bytes(a, b))) return k;  // a NUL
        store_vector(cells + k, substituted(a));
        store_vector(cells + k + 64, substituted(b));
    }
    if (k + 64 <= end) {
        const __m512i a = load_512(cells + k);
        if (any_zero(a)) return k;
        store_vector(cells + k, substituted(a));
        k += 64;
    }
    if (k == end || any_zero(last)) return k;
    store_vector(cells + end - 64, substituted(last));
    return end;
}

// The AVX-512 form's nibble table: each attribute byte looked up where it stands, in its cell,
// with no packing; 16-bit shifts move the attribute's bits within its byte as they do in a packed
// one (a shift of at most 4). A table of 16 slots in each 128-bit lane. One table only: two cost
// twice one's shuffles and compares, where the permutes below cost about what one table does
// (llvm-mca's models of Ice Lake and Sapphire Rapids give one table 7.0 to 9.0 cycles a 128
// bytes, two 13 to 14, the permutes 7.5 to 9.5: estimates, not measurements; an AMD processor
// measured the permutes within a tenth of one table, and the AVX2 form's two tables at twice its
// one).
// The character bytes' slots get their top bit set, for which the shuffles give 0: no flip.
template <Slots How, int Shift>
int64_t substitute_wide_nibbles(char *cells, int64_t limit, const NibbleTable &nt) {
    // The table's 16 slots in each of the four lanes.
    const __m512i byte = table_of_words_512(nt.byte[0], nt.byte[1]),
                  flip = table_of_words_512(nt.flip[0], nt.flip[1]);
    const __m512i low_bits = bytes_512(0x0F);
    const __m512i no_slot = cells_512(with_character(0, 0x80));
    return substitute_wide(cells, limit, [&](__m512i v) {
        const __m512i slot = or_of(nibble_slots<How, Shift>(v, low_bits), no_slot);
        const __mmask64 match = equal_bytes(v, shuffle_bytes(byte, slot));
        return xor_of(v, bytes_where(match, shuffle_bytes(flip, slot)));
    });
}
// The table's kernel by its kind, the shift an immediate.
int64_t substitute_wide_nibble_table(char *cells, int64_t limit, const NibbleTable &table) {
    using Form = int64_t (*)(char *, int64_t, const NibbleTable &);
    static constexpr Form plain[5] = {
        substitute_wide_nibbles<Slots::unshifted, 0>, substitute_wide_nibbles<Slots::shifted, 1>,
        substitute_wide_nibbles<Slots::shifted, 2>, substitute_wide_nibbles<Slots::shifted, 3>,
        substitute_wide_nibbles<Slots::shifted, 4>};
    static constexpr Form mixed[5] = {
        nullptr, substitute_wide_nibbles<Slots::mixed, 1>, substitute_wide_nibbles<Slots::mixed, 2>,
        substitute_wide_nibbles<Slots::mixed, 3>, substitute_wide_nibbles<Slots::mixed, 4>};
    return (table.kind.mixed ? mixed : plain)[table.kind.shift](cells, limit, table);
}

// Where one nibble table does not part the pairs, the AVX-512 form builds every attribute's flip,
// a table of 256 bytes, and looks up 64 bytes at a time in its two halves (VBMI's two-table
// permute, by the low 7 bits), the top bit choosing the half; the flips go into the attribute
// bytes only.
int64_t substitute_table(char *cells, int64_t limit, const Substitutions &subs, size_t kept) {
    uint8_t flips[256] = {};
    for (size_t i = 0; i < kept; ++i)
        flips[static_cast<uint8_t>(subs.pair[i].attribute >> attribute_shift)] =
            static_cast<uint8_t>(subs.pair[i].flip >> attribute_shift);
    const __m512i t0 = wide_table_512(flips), t1 = wide_table_512(flips + 64),
                  t2 = wide_table_512(flips + 128), t3 = wide_table_512(flips + 192);
    const __mmask64 attributes = 0xAAAAAAAAAAAAAAAAull;  // x86 keeps the attribute second
    return substitute_wide(cells, limit, [&](__m512i v) {
        const __m512i flip =
            select_bytes(negative_bytes(v), look_up_128(t2, t3, v), look_up_128(t0, t1, v));
        return xor_of(v, bytes_where(attributes, flip));
    });
}
#endif

// AVX-512: the nibble table where it parts the pairs, else the table of every attribute's flip;
// SSSE3 and AVX2: the table of 16 slots; the compares where the form has no byte shuffle.
int64_t substitute_blocks([[maybe_unused]] char *cells, [[maybe_unused]] int64_t limit,
                          [[maybe_unused]] const Substitutions &subs,
                          [[maybe_unused]] size_t kept) {
#if MORV_SCREEN_BLOCKS
    // Fewer bytes than a block: none of the kernels below steps, so no table is made for them
    // (making one costs more than a small image's whole call).
    if (limit < block_bytes) return 0;
#endif
#if MORV_AVX512
    static_assert(block_bytes == 64);  // what substitute_wide steps at least
    NibbleTable table;
    if (nibble_table(subs, kept, &table)) return substitute_wide_nibble_table(cells, limit, table);
    return substitute_table(cells, limit, subs, kept);
#elif MORV_SSSE3
    return substitute_slot_table(cells, limit, subs, kept);
#elif MORV_SCREEN_BLOCKS
    return substitute_blocks_compared(cells, limit, subs, kept);
#else
    return 0;
#endif
}

// BU, one table lookup a cell, four cells a step through a 64-bit word: written so that no
// compiler vectorises it, since vectors without a byte shuffle can only do the lookups by
// spilling to memory and reloading each byte (several times slower than this loop).
[[maybe_unused]] void single_lines_portable(char *cells, int64_t n) {
    const ByteTable &lookup = single_lookup;
    // The character of the word's cell k is its byte 2k in memory.
    constexpr auto shift = [](int k) {
        return std::endian::native == std::endian::little ? 16 * k : 56 - 16 * k;
    };
    constexpr uint64_t attributes =
        std::endian::native == std::endian::little ? 0xFF00FF00FF00FF00ull : 0x00FF00FF00FF00FFull;
    int64_t i = 0;
    for (; i + 4 <= n; i += 4) {
        char *const p = cells + 2 * i;
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        uint64_t out = word & attributes;
        out |= uint64_t{lookup.byte[(word >> shift(0)) & 0xFF]} << shift(0);
        out |= uint64_t{lookup.byte[(word >> shift(1)) & 0xFF]} << shift(1);
        out |= uint64_t{lookup.byte[(word >> shift(2)) & 0xFF]} << shift(2);
        out |= uint64_t{lookup.byte[(word >> shift(3)) & 0xFF]} << shift(3);
        std::memcpy(p, &out, sizeof out);
    }
    for (; i < n; ++i) {
        char *const p = cells + 2 * i;
        p[0] = static_cast<char>(lookup.byte[static_cast<uint8_t>(p[0])]);
    }
}

#if MORV_SCREEN_BLOCKS
// The bytes of v from `first` to first + count - 1: 0xFF in those, 0 elsewhere.
MORV_ALWAYS_INLINE Vector bytes_within(Vector v, Vector first, Vector count_less_one) {
    return equal_bytes(sub_saturated(sub_bytes(v, first), count_less_one), zero_vector());
}

// The character bytes of two vectors of cells in one: a's in the first byte of each cell, b's in
// the second. Deltas of those characters, in the same places, added back into them; the
// attribute bytes are left as they are. Masks and shifts within each cell, no shuffle.
MORV_ALWAYS_INLINE Vector paired_characters(Vector a, Vector b) {
    return or_of(and_of(a, cells_of(character_bits)), first_to_second(b));
}
MORV_ALWAYS_INLINE void add_to_characters(char *p, Vector a, Vector b, Vector delta) {
    store_vector(p, add_bytes(a, and_of(delta, cells_of(character_bits))));
    store_vector(p + vector_bytes, add_bytes(b, second_to_first(delta)));
}
#endif

// The first code BU changes, and the conversion as an addition to each code (mod 256).
constexpr uint8_t first_single_change = 0xB5;
constexpr uint8_t single_delta_of(unsigned code) {
    return static_cast<uint8_t>(single_lookup.byte[code & 0xFF] - code);
}

#if MORV_SCREEN_BLOCKS && !MORV_SSSE3
// BU with SSE2 alone, which has no byte shuffle: a lookup of 16 codes costs more in vector
// compares than the scalar loop, and the scalar loop is held to about a cell a cycle by its
// three memory operations (a load, a table load, a store). So 16 cells at a time are tested in
// vectors for a code that changes at all; a group with none is left unwritten, one with some
// has the commonest doubles (═ and its neighbours ╩ ╦ ╠ ╬, all 9 above their single lines, and ║)
// converted in the vectors, and only its other changes looked up cell by cell.
constexpr uint8_t last_single_change = 0xD8;
static_assert(single_lookup.byte[first_single_change - 1] == first_single_change - 1 &&
              single_lookup.byte[last_single_change + 1] == last_single_change + 1);
// The codes between the two runs of changing ones, 0xBF to 0xC5, are single lines.
constexpr uint8_t second_single_changes = 0xC6;
static_assert([] {
    for (unsigned c = 0; c < 256; ++c) {
        const bool in_runs = (c >= first_single_change && c < 0xBF) ||
                             (c >= second_single_changes && c <= last_single_change);
        if ((single_lookup.byte[c] != c) != in_runs) return false;
    }
    return true;
}());
constexpr uint8_t nine_above = 0xCA;  // ╩ ╦ ╠ ═ ╬: 0xCA to 0xCE
constexpr uint8_t double_bar = 0xBA;  // ║
static_assert(single_delta_of(nine_above) == 0xF7 && single_delta_of(nine_above + 4) == 0xF7 &&
              single_delta_of(double_bar) == 0xF9);

MORV_ALWAYS_INLINE int lowest_changed_cell(uint32_t mask) {
#if defined(_MSC_VER) && !defined(__clang__)
    unsigned long at;
    _BitScanForward(&at, mask);
    return static_cast<int>(at);
#else
    return __builtin_ctz(mask);
#endif
}

void single_lines(char *cells, int64_t n) {
    const ByteTable &lookup = single_lookup;
    // The changing codes, 0xB5 to 0xBE and 0xC6 to 0xD8: each run as its first and count less one.
    const Vector first = bytes_of(first_single_change), first_count = bytes_of(0xBE - 0xB5);
    const Vector second = bytes_of(second_single_changes),
                 second_count = bytes_of(last_single_change - second_single_changes);
    const Vector nines = bytes_of(nine_above), nines_count = bytes_of(4);
    const Vector bar = bytes_of(double_bar);
    const Vector minus_nine = bytes_of(single_delta_of(nine_above)),
                 minus_seven = bytes_of(single_delta_of(double_bar));
    const int64_t bytes = 2 * n;
    int64_t k = 0;
    for (; k + 2 * vector_bytes <= bytes; k += 2 * vector_bytes) {
        char *const p = cells + k;
        const Vector a = load_vector(p), b = load_vector(p + vector_bytes);
        const Vector c = paired_characters(a, b);
        uint32_t changes = top_bits(
            or_of(bytes_within(c, first, first_count), bytes_within(c, second, second_count)));
        if (changes == 0) continue;
        const Vector nine = bytes_within(c, nines, nines_count);
        const Vector seven = equal_bytes(c, bar);
        add_to_characters(p, a, b, or_of(and_of(nine, minus_nine), and_of(seven, minus_seven)));
        // Bit 2j stands for cell j of a, bit 2j + 1 for cell j of b: a byte's offset from p
        // is its bit's number, and a vector more for b.
        for (changes &= ~top_bits(or_of(nine, seven)); changes != 0; changes &= changes - 1) {
            const int bit = lowest_changed_cell(changes);
            char *const cell = p + bit + (bit & 1) * (vector_bytes - 1);
            *cell = static_cast<char>(lookup.byte[static_cast<uint8_t>(*cell)]);
        }
    }
    single_lines_portable(cells + k, n - k / 2);
}
#endif

#if MORV_SSSE3 && !MORV_AVX512
// The conversion of BU as deltas in three tables of 16 by each code's distance from 0xB4 (a
// single line, which every smaller code shares by a saturating subtraction): the codes 0xB4 to
// 0xC3 in the first, 0xC4 to 0xD3, 0xD4 to 0xE3 (the last that changes is 0xD8). Each distance
// is moved up by 0x50, 0x60 and 0x70 for the three tables, saturating: the byte shuffle gives 0
// for an index of 0x80 or more, so the first table answers for the three blocks of codes, the
// second for two and the third for one, and the codes from 0xE4 on for none. The tables hold
// what their xor must be: the third block's deltas, the second's xor the third's, the first's
// xor the second's. Nine operations for a vector of codes.
struct SingleTables {
    uint8_t all[16], first_two[16], first[16];
};
constexpr uint8_t single_base = first_single_change - 1;
static_assert(single_delta_of(single_base) == 0);
constexpr SingleTables single_tables = [] {
    const auto delta = [](unsigned block, unsigned slot) {
        return single_delta_of(single_base + 16 * block + slot);
    };
    SingleTables t{};
    for (unsigned slot = 0; slot < 16; ++slot) {
        t.all[slot] = delta(2, slot);
        t.first_two[slot] = static_cast<uint8_t>(delta(1, slot) ^ delta(2, slot));
        t.first[slot] = static_cast<uint8_t>(delta(0, slot) ^ delta(1, slot));
    }
    return t;
}();
static_assert([] {
    for (unsigned c = single_base + 48; c < 256; ++c)
        if (single_delta_of(c) != 0) return false;
    return true;
}());

struct SingleVectors {
    Vector all, first_two, first, base, up, block;
};
MORV_ALWAYS_INLINE Vector single_delta(const SingleVectors &t, Vector codes) {
    const Vector all = add_saturated(sub_saturated(codes, t.base), t.up);
    const Vector first_two = add_saturated(all, t.block);
    const Vector first = add_saturated(first_two, t.block);
    return xor_of(xor_of(shuffle_bytes(t.all, all), shuffle_bytes(t.first_two, first_two)),
                  shuffle_bytes(t.first, first));
}

// BU two vectors a step, their character bytes paired into one so that the lookups run once for
// a vector's worth of cells. The conversion of a converted cell changes nothing, so the last
// step may overlap the one before it: it ends at the image's end, within its bytes. An image of
// fewer bytes than two vectors is done one vector a step, its attribute bytes' deltas masked
// away, the same way; one of fewer bytes than a vector cell by cell.
void single_lines_shuffled(char *cells, int64_t n) {
    const SingleVectors t = {table_of(single_tables.all),
                             table_of(single_tables.first_two),
                             table_of(single_tables.first),
                             bytes_of(single_base),
                             bytes_of(0x50),
                             bytes_of(0x10)};
    const int64_t bytes = 2 * n;
    const auto pair = [&t](char *p) {
        const Vector a = load_vector(p), b = load_vector(p + vector_bytes);
        add_to_characters(p, a, b, single_delta(t, paired_characters(a, b)));
    };
    if (bytes >= 2 * vector_bytes) {
        int64_t k = 0;
        for (; k + 2 * vector_bytes <= bytes; k += 2 * vector_bytes) pair(cells + k);
        if (k < bytes) pair(cells + bytes - 2 * vector_bytes);
    } else if (bytes >= vector_bytes) {
        const Vector characters = cells_of(character_bits);
        const auto one = [&](char *p) {
            const Vector v = load_vector(p);
            store_vector(p, add_bytes(v, and_of(single_delta(t, v), characters)));
        };
        one(cells);
        one(cells + bytes - vector_bytes);
    } else {
        single_lines_portable(cells, n);
    }
}
#endif

#if MORV_AVX512
// The AVX-512 form looks up 64 bytes at a time in the upper half of the table (VBMI's two-table
// permute, by the low 7 bits), where the box-drawing characters are, and merges the looked-up
// bytes into the character bytes whose top bit is set. The tail is the image's last 64 bytes,
// overlapping the steps before: loaded before the loop's stores reach them and stored last, so
// that the bytes the two share get the same conversion from the same original bytes. An image
// of fewer than 64 bytes is one step loaded and stored masked, no byte past its end touched.
// Overlapped, not masked, wherever the image holds a vector: 10 instructions for the tail against
// 16 for a masked step, 17 cycles against 25 by llvm-mca's model of Ice Lake and Sapphire Rapids
// (an estimate, not a measurement), and a byte-masked store was measured slower than a merge and
// a whole store on an AMD processor; the loop's stores are whole for that reason too.
void single_lines(char *cells, int64_t n) {
    const __m512i upper = wide_table_512(single_lookup.byte + 128),
                  top = wide_table_512(single_lookup.byte + 192);
    const __mmask64 characters = 0x5555555555555555ull;  // x86 keeps the character first
    const auto converted = [&](__m512i v) {
        return select_bytes(negative_bytes(v) & characters, look_up_128(upper, top, v), v);
    };
    const int64_t bytes = 2 * n;
    if (bytes < 64) {
        const __mmask64 within = first_bytes(bytes);
        const __m512i v = load_where(cells, within);
        store_where(cells, negative_bytes(v) & characters & within, look_up_128(upper, top, v));
        return;
    }
    const __m512i last = load_512(cells + bytes - 64);
    int64_t k = 0;
    for (; k + 64 <= bytes; k += 64) store_vector(cells + k, converted(load_512(cells + k)));
    if (k < bytes) store_vector(cells + bytes - 64, converted(last));
}
#elif MORV_SSSE3
void single_lines(char *cells, int64_t n) { single_lines_shuffled(cells, n); }
#elif !MORV_SCREEN_BLOCKS
void single_lines(char *cells, int64_t n) { single_lines_portable(cells, n); }
#endif

// ZSCRTEXT.
void put_characters(char *__restrict cells, const char *__restrict text, int64_t n) {
    for_each_cell(cells, text, n, [](char *target, const char *source, int64_t i) {
        store_cell(target + 2 * i,
                   with_character(load_cell(target + 2 * i), static_cast<uint8_t>(source[i])));
    });
}

// BS.
void set_characters(char *cells, int64_t n, uint8_t character) {
    for_each_cell(n, [cells, character](int64_t i) {
        store_cell(cells + 2 * i, with_character(load_cell(cells + 2 * i), character));
    });
}

// CA.
void put_coloured(char *__restrict cells, const char *__restrict text, int64_t n,
                  uint8_t text_attribute, uint8_t graphics_attribute) {
    for_each_cell(cells, text, n, [=](char *target, const char *source, int64_t i) {
        const auto character = static_cast<uint8_t>(source[i]);
        const uint8_t attribute = character >= 128 ? graphics_attribute : text_attribute;
        store_cell(target + 2 * i, make_cell(character, attribute));
    });
}

// A graphics character is a negative byte: its compare mask picks the graphics attribute, and
// the characters and attributes interleave into cells.
int64_t put_coloured_blocks([[maybe_unused]] char *__restrict cells,
                            [[maybe_unused]] const char *__restrict text,
                            [[maybe_unused]] int64_t limit, [[maybe_unused]] uint8_t text_attribute,
                            [[maybe_unused]] uint8_t graphics_attribute) {
#if MORV_AVX2
    // 16 characters at a time sign-extended into cells, 0xFF in the attribute byte of a graphics
    // one: masked to the two attributes' difference and xor-ed with the text attribute. No
    // shuffle across the vector's lanes, as pairing the bytes of 256-bit vectors takes.
    const auto flip = static_cast<uint8_t>(text_attribute ^ graphics_attribute);
    const Vector keep = cells_of(make_cell(0xFF, flip));
    const Vector text_cells = cells_of(make_cell(0, text_attribute));
    return for_each_block_before_nul_overlapped(text, limit, [=](int64_t k, Vector, Vector) {
        for (int64_t q = k; q < k + block_bytes; q += 16)
            store_vector(cells + 2 * q,
                         xor_of(and_of(signed_cells_256(text + q), keep), text_cells));
    });
#elif MORV_SCREEN_BLOCKS
    const Vector text_attributes = bytes_of(text_attribute);
    const Vector flip = bytes_of(static_cast<uint8_t>(text_attribute ^ graphics_attribute));
    const auto put = [=](char *target, Vector characters) {
        const Vector attributes = xor_of(text_attributes, and_of(negative_bytes(characters), flip));
        store_vector(target, pairs_low(characters, attributes));
        store_vector(target + vector_bytes, pairs_high(characters, attributes));
    };
    return for_each_block_before_nul_overlapped(text, limit,
                                                [=](int64_t k, Vector low, Vector high) {
                                                    put(cells + 2 * k, low);
                                                    put(cells + 2 * (k + vector_bytes), high);
                                                });
#else
    return 0;
#endif
}

// QURSG.
void colour_graphics(char *cells, int64_t n, uint8_t attribute) {
    for_each_cell(n, [=](int64_t i) {
        const uint16_t cell = load_cell(cells + 2 * i);
        store_cell(cells + 2 * i, is_graphics_cell(cell) ? with_attribute(cell, attribute) : cell);
    });
}

#if MORV_SCREEN_BLOCKS
// A graphics character has its top bit set: moved up by 8 bits it is the top bit of its cell's
// attribute byte, which picks the attribute where a blend can (AVX2) and otherwise masks it in
// as a negative byte's compare mask moved up so. Colouring cells coloured before changes nothing.
template <typename V>
MORV_ALWAYS_INLINE V coloured_cells(V v, V coloured) {
#if MORV_AVX2
    return select_bytes(first_to_second(v), coloured, v);
#else
    return xor_of(v, and_of(xor_of(v, coloured), first_to_second(negative_bytes(v))));
#endif
}

// The vector of index i, the last one ending at `end`. Not std::min: a template whose copy, where
// it is not inlined, could be this form's for another form's caller.
MORV_ALWAYS_INLINE int64_t vector_at(int64_t i, int64_t end) {
    return 16 * i < end - 16 ? 16 * i : end - 16;
}
// The bytes from the blocks' end to `end`, fewer than a block but 16 or more: 16-byte vectors, the
// last ending at `end` over the one before it, all loaded before any is stored, so that the last
// colours from the bytes as they were and its NUL test sees them so (QURSG reads the bytes it
// writes, and an attribute of 0 writes NULs). None overlaps the blocks, whose stores a load
// across would wait for. At a vector that holds a NUL, the bytes the ones before it stored.
[[maybe_unused]] int64_t colour_graphics_last(char *cells, int64_t end, uint8_t attribute) {
    const __m128i coloured = cells_128(with_attribute(0, attribute));
    constexpr int64_t most = block_bytes / 16;
    __m128i v[most];
    int64_t count = 0;
    for (; count < most && 16 * count < end; ++count)
        v[count] = load_128(cells + vector_at(count, end));
    for (int64_t i = 0; i < count; ++i) {
        if (any_zero(v[i])) return 16 * i;
        store_vector(cells + vector_at(i, end), coloured_cells(v[i], coloured));
    }
    return end;
}
#endif

// Blocks up to the whole cells' end, then 16-byte vectors where 16 bytes or more are left.
[[maybe_unused]] int64_t colour_graphics_vectors([[maybe_unused]] char *cells,
                                                 [[maybe_unused]] int64_t limit,
                                                 [[maybe_unused]] uint8_t attribute) {
#if MORV_SCREEN_BLOCKS
    const int64_t end = limit & ~int64_t{1};
    const Vector coloured = cells_of(with_attribute(0, attribute));
    const int64_t k =
        for_each_block_before_nul(cells, end, [=](int64_t at, Vector low, Vector high) {
            store_vector(cells + at, coloured_cells(low, coloured));
            store_vector(cells + at + vector_bytes, coloured_cells(high, coloured));
        });
    // Stopped at a NUL, or at 7 cells or fewer from the end.
    if (k + block_bytes <= end || end - k < 16) return k;
    return k + colour_graphics_last(cells + k, end - k, attribute);
#else
    return 0;
#endif
}

#if MORV_AVX512
// The bytes before the first NUL of the 128 in a and b, as a mask for each, and their count.
struct BeforeNul {
    __mmask64 a, b;
    int64_t bytes;
};
MORV_ALWAYS_INLINE BeforeNul before_nul(__m512i a, __m512i b) {
    const __mmask64 in_a = zero_bytes(a), in_b = zero_bytes(b);
    if (in_a != 0) return {(in_a - 1) & ~in_a, 0, lowest_set(in_a)};
    return {~__mmask64{0}, (in_b - 1) & ~in_b, 64 + lowest_set(in_b)};
}

// The AVX-512 form 128 bytes a NUL test: each 64-byte vector takes the attribute, merged into
// the attribute bytes whose cell's character has its top bit set, and is stored whole (a store
// masked by bytes costs more here than the merge). The last block is the one that holds the
// NUL, or else the image's last 128 bytes, overlapping the blocks before: loaded before the
// loop's stores reach them, stored last and whole, only its whole cells before the NUL coloured,
// so that the bytes it shares with the blocks before get what those gave them and the rest keep
// their own. An image of fewer than 128 bytes is loaded and stored masked, the bytes past its
// end read as NULs and never touched. Overlapped, not masked, wherever the image holds a block:
// 25 instructions for the tail against 34 to 48 for masked steps, 23 cycles against 36 by
// llvm-mca's model of Ice Lake and Sapphire Rapids (an estimate, not a measurement), and a
// byte-masked store was measured slower on an AMD processor.
int64_t colour_graphics_blocks(char *cells, int64_t limit, uint8_t attribute) {
    const __m512i coloured = bytes_512(attribute);
    const __mmask64 characters = 0x5555555555555555ull;  // x86 keeps the character first
    // The attribute bytes to colour: those of the graphics among the cells wholly `before`.
    const auto graphics = [&](__m512i v, __mmask64 before) {
        return (negative_bytes(v) & characters & before >> 1) << 1;
    };
    const auto colour = [&](__m512i v, __mmask64 before) {
        return select_bytes(graphics(v, before), coloured, v);
    };
    const int64_t end = limit & ~int64_t{1};  // the bytes of whole cells
    if (end < 128) {
        const __m512i a = load_where(cells, first_bytes(end));
        const __m512i b = end > 64 ? load_where(cells + 64, first_bytes(end - 64)) : bytes_512(0);
        const BeforeNul before = before_nul(a, b);
        store_where(cells, graphics(a, before.a), coloured);
        if (end > 64) store_where(cells + 64, graphics(b, before.b), coloured);
        return before.bytes & ~int64_t{1};
    }
    const auto whole = [&](char *p, __m512i a, __m512i b) {
        store_vector(p, colour(a, ~__mmask64{0}));
        store_vector(p + 64, colour(b, ~__mmask64{0}));
    };
    // The block at p that holds the NUL: the bytes of its whole cells before it.
    const auto up_to_nul = [&](char *p, __m512i a, __m512i b) {
        const BeforeNul before = before_nul(a, b);
        store_vector(p, colour(a, before.a));
        store_vector(p + 64, colour(b, before.b));
        return before.bytes & ~int64_t{1};
    };
    const __m512i last_a = load_512(cells + end - 128), last_b = load_512(cells + end - 64);
    int64_t k = 0;
    for (; k + 128 <= end; k += 128) {
        const __m512i a = load_512(cells + k), b = load_512(cells + k + 64);
        if (any_zero(min_bytes(a, b))) return k + up_to_nul(cells + k, a, b);
        whole(cells + k, a, b);
    }
    if (k == end) return end;
    if (any_zero(min_bytes(last_a, last_b)))
        return end - 128 + up_to_nul(cells + end - 128, last_a, last_b);
    whole(cells + end - 128, last_a, last_b);
    return end;
}
#else
int64_t colour_graphics_blocks(char *cells, int64_t limit, uint8_t attribute) {
    return colour_graphics_vectors(cells, limit, attribute);
}
#endif

// ZSCRSAY.
void say(char *__restrict cells, const char *__restrict text, int64_t n, uint8_t text_attribute) {
    for_each_cell(cells, text, n, [=](char *target, const char *source, int64_t i) {
        const auto character = static_cast<uint8_t>(source[i]);
        const uint16_t cell = load_cell(target + 2 * i);
        store_cell(target + 2 * i, character >= 128 ? with_character(cell, character)
                                                    : make_cell(character, text_attribute));
    });
}

// Each cell is built as a text cell, then takes back its old attribute byte where its character
// is graphics (a negative byte).
int64_t say_blocks([[maybe_unused]] char *__restrict cells,
                   [[maybe_unused]] const char *__restrict text, [[maybe_unused]] int64_t limit,
                   [[maybe_unused]] uint8_t text_attribute) {
#if MORV_AVX2
    // 16 characters at a time sign-extended into cells, 0xFF in the attribute byte of a graphics
    // one, which picks the old attribute; the other cells take the text attribute. No shuffle
    // across the vector's lanes, as pairing the bytes of 256-bit vectors takes.
    const Vector attributes = cells_of(make_cell(0, text_attribute));
    const Vector second = cells_of(attribute_bits);
    return for_each_block_before_nul_overlapped(text, limit, [=](int64_t k, Vector, Vector) {
        for (int64_t q = k; q < k + block_bytes; q += 16) {
            char *const target = cells + 2 * q;
            const Vector said = signed_cells_256(text + q);
            store_vector(target, select_bytes(and_of(said, second), load_vector(target),
                                              or_of(said, attributes)));
        }
    });
#elif MORV_SCREEN_BLOCKS
    const Vector zero = zero_vector();
    const Vector text_attributes = bytes_of(text_attribute);
    const auto merge = [](char *target, Vector cells_said, Vector kept) {
        const Vector old = load_vector(target);
        store_vector(target, xor_of(cells_said, and_of(xor_of(cells_said, old), kept)));
    };
    const auto put = [=](char *target, Vector characters) {
        const Vector graphics = negative_bytes(characters);
        merge(target, pairs_low(characters, text_attributes), pairs_low(zero, graphics));
        merge(target + vector_bytes, pairs_high(characters, text_attributes),
              pairs_high(zero, graphics));
    };
    return for_each_block_before_nul_overlapped(text, limit,
                                                [=](int64_t k, Vector low, Vector high) {
                                                    put(cells + 2 * k, low);
                                                    put(cells + 2 * (k + vector_bytes), high);
                                                });
#else
    return 0;
#endif
}

// ZEXTRACTS.
void take_characters(char *__restrict text, const char *__restrict cells, int64_t n) {
    for_each_cell(
        n, [=](int64_t i) { text[i] = static_cast<char>(character_of(load_cell(cells + 2 * i))); });
}

constexpr Kernels forms = {set_attributes,
                           substitute,
                           substitute_blocks,
                           single_lines,
                           put_characters,
                           set_characters,
                           put_coloured,
                           put_coloured_blocks,
                           colour_graphics,
                           colour_graphics_blocks,
                           say,
                           say_blocks,
                           take_characters};

}  // namespace

extern const Kernels *const kernel_table;
const Kernels *const kernel_table = &forms;

}  // namespace MORV_FORM
}  // namespace morv::screen

#include "core/form_end.h"

#else
// A form the compiler cannot make: no table.
namespace morv::screen {
inline namespace MORV_FORM {
extern const Kernels *const kernel_table;
const Kernels *const kernel_table = nullptr;
}  // namespace MORV_FORM
}  // namespace morv::screen
#endif
