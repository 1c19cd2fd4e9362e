// The screen routines as they were first written, kept as the reference that the fast paths are
// checked against byte for byte: every bound tested at every byte, one cell after another.
// Each routine reads its arguments through host.h like the library's own, under the name of its
// xBase routine in lower case. Its tables (the stroke sets, BU's counterparts, the line styles)
// are its own copies, written out apart from the library's, so that a wrong entry in either shows
// as a difference.
#include "testing/screen_reference.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include <morv/host.h>

#include "routines/text.h"

namespace morv::screen_reference::strokes {

// Where the neighbour lies, as graph_type takes it; any other value means to the left.
constexpr int16_t neighbour_above = 1;
constexpr int16_t neighbour_right = 2;
constexpr int16_t neighbour_below = 3;
constexpr int16_t neighbour_left = 4;
constexpr char no_stroke = '0';
constexpr char single_stroke = '1';
constexpr char double_stroke = '2';

// Eight stroke sets, two for each side a neighbour can lie on: the characters whose stroke toward
// the cell is single, and those whose stroke toward it is double. A neighbour above reaches the
// cell with its down stroke, one to the right with its left stroke, one below with its up stroke,
// one to the left with its right stroke.
constexpr size_t stroke_set_size = 13;

struct StrokeSet {
    int16_t direction;  // where the neighbour lies
    char digit;         // the stroke every character of the set sends toward the cell
    std::array<uint8_t, stroke_set_size> codes;
};

// In the order the classifier tries them: for each direction its single set, then its double set.
inline constexpr std::array<StrokeSet, 8> stroke_sets = {{
    {neighbour_above,
     single_stroke,
     {0xB3, 0xB4, 0xB5, 0xB8, 0xBF, 0xC2, 0xC3, 0xC5, 0xC6, 0xD1, 0xD5, 0xD8,
      0xDA}},  // │┤╡╕┐┬├┼╞╤╒╪┌
    {neighbour_above,
     double_stroke,
     {0xBA, 0xC9, 0xC7, 0xB6, 0xB9, 0xCC, 0xCE, 0xD7, 0xBB, 0xCB, 0xD2, 0xD6,
      0xB7}},  // ║╔╟╢╣╠╬╫╗╦╥╓╖
    {neighbour_right,
     single_stroke,
     {0xB4, 0xB6, 0xB7, 0xBD, 0xBF, 0xC1, 0xC2, 0xC4, 0xC5, 0xD2, 0xD7, 0xD9,
      0xD0}},  // ┤╢╖╜┐┴┬─┼╥╫┘╨
    {neighbour_right,
     double_stroke,
     {0xCD, 0xB5, 0xB8, 0xB9, 0xBC, 0xBE, 0xCA, 0xCB, 0xCE, 0xCF, 0xD1, 0xD8,
      0xBB}},  // ═╡╕╣╝╛╩╦╬╧╤╪╗
    {neighbour_below,
     single_stroke,
     {0xB3, 0xB4, 0xB5, 0xBE, 0xC0, 0xC1, 0xC3, 0xC5, 0xC6, 0xCF, 0xD4, 0xD8,
      0xD9}},  // │┤╡╛└┴├┼╞╧╘╪┘
    {neighbour_below,
     double_stroke,
     {0xB6, 0xB9, 0xBA, 0xBC, 0xBD, 0xC7, 0xC8, 0xCA, 0xCC, 0xCE, 0xD0, 0xD3,
      0xD7}},  // ╢╣║╝╜╟╚╩╠╬╨╙╫
    {neighbour_left,
     single_stroke,
     {0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC7, 0xD0, 0xD2, 0xD3, 0xD6, 0xD7,
      0xDA}},  // └┴┬├─┼╟╨╥╙╓╫┌
    {neighbour_left,
     double_stroke,
     {0xC6, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xD1, 0xD4, 0xD5,
      0xD8}},  // ╞╚╔╩╦╠═╬╧╤╘╒╪
}};

constexpr int in_set_found = 26;
constexpr int in_set_absent = 13;
constexpr int in_set_threshold = 20;

int in_set(const std::array<uint8_t, stroke_set_size> &codes, int16_t character) {
    const auto code = static_cast<uint8_t>(character);
    for (uint8_t c : codes)
        if (c == code) return in_set_found;
    return in_set_absent;
}

int graph_type(int16_t character, int16_t direction) {
    const size_t pair = direction >= neighbour_above && direction <= neighbour_below
                            ? static_cast<size_t>(direction - neighbour_above)
                            : 3;
    const StrokeSet &single = stroke_sets[2 * pair];
    const StrokeSet &twin = stroke_sets[2 * pair + 1];
    if (in_set(single.codes, character) > in_set_threshold) return single.digit;
    if (in_set(twin.codes, character) > in_set_threshold) return twin.digit;
    return no_stroke;
}

}  // namespace morv::screen_reference::strokes

