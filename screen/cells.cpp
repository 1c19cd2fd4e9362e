// Cell rewrites in screen images: BT sets every attribute byte, SSWITCH substitutes attributes by
// a table of pairs, BU turns double and mixed lines into single ones, ZSCRTEXT writes a text into
// the character bytes. Each walks the image as a run of cells from its first byte.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include <morv/host.h>
#include <morv/routines.h>

#include "host/text.h"

namespace morv::screen {
namespace {

using morv::Text;

// Each box-drawing character with a double stroke and the single-line character with the same
// arms (up, right, down, left).
struct Counterpart {
    uint8_t from, to;
};
constexpr std::array<Counterpart, 29> single_counterparts = {{
    {0xB5, 0xB4},  // ╡ -> ┤
    {0xB6, 0xB4},  // ╢ -> ┤
    {0xB7, 0xBF},  // ╖ -> ┐
    {0xB8, 0xBF},  // ╕ -> ┐
    {0xB9, 0xB4},  // ╣ -> ┤
    {0xBA, 0xB3},  // ║ -> │
    {0xBB, 0xBF},  // ╗ -> ┐
    {0xBC, 0xD9},  // ╝ -> ┘
    {0xBD, 0xD9},  // ╜ -> ┘
    {0xBE, 0xD9},  // ╛ -> ┘
    {0xC6, 0xC3},  // ╞ -> ├
    {0xC7, 0xC3},  // ╟ -> ├
    {0xC8, 0xC0},  // ╚ -> └
    {0xC9, 0xDA},  // ╔ -> ┌
    {0xCA, 0xC1},  // ╩ -> ┴
    {0xCB, 0xC2},  // ╦ -> ┬
    {0xCC, 0xC3},  // ╠ -> ├
    {0xCD, 0xC4},  // ═ -> ─
    {0xCE, 0xC5},  // ╬ -> ┼
    {0xCF, 0xC1},  // ╧ -> ┴
    {0xD0, 0xC1},  // ╨ -> ┴
    {0xD1, 0xC2},  // ╤ -> ┬
    {0xD2, 0xC2},  // ╥ -> ┬
    {0xD3, 0xC0},  // ╙ -> └
    {0xD4, 0xC0},  // ╘ -> └
    {0xD5, 0xDA},  // ╒ -> ┌
    {0xD6, 0xDA},  // ╓ -> ┌
    {0xD7, 0xC5},  // ╫ -> ┼
    {0xD8, 0xC5},  // ╪ -> ┼
}};

// The box-drawing characters with single strokes only: │ ┤ ┐ └ ┴ ┬ ├ ─ ┼ ┘ ┌.
constexpr std::array<uint8_t, 11> single_line = {0xB3, 0xB4, 0xBF, 0xC0, 0xC1, 0xC2,
                                                 0xC3, 0xC4, 0xC5, 0xD9, 0xDA};
constexpr uint8_t first_box = 0xB3, last_box = 0xDA;

constexpr bool is_single_line(unsigned c) {
    return std::find(single_line.begin(), single_line.end(), c) != single_line.end();
}

// Every byte's replacement under BU: its single-line counterpart, or the byte itself.
constexpr std::array<uint8_t, 256> single_lookup = [] {
    std::array<uint8_t, 256> lookup{};
    for (size_t c = 0; c < lookup.size(); ++c) lookup[c] = static_cast<uint8_t>(c);
    for (const Counterpart &row : single_counterparts) lookup[row.from] = row.to;
    return lookup;
}();

// The rows are in code order, turn double strokes into single-line characters, and together with
// the single-line characters cover the box-drawing range exactly.
static_assert([] {
    for (size_t i = 1; i < single_counterparts.size(); ++i)
        if (single_counterparts[i - 1].from >= single_counterparts[i].from) return false;
    for (const Counterpart &row : single_counterparts)
        if (is_single_line(row.from) || !is_single_line(row.to)) return false;
    for (unsigned c = 0; c < 256; ++c) {
        const bool box = c >= first_box && c <= last_box;
        if (box != (is_single_line(c) || single_lookup[c] != c)) return false;
    }
    return true;
}());

// Whether a from value of SSWITCH names an attribute byte: a from value equal to the byte's
// number, or, for a blinking attribute 0x80 to 0xFF, equal to that number read as a signed byte
// (0x8F is named by 143 and by -113). For 0x00 to 0x7F both readings agree: plain equality.
constexpr bool names(int16_t from, uint8_t attribute) {
    return from == attribute || from == static_cast<int8_t>(attribute);
}
static_assert(names(143, 0x8F) && names(-113, 0x8F) && !names(399, 0x8F) && !names(261, 0x05));

constexpr int substitution_pairs = 6;

}  // namespace
}  // namespace morv::screen

using morv::Text;
using namespace morv::screen;

extern "C" void morv_bt(void) {
    const Text image = Text::argument(1);
    const auto attribute = static_cast<char>(morv_param_int(2));  // its low 8 bits
    const int64_t count = morv_param_int(3);

    // The attribute bytes at odd offsets up to and including count, held inside the image (a
    // missing image has no bytes).
    const int64_t end = std::min(count + 1, image.size());
    for (int64_t k = 1; k < end; k += 2) image.data()[k] = attribute;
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

    // Every attribute value's replacement, from the first pair whose from value names it. Each
    // byte is looked up once by the value it had, so pairs never chain.
    std::array<char, 256> replacement{};
    for (size_t value = 0; value < replacement.size(); ++value) {
        replacement[value] = static_cast<char>(value);
        for (size_t i = 0; i < from.size(); ++i)
            if (names(from[i], static_cast<uint8_t>(value))) {
                replacement[value] = static_cast<char>(to[i]);  // its low 8 bits
                break;
            }
    }

    // Only the bytes before the image's first NUL are looked at.
    const int64_t length = image.text_length();
    for (int64_t k = 1; k < length; k += 2)
        image.data()[k] = replacement[static_cast<uint8_t>(image.data()[k])];
    morv_return_nil();
}

extern "C" void morv_bu(void) {
    const Text image = Text::argument(1);
    const int64_t count = morv_param_int(2);

    // The character bytes at even offsets below count, held inside the image.
    const int64_t end = std::min(count, image.size());
    for (int64_t k = 0; k < end; k += 2)
        image.data()[k] = static_cast<char>(single_lookup[static_cast<uint8_t>(image.data()[k])]);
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
    for (int64_t i = 0; i < end; ++i) image.data()[2 * i] = text.data()[i];
    morv_return_nil();
}
