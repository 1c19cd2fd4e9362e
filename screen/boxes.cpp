// Box frames in screen images: BS composes a boxed block from a corner string, an edge run and
// a row template; BL draws a double-line frame into a copy of an image; ZSCRFRAME frames a whole
// image.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <morv/host.h>
#include <morv/routines.h>

#include "core/text.h"
#include "screen/image.h"
#include "screen/kernels.h"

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

// The smallest r with r * step > limit, for step > 0.
int64_t first_above(int64_t limit, int64_t step) {
    const int64_t floor = limit >= 0 ? limit / step : -((-limit + step - 1) / step);
    return floor + 1;
}

// BS's block of `rows` rows of `row_bytes` bytes from the image's first byte. Every write is held
// inside its string, and a copy's count below 0 copies nothing.
void compose_box(const Text &image, const Text &edge, const Text &row_template,
                 const CornerString &corner, int64_t rows, int64_t row_bytes) {
    const int64_t p = row_bytes;

    // The row template: blanks in its character bytes 2, 4, ... up to p - 2 that it holds, whole
    // cells but one cut off by its end, and the vertical line last.
    const int64_t last_blank = std::min(p - 2, row_template.size() - 1) / 2;  // as a cell
    const int64_t whole = std::clamp<int64_t>(row_template.size() / 2 - 1, 0, last_blank);
    if (whole > 0) kernels().set_characters(row_template.data() + 2, whole, uint8_t{' '});
    for (int64_t c = std::max<int64_t>(whole + 1, 1); c <= last_blank; ++c)
        row_template.put(2 * c, ' ');
    row_template.put(p - 2, corner[vertical]);

    // The middle rows go in bulk where the image shares no storage with the strings it copies;
    // otherwise row by row, each byte read after the writes before it.
    const bool apart = !overlap(image, edge) && !overlap(image, row_template);

    image.put(0, corner[top_left]);
    image.copy_bounded(2, edge, 0, p - 4);
    image.put(p - 2, corner[top_right]);

    if (apart && rows >= 3 && p < image.size()) {
        // Every middle row the same bytes: the template up to its first NUL, then NULs, p in
        // all. Row 1 is written, then the rows written so far are copied after themselves, so
        // that the rows take a few copies that double in length, the last cut at the image's end.
        char *const rows_start = image.data() + p;
        const int64_t total = std::min((rows - 2) * p, image.size() - p);
        const int64_t text = std::min(row_template.text_length(), p);
        int64_t filled = std::min(p, total);
        const int64_t copied = std::min(text, filled);
        if (copied > 0) std::memcpy(rows_start, row_template.data(), static_cast<size_t>(copied));
        if (filled > copied)
            std::memset(rows_start + copied, 0, static_cast<size_t>(filled - copied));
        while (filled < total) {
            const int64_t n = std::min(filled, total - filled);
            std::memcpy(rows_start + filled, rows_start, static_cast<size_t>(n));
            filled += n;
        }
    } else if (!apart) {
        for (int64_t r = 1; r <= rows - 2 && r * p < image.size(); ++r)
            image.copy_bounded(r * p, row_template, 0, p);
    }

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

// draw_frame where its rows lie apart (row_bytes at least the width, so no row writes over
// another) and the interior shares no storage with the target: the same bytes, with each row's
// range decided once. Rows wholly before the target's start are skipped, and the side rows stop
// at its end. The interior's rows before its first NUL are copied whole, without a look for
// the NUL in each; where the rows follow each other with no byte between, in one copy, with
// the side lines drawn over it.
void draw_frame_apart(const Text &target, int64_t row_bytes, int64_t top, int64_t bottom,
                      int64_t left, int64_t width, uint8_t attribute, const Text *interior) {
    const uint16_t line = make_cell(frame_line[horizontal], attribute);
    const auto edge = [&](int64_t offset, uint8_t first, uint8_t last) {
        put_cell(target, offset, first, attribute);
        fill_cells(target, offset + 2, offset + width - 4, line);
        put_cell(target, offset + width - 2, last, attribute);
    };
    edge(top * row_bytes + left, frame_line[top_left], frame_line[top_right]);

    const int64_t first_row = std::max(top + 1, first_above(-(left + width), row_bytes));
    // The side rows from first_row up to end_row start inside the target.
    const int64_t end_row = std::clamp(first_above(target.size() - left - 1, row_bytes), first_row,
                                       std::max(first_row, bottom));
    if (interior != nullptr && end_row > first_row) {
        const int64_t nul = interior->text_length();
        const int64_t from = first_row * row_bytes + left + 2;
        const int64_t to = (end_row - 1) * row_bytes + left + width - 2;  // past the last row's
        const bool one_copy = row_bytes == width && from >= 0 && to <= target.size() &&
                              to <= interior->size() && to <= nul;
        if (one_copy)
            std::memcpy(target.data() + from, interior->data() + from,
                        static_cast<size_t>(to - from));
        for (int64_t r = first_row; r < end_row && !one_copy; ++r) {
            const int64_t o = r * row_bytes + left + 2;
            const int64_t n = width - 4;
            if (o >= 0 && o + n <= target.size() && o + n <= nul)
                std::memcpy(target.data() + o, interior->data() + o, static_cast<size_t>(n));
            else
                target.copy_bounded(o, *interior, o, n);
        }
    }
    const uint16_t side = make_cell(frame_line[vertical], attribute);
    for (int64_t r = first_row; r < end_row; ++r) {
        const int64_t o = r * row_bytes + left;
        if (o >= 0 && o + width <= target.size()) {
            store_cell(target.data() + o, side);
            store_cell(target.data() + o + width - 2, side);
        } else {
            put_cell(target, o, frame_line[vertical], attribute);
            put_cell(target, o + width - 2, frame_line[vertical], attribute);
        }
    }
    edge(bottom * row_bytes + left, frame_line[bottom_left], frame_line[bottom_right]);
}

// BL's copy of the base where the frame's rows lie apart: the base up to and including its first
// NUL, as copy_bounded copies it, but for the bytes of the frame's rows (from row `top` to row
// `bottom`, `width` bytes from byte `left` of each), which the frame writes over whole. A frame
// whose rows cover the result leaves nothing of the base.
void copy_base_around(const Text &result, const Text &base, int64_t row_bytes, int64_t top,
                      int64_t bottom, int64_t left, int64_t width) {
    if (row_bytes == width && top * row_bytes + left <= 0 &&
        (bottom + 1) * row_bytes + left >= result.size())
        return;
    const int64_t length = base.text_length();
    const int64_t limit = std::min(length, result.size());  // the base's bytes before its NUL
    if (length < result.size()) result.data()[length] = '\0';
    int64_t done = 0;
    const auto copy_to = [&](int64_t end) {
        end = std::min(end, limit);
        if (end > done)
            std::memcpy(result.data() + done, base.data() + done, static_cast<size_t>(end - done));
    };
    for (int64_t r = std::max(top, first_above(-(left + width), row_bytes)); r <= bottom; ++r) {
        const int64_t start = r * row_bytes + left;
        if (start >= limit) break;
        copy_to(start);
        done = std::max(done, start + width);
    }
    copy_to(limit);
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
        // With bottom <= top the bottom edge goes on the row under the top edge.
        const int64_t bottom_row = bottom > top ? bottom : top + 1;
        if (row_bytes >= width && !overlap(result, source) && !overlap(result, base)) {
            copy_base_around(result, base, row_bytes, top, bottom_row, 2 * left, width);
            draw_frame_apart(result, row_bytes, top, bottom_row, 2 * left, width, source.at(1),
                             &source);
        } else {
            // Rows that overlap, or strings that share storage: every step in its order. The
            // base up to and including its first NUL, as copy_string copies it (a base with no
            // NUL inside ends with the one behind it), stopping at the result's end.
            const int64_t base_length = base.text_length();
            result.copy_bounded(0, base, 0, base_length + 1);
            draw_frame(result, row_bytes, top, bottom_row, 2 * left, width, source.at(1), &source);
        }
    }
    morv_return_nil();
}

extern "C" void morv_zscrframe(void) {
    const int64_t rows = morv_param_int(1);
    const int64_t columns = morv_param_int(2);
    const Text image = Text::argument(3);

    // A missing image, or one of no rows or no columns, has nothing to frame.
    if (given(image) && rows >= 1 && columns >= 1)
        draw_frame_apart(image, 2 * columns, 0, rows - 1, 0, 2 * columns, zscrframe_attribute,
                         nullptr);
    morv_return_nil();
}
