// The text glyphs of the picture: which codes a font draws, and their coverage as the build
// carries it (font_glyphs.inc, made by make_font_glyphs.cpp from DejaVu Sans Mono), so that every
// machine draws the same pixels without a font of its own.
#ifndef MORV_VIEW_FONT_GLYPHS_H
#define MORV_VIEW_FONT_GLYPHS_H

#include <cstdint>

#include <morv/view.h>

namespace morv::view {

// False for the codes the picture draws itself: the box-drawing characters (0xB3 to 0xDA) as
// strokes, the shades (0xB0 to 0xB2) as dot patterns, the blocks (0xDB to 0xDF) and the square
// 0xFE as fills; and for the blanks 0x00, 0x20 and 0xFF.
constexpr bool drawn_by_font(uint8_t code) {
    return !(code == 0x00 || code == 0x20 || code == 0xFF || (code >= 0xB0 && code <= 0xDF) ||
             code == 0xFE);
}

// One glyph: its code and its coverage of the cell, 0 to 255 a pixel, as two hex digits a pixel,
// cell_width pixels a row, cell_height rows from the top.
struct FontGlyph {
    uint8_t code;
    const char *coverage;
};

}  // namespace morv::view

#endif
