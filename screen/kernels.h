// kernels.h: the screen routines' kernels, the loops over whole cells that take their time, as
// one table for each form (core/forms.h). The routines decide the bounds and call through the
// table of the current form; kernels.inl holds the kernels, compiled once for each form
// (kernels_baseline.cpp, kernels_ssse3.cpp, kernels_avx2.cpp, kernels_avx512.cpp), and
// kernels.cpp the choice among them. Nothing here is compiled for a form: it is included outside
// their regions.
#ifndef MORV_SCREEN_KERNELS_H
#define MORV_SCREEN_KERNELS_H

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/forms.h"
#include "screen/box_strokes.h"

namespace morv::screen {

// A byte for every byte. A plain array, so that the kernels index it with no function of a
// template that a form's unit could emit for its own instruction set.
struct ByteTable {
    uint8_t byte[256];
    constexpr uint8_t operator[](size_t c) const { return byte[c]; }
};

// Every byte's replacement under BU: for a box-drawing character with a double stroke, the
// single-line character with the same arms (up, right, down, left); any other byte itself.
inline constexpr ByteTable single_lookup = [] {
    const auto single = [](Strokes s) {
        const auto one = [](uint8_t stroke) { return static_cast<uint8_t>(stroke != 0); };
        return Strokes{one(s.up), one(s.right), one(s.down), one(s.left)};
    };
    ByteTable lookup{};
    for (size_t c = 0; c < 256; ++c) {
        lookup.byte[c] = static_cast<uint8_t>(c);
        if (!is_box_code(static_cast<unsigned>(c))) continue;
        const int16_t wanted = arm_code(single(strokes_of(static_cast<unsigned>(c))));
        for (unsigned to = first_box_code; to <= last_box_code; ++to)
            if (arm_code(strokes_of(to)) == wanted) lookup.byte[c] = static_cast<uint8_t>(to);
    }
    return lookup;
}();

// Each character with a double stroke has its single-line counterpart; the others stay.
static_assert([] {
    for (unsigned c = first_box_code; c <= last_box_code; ++c) {
        const Strokes s = strokes_of(c), to = strokes_of(single_lookup[c]);
        const bool has_double = s.up == 2 || s.right == 2 || s.down == 2 || s.left == 2;
        if (has_double == (single_lookup[c] == c)) return false;
        if (to.up > 1 || to.right > 1 || to.down > 1 || to.left > 1) return false;
    }
    return true;
}());

// SSWITCH's substitutions in cell form: the attribute each matches, and what turns that attribute
// into its replacement when xor-ed in. Their attributes differ, none is 0, and at most
// `substitution_pairs` are kept, in the order of the pairs.
constexpr size_t substitution_pairs = 6;
struct Substitution {
    uint16_t attribute;
    uint16_t flip;
};
struct Substitutions {
    Substitution pair[substitution_pairs];
};

// The kernels of one form. A kernel named *_blocks works on the bytes before its source's
// first NUL, in blocks of 32 bytes up to `limit`, and gives the bytes (or, for a text, the
// characters) done, all before the NUL: a multiple of 32, or `limit` where a last block ends
// there over bytes done before (CA, ZSCRSAY), 0 where the form takes no blocks. QURSG's gives
// any even count: the bytes of its whole cells done.
struct Kernels {
    // BT: the attribute into n whole cells.
    void (*set_attributes)(char *cells, int64_t n, uint8_t attribute);
    // SSWITCH: the first `kept` substitutions over n whole cells, and over blocks; the AVX-512
    // form's blocks end at the last whole cell where no NUL comes first, so give an even count.
    void (*substitute)(char *cells, int64_t n, const Substitutions &subs, size_t kept);
    int64_t (*substitute_blocks)(char *cells, int64_t limit, const Substitutions &subs,
                                 size_t kept);
    // BU: the character bytes of n whole cells turned into single lines.
    void (*single_lines)(char *cells, int64_t n);
    // ZSCRTEXT: the text into the character bytes of n whole cells; BS: one character into them.
    void (*put_characters)(char *cells, const char *text, int64_t n);
    void (*set_characters)(char *cells, int64_t n, uint8_t character);
    // CA: n characters of the text into n whole cells, each with the attribute of its kind.
    void (*put_coloured)(char *cells, const char *text, int64_t n, uint8_t text_attribute,
                         uint8_t graphics_attribute);
    int64_t (*put_coloured_blocks)(char *cells, const char *text, int64_t limit,
                                   uint8_t text_attribute, uint8_t graphics_attribute);
    // QURSG: the attribute into those of n whole cells that hold a graphics character.
    void (*colour_graphics)(char *cells, int64_t n, uint8_t attribute);
    int64_t (*colour_graphics_blocks)(char *cells, int64_t limit, uint8_t attribute);
    // ZSCRSAY: n characters of the text into n whole cells; a text character takes the
    // attribute, a graphics one keeps the cell's.
    void (*say)(char *cells, const char *text, int64_t n, uint8_t text_attribute);
    int64_t (*say_blocks)(char *cells, const char *text, int64_t limit, uint8_t text_attribute);
    // ZEXTRACTS: the characters of n whole cells into the text.
    void (*take_characters)(char *text, const char *cells, int64_t n);
};

// The forms the screen kernels have: every form of the list, each a unit of its own
// (kernels_FORM.cpp).
inline constexpr FormSet kernel_forms = all_forms;

// The table of a form, null where the build has no such form (the baseline it always has).
const Kernels *form_kernels(Form form);

// The table of the current form.
const Kernels &kernels();

}  // namespace morv::screen

#endif
