// Screen images as pictures: each cell's background, then its character: box-drawing, shade and
// block characters as lines and fills of the cell, every other glyph from the text glyphs the
// build carries (font_glyphs.h).
#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include <morv/view.h>

#include "screen/box_strokes.h"
#include "view/font_glyphs.h"

namespace morv::view {
namespace {

using morv::screen::Strokes;

// How much of each pixel of a cell the character covers, 0 to 255, row after row.
using Mask = std::array<uint8_t, static_cast<size_t>(cell_width) * cell_height>;

void fill(Mask &mask, int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, cell_width), y1 = std::min(y1, cell_height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) mask[static_cast<size_t>(y * cell_width + x)] = 255;
}

// ---- Lines --------------------------------------------------------------------------------------
//
// A single stroke is a bar 2 * line_half pixels thick through the cell's centre; a double stroke
// is two such bars double_offset pixels either side of it. Every bar runs to the cell's edge at
// the same place in every cell, so lines meet across cells. Where strokes meet inside the cell,
// each bar of an arm starts at the centre plus a distance that depends on the strokes across it.
constexpr int centre_x = cell_width / 2;
constexpr int centre_y = cell_height / 2;
constexpr int line_half = 1;
constexpr int double_offset = 3;
static_assert(double_offset - line_half > line_half, "the two bars of a double stroke keep a gap");

// The single bar of an arm, with `side_a` and `side_b` the strokes across it and `opposite` the
// arm straight on. It crosses a double line that goes on beyond it and stops at the near one of
// the two that do not (╫ and ╟); it reaches the far line of a double line that turns (╖).
int single_bar_start(int side_a, int side_b, int opposite) {
    if (std::max(side_a, side_b) < 2 || opposite != 0) return -line_half;
    if (side_a == 2 && side_b == 2) return double_offset - line_half;
    return -(double_offset + line_half);
}

// One bar of a double arm, with `same_side` the stroke across it on the bar's side and
// `other_side` the stroke on the other side: the inner bars of ╔ and ╬ stop at the near line,
// the outer bar of ╔ reaches the far one.
int double_bar_start(int same_side, int other_side) {
    if (same_side == 2) return double_offset - line_half;
    if (same_side == 1 || other_side != 2) return -line_half;
    return -(double_offset + line_half);
}

void draw_strokes(Mask &mask, Strokes s) {
    // A horizontal bar on row band [y0, y1) of the right arm (from centre + d) or the left one.
    auto right = [&](int y, int d) {
        fill(mask, centre_x + d, y - line_half, cell_width, y + line_half);
    };
    auto left = [&](int y, int d) { fill(mask, 0, y - line_half, centre_x - d, y + line_half); };
    auto down = [&](int x, int d) {
        fill(mask, x - line_half, centre_y + d, x + line_half, cell_height);
    };
    auto up = [&](int x, int d) { fill(mask, x - line_half, 0, x + line_half, centre_y - d); };
    const int above = centre_y - double_offset, below = centre_y + double_offset;
    const int west = centre_x - double_offset, east = centre_x + double_offset;

    if (s.right == 1) right(centre_y, single_bar_start(s.up, s.down, s.left));
    if (s.right == 2) {
        right(above, double_bar_start(s.up, s.down));
        right(below, double_bar_start(s.down, s.up));
    }
    if (s.left == 1) left(centre_y, single_bar_start(s.up, s.down, s.right));
    if (s.left == 2) {
        left(above, double_bar_start(s.up, s.down));
        left(below, double_bar_start(s.down, s.up));
    }
    if (s.down == 1) down(centre_x, single_bar_start(s.left, s.right, s.up));
    if (s.down == 2) {
        down(west, double_bar_start(s.left, s.right));
        down(east, double_bar_start(s.right, s.left));
    }
    if (s.up == 1) up(centre_x, single_bar_start(s.left, s.right, s.down));
    if (s.up == 2) {
        up(west, double_bar_start(s.left, s.right));
        up(east, double_bar_start(s.right, s.left));
    }
}

// ---- Shades and blocks ------------------------------------------------------------------------

// The shades ░ ▒ ▓ as dot patterns of a quarter, a half and three quarters of the pixels, in steps of
// 4 × 2 pixels, which tile across cells because a cell is a whole number of steps.
static_assert(cell_width % 4 == 0 && cell_height % 2 == 0);

void draw_shade(Mask &mask, int quarters) {
    for (int y = 0; y < cell_height; ++y)
        for (int x = 0; x < cell_width; ++x) {
            const int step = (x + 2 * (y % 2)) % 4;  // 0 to 3, shifted by two on odd rows
            const bool lit = quarters == 2   ? (x + y) % 2 == 0
                             : quarters == 1 ? step == 0
                                             : step != 2;
            if (lit) mask[static_cast<size_t>(y * cell_width + x)] = 255;
        }
}

// ---- Text glyphs -------------------------------------------------------------------------------

constexpr FontGlyph font_glyphs[] = {
#include "view/font_glyphs.inc"
};

int hex_digit(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

// The coverage of the text glyph of `code`, from the table the build carries.
void draw_text_glyph(Mask &mask, uint8_t code) {
    const auto glyph = std::find_if(std::begin(font_glyphs), std::end(font_glyphs),
                                    [code](const FontGlyph &g) { return g.code == code; });
    if (glyph == std::end(font_glyphs)) return;
    for (size_t i = 0; i < mask.size(); ++i)
        mask[i] = static_cast<uint8_t>(hex_digit(glyph->coverage[2 * i]) << 4 |
                                       hex_digit(glyph->coverage[2 * i + 1]));
}

// ---- Characters ---------------------------------------------------------------------------------

// The blocks as the part of the cell they fill, and ■, the swatch of the colour chart, as a
// square in the middle of the cell, so that the chart shows each colour on its background
// whatever the font's square looks like.
struct Block {
    uint8_t code;
    int x0, y0, x1, y1;
};
constexpr std::array<Block, 6> blocks = {{
    {0xDB, 0, 0, cell_width, cell_height},                                             // █
    {0xDC, 0, cell_height / 2, cell_width, cell_height},                               // ▄
    {0xDD, 0, 0, cell_width / 2, cell_height},                                         // ▌
    {0xDE, cell_width / 2, 0, cell_width, cell_height},                                // ▐
    {0xDF, 0, 0, cell_width, cell_height / 2},                                         // ▀
    {0xFE, cell_width / 6, cell_height / 3, cell_width * 5 / 6, cell_height * 2 / 3},  // ■
}};

// The mask of every code, made once, on the first draw, and shared by every thread that draws.
const std::array<Mask, 256> &masks() {
    static const std::array<Mask, 256> made = [] {
        std::array<Mask, 256> all{};
        for (int i = 0; i < 256; ++i) {
            const auto code = static_cast<uint8_t>(i);
            Mask &mask = all[code];
            if (morv::screen::is_box_code(code)) {
                draw_strokes(mask, morv::screen::strokes_of(code));
            } else if (code >= 0xB0 && code <= 0xB2) {
                draw_shade(mask, code - 0xAF);
            } else if (const auto block =
                           std::find_if(blocks.begin(), blocks.end(),
                                        [code](const Block &b) { return b.code == code; });
                       block != blocks.end()) {
                fill(mask, block->x0, block->y0, block->x1, block->y1);
            } else if (drawn_by_font(code)) {
                draw_text_glyph(mask, code);
            }
        }
        return all;
    }();
    return made;
}

uint8_t blend(uint8_t background, uint8_t foreground, uint8_t coverage) {
    return static_cast<uint8_t>((background * (255 - coverage) + foreground * coverage + 127) /
                                255);
}

}  // namespace

Picture draw(std::string_view image, const PictureOptions &options) {
    if (std::string fault = picture_fault(image, options.width); !fault.empty())
        throw std::invalid_argument("the screen image " + fault);
    const size_t columns = static_cast<size_t>(options.width);
    const size_t rows = image.size() / 2 / columns;
    Picture picture;
    picture.width = static_cast<int>(columns) * cell_width;
    picture.height = static_cast<int>(rows) * cell_height;
    picture.rgb.resize(picture_bytes(image.size() / 2));
    const std::array<Mask, 256> &mask_of = masks();
    for (size_t row = 0; row < rows; ++row)
        for (size_t column = 0; column < columns; ++column) {
            const size_t cell = 2 * (row * columns + column);
            const auto code = static_cast<uint8_t>(image[cell]);
            const auto attribute = static_cast<uint8_t>(image[cell + 1]);
            const Rgb foreground = vga_palette[attribute & 0x0F];
            const Rgb background =
                vga_palette[options.bit7 == Bit7::bright_background ? attribute >> 4
                                                                    : (attribute >> 4) & 0x07];
            const Mask &mask = mask_of[code];
            for (int y = 0; y < cell_height; ++y) {
                const size_t pixel_row = row * cell_height + static_cast<size_t>(y);
                uint8_t *out = &picture.rgb[3 * (pixel_row * static_cast<size_t>(picture.width) +
                                                 column * cell_width)];
                for (int x = 0; x < cell_width; ++x, out += 3) {
                    const uint8_t coverage = mask[static_cast<size_t>(y * cell_width + x)];
                    out[0] = blend(background.red, foreground.red, coverage);
                    out[1] = blend(background.green, foreground.green, coverage);
                    out[2] = blend(background.blue, foreground.blue, coverage);
                }
            }
        }
    return picture;
}

}  // namespace morv::view