namespace morv::screen_reference::boxes {
namespace {

using morv::Text;

// A corner string holds six characters; these are their positions, counted from 0.
enum Corner : size_t { top_left, horizontal, top_right, vertical, bottom_right, bottom_left };
using CornerString = std::array<uint8_t, 6>;

// The corner strings of the four line styles.
constexpr std::array<CornerString, 4> line_styles = {{
    {0xDA, 0xC4, 0xBF, 0xB3, 0xD9, 0xC0},  // ┌ ─ ┐ │ ┘ └  single
    {0xC9, 0xCD, 0xBB, 0xBA, 0xBC, 0xC8},  // ╔ ═ ╗ ║ ╝ ╚  double
    {0xD5, 0xCD, 0xB8, 0xB3, 0xBE, 0xD4},  // ╒ ═ ╕ │ ╛ ╘  double horizontal, single vertical
    {0xD6, 0xC4, 0xB7, 0xBA, 0xBD, 0xD3},  // ╓ ─ ╖ ║ ╜ ╙  single horizontal, double vertical
}};
static_assert(line_styles[0][horizontal] == line_styles[3][horizontal] &&
              line_styles[1][horizontal] == line_styles[2][horizontal]);
static_assert(line_styles[0][vertical] == line_styles[2][vertical] &&
              line_styles[1][vertical] == line_styles[3][vertical]);

// BL and ZSCRFRAME draw their frames in double lines.
constexpr CornerString frame_line = line_styles[1];
constexpr uint8_t zscrframe_attribute = 0x3E;  // yellow on cyan

// A string argument that was passed as a character or memo value (Text reads others as empty).
bool given(const Text &t) { return t.data() != nullptr; }

// The six characters of a corner string; positions past a short string's end read as NUL.
CornerString corner_string(const Text &t) {
    CornerString corners{};
    for (size_t i = 0; i < corners.size(); ++i) corners[i] = t.at(static_cast<int64_t>(i));
    return corners;
}

void put_cell(const Text &image, int64_t offset, uint8_t character, uint8_t attribute) {
    image.put(offset, character);
    image.put(offset + 1, attribute);
}

// BS's block of `rows` rows of `row_bytes` bytes from the image's first byte. Every write is held
// inside its string, and a copy's count below 0 copies nothing.
void compose_box(const Text &image, const Text &edge, const Text &row_template,
                 const CornerString &corner, int64_t rows, int64_t row_bytes) {
    const int64_t p = row_bytes;

    // The row template: blanks in its character bytes after the left side, the vertical line last.
    for (int64_t o = 2; o <= p - 2 && o < row_template.size(); o += 2) row_template.put(o, ' ');
    row_template.put(p - 2, corner[vertical]);

    image.put(0, corner[top_left]);
    image.copy_bounded(2, edge, 0, p - 4);
    image.put(p - 2, corner[top_right]);

    for (int64_t r = 1; r <= rows - 2 && r * p < image.size(); ++r)
        image.copy_bounded(r * p, row_template, 0, p);

    // The bottom row; a block of one row has it over its top row.
    const int64_t bottom = (rows - 1) * p;
    image.put(bottom, corner[bottom_left]);
    image.copy_bounded(bottom + 2, edge, 0, p - 4);
    image.put(bottom + p - 2, corner[bottom_right]);
}

// One horizontal edge of a double frame, `width` bytes from `offset`: `first`, the line, `last`.
void frame_edge(const Text &target, int64_t offset, int64_t width, uint8_t first, uint8_t last,
                uint8_t attribute) {
    put_cell(target, offset, first, attribute);
    for (int64_t o = offset + 2; o <= offset + width - 4 && o < target.size(); o += 2)
        put_cell(target, o, frame_line[horizontal], attribute);
    put_cell(target, offset + width - 2, last, attribute);
}

// A double frame from row `top` to row `bottom` of rows of `row_bytes` bytes, starting at byte
// `left` of each row and `width` bytes wide. The side rows between get the vertical line at both
// ends and, when `interior` is given, their inner bytes copied from it at the same offsets.
void draw_frame(const Text &target, int64_t row_bytes, int64_t top, int64_t bottom, int64_t left,
                int64_t width, uint8_t attribute, const Text *interior) {
    frame_edge(target, top * row_bytes + left, width, frame_line[top_left], frame_line[top_right],
               attribute);
    for (int64_t r = top + 1; r < bottom; ++r) {
        const int64_t o = r * row_bytes + left;
        put_cell(target, o, frame_line[vertical], attribute);
        if (interior != nullptr) target.copy_bounded(o + 2, *interior, o + 2, width - 4);
        put_cell(target, o + width - 2, frame_line[vertical], attribute);
    }
    frame_edge(target, bottom * row_bytes + left, width, frame_line[bottom_left],
               frame_line[bottom_right], attribute);
}

}  // namespace

void bs() {
    const int64_t top = morv_param_int(1);
    const int64_t bottom = morv_param_int(2);
    const int64_t left = morv_param_int(3);
    const int64_t right = morv_param_int(4);
    const Text image = Text::argument(5);
    const Text edge = Text::argument(6);
    const Text row_template = Text::argument(7);
    const Text corners = Text::argument(8);

    const int64_t rows = bottom - top + 1;
    const int64_t columns = right - left + 1;
    // A string argument that is missing or of another type, or a block of fewer than one row or
    // two columns, composes nothing.
    if (given(image) && given(edge) && given(row_template) && given(corners) && rows >= 1 &&
        columns >= 2)
        compose_box(image, edge, row_template, corner_string(corners), rows, 2 * columns);
    morv_return_nil();
}

void bl() {
    const Text result = Text::argument(1);
    const int64_t row_bytes = morv_param_int(2);
    const Text source = Text::argument(3);
    const int64_t top = morv_param_int(4);
    const int64_t left = morv_param_int(5);
    const int64_t bottom = morv_param_int(6);
    const int64_t right = morv_param_int(7);
    const Text base = Text::argument(8);

    const int64_t width = 2 * right - 2 * left + 2;
    // A string argument that is missing or of another type, or a frame narrower than two
    // columns, draws nothing.
    if (given(result) && given(source) && given(base) && width >= 4) {
        // The base up to and including its first NUL, as copy_string copies it (a base with no NUL
        // inside ends with the one behind it), stopping at the result's end.
        const int64_t base_length = base.text_length();
        result.copy_bounded(0, base, 0, base_length + 1);
        const uint8_t attribute = source.at(1);
        // With bottom <= top the bottom edge goes on the row under the top edge.
        const int64_t bottom_row = bottom > top ? bottom : top + 1;
        draw_frame(result, row_bytes, top, bottom_row, 2 * left, width, attribute, &source);
    }
    morv_return_nil();
}

void zscrframe() {
    const int64_t rows = morv_param_int(1);
    const int64_t columns = morv_param_int(2);
    const Text image = Text::argument(3);

    // A missing image, or one of no rows or no columns, has nothing to frame.
    if (given(image) && rows >= 1 && columns >= 1)
        draw_frame(image, 2 * columns, 0, rows - 1, 0, 2 * columns, zscrframe_attribute, nullptr);
    morv_return_nil();
}

}  // namespace morv::screen_reference::boxes

