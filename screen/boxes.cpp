// Box frames in screen images: BS composes a boxed block from a corner string, an edge run and
// a row template; BL draws a double-line frame into a copy of an image; ZSCRFRAME frames a whole
// image.
#include <array>
#include <cstddef>
#include <cstdint>

#include <morv/host.h>
#include <morv/routines.h>

#include "host/text.h"

namespace morv::screen {
namespace {

using morv::Text;

// A corner string holds six characters; these are their positions, counted from 0.
enum Corner : size_t { top_left, horizontal, top_right, vertical, bottom_right, bottom_left };
using CornerString = std::array<uint8_t, 6>;

// BL and ZSCRFRAME draw their frames in double lines.
constexpr CornerString frame_line = {0xC9, 0xCD, 0xBB, 0xBA, 0xBC, 0xC8};  // ╔ ═ ╗ ║ ╝ ╚
constexpr uint8_t zscrframe_attribute = 0x3E;                              // yellow on cyan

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
}  // namespace morv::screen

using morv::Text;
using namespace morv::screen;

extern "C" void morv_bs(void) {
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

extern "C" void morv_bl(void) {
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

extern "C" void morv_zscrframe(void) {
    const int64_t rows = morv_param_int(1);
    const int64_t columns = morv_param_int(2);
    const Text image = Text::argument(3);

    // A missing image, or one of no rows or no columns, has nothing to frame.
    if (given(image) && rows >= 1 && columns >= 1)
        draw_frame(image, 2 * columns, 0, rows - 1, 0, 2 * columns, zscrframe_attribute, nullptr);
    morv_return_nil();
}