namespace morv::screen_reference::cells {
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

void bt() {
    const Text image = Text::argument(1);
    const auto attribute = static_cast<char>(morv_param_int(2));  // its low 8 bits
    const int64_t count = morv_param_int(3);

    // The attribute bytes at odd offsets up to and including count, held inside the image (a
    // missing image has no bytes).
    const int64_t end = std::min(count + 1, image.size());
    for (int64_t k = 1; k < end; k += 2) image.data()[k] = attribute;
    morv_return_nil();
}

void sswitch() {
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

void bu() {
    const Text image = Text::argument(1);
    const int64_t count = morv_param_int(2);

    // The character bytes at even offsets below count, held inside the image.
    const int64_t end = std::min(count, image.size());
    for (int64_t k = 0; k < end; k += 2)
        image.data()[k] = static_cast<char>(single_lookup[static_cast<uint8_t>(image.data()[k])]);
    morv_return_nil();
}

void zscrtext() {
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

}  // namespace morv::screen_reference::cells

namespace morv::screen_reference::colours {
namespace {

using morv::Text;

constexpr int64_t full_screen_row_bytes = 160;   // 80 cells of character and attribute
constexpr int64_t character_map_row_bytes = 80;  // 80 cells of character only

bool is_graphics(uint8_t character) { return character >= 128; }

uint8_t low_byte(int16_t number) { return static_cast<uint8_t>(number); }

}  // namespace

void ca() {
    const Text text = Text::argument(1);
    const Text image = Text::argument(2);
    const uint8_t text_attribute = low_byte(morv_param_int(3));
    const uint8_t graphics_attribute = low_byte(morv_param_int(4));

    // A write that would pass the end of the image stops at its end.
    const int64_t length = text.text_length();
    for (int64_t i = 0; i < length && 2 * i < image.size(); ++i) {
        const uint8_t character = text.at(i);
        image.put(2 * i, character);
        image.put(2 * i + 1, is_graphics(character) ? graphics_attribute : text_attribute);
    }
    morv_return_nil();
}

void qursg() {
    const Text image = Text::argument(1);
    const uint8_t graphics_attribute = low_byte(morv_param_int(2));

    // The attribute of the last cell measured may be the NUL that ends the image: it is written
    // when it lies inside the image, never when it is the byte behind the string's storage.
    const int64_t length = image.text_length();
    for (int64_t k = 0; k < length; k += 2)
        if (is_graphics(image.at(k))) image.put(k + 1, graphics_attribute);
    morv_return_nil();
}

void zscrsay() {
    const uint8_t text_attribute = low_byte(morv_param_int(1));
    const int64_t row = morv_param_int(2);
    const int64_t column = morv_param_int(3);
    const Text text = Text::argument(4);
    const Text image = Text::argument(5);

    // Cells that fall before the image's start are skipped and the write stops at its end:
    // only cells inside the image change, however far off the row and column point.
    const int64_t start = full_screen_row_bytes * row + 2 * column;
    const int64_t length = text.text_length();
    for (int64_t i = 0; i < length; ++i) {
        const int64_t offset = start + 2 * i;
        if (offset >= image.size()) break;
        const uint8_t character = text.at(i);
        image.put(offset, character);
        if (!is_graphics(character)) image.put(offset + 1, text_attribute);
    }
    morv_return_nil();
}

void zscrchr() {
    const Text map = Text::argument(1);
    const uint8_t character = low_byte(morv_param_int(2));
    const int64_t row = morv_param_int(3);
    const int64_t column = morv_param_int(4);

    // A cell outside the map is not written.
    map.put(character_map_row_bytes * row + column, character);
    morv_return_nil();
}

void zextracts() {
    const Text text = Text::argument(1);
    const Text image = Text::argument(2);
    const int64_t count = morv_param_int(3);

    // The copy stops at the end of the text, and at the end of the image: a cell whose
    // character byte is not in the image is not copied.
    for (int64_t i = 0; i < count && i < text.size() && 2 * i < image.size(); ++i)
        text.put(i, image.at(2 * i));
    morv_return_nil();
}

}  // namespace morv::screen_reference::colours

namespace morv::screen_reference {

morv_routine_fn find(std::string_view name) {
    struct Entry {
        std::string_view name;
        morv_routine_fn fn;
    };
    static constexpr std::array<Entry, 12> table = {{
        {"BS", boxes::bs},
        {"BL", boxes::bl},
        {"ZSCRFRAME", boxes::zscrframe},
        {"BT", cells::bt},
        {"SSWITCH", cells::sswitch},
        {"BU", cells::bu},
        {"ZSCRTEXT", cells::zscrtext},
        {"CA", colours::ca},
        {"QURSG", colours::qursg},
        {"ZSCRSAY", colours::zscrsay},
        {"ZSCRCHR", colours::zscrchr},
        {"ZEXTRACTS", colours::zextracts},
    }};
    for (const Entry &e : table)
        if (e.name == name) return e.fn;
    return nullptr;
}

}  // namespace morv::screen_reference
