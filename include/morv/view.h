// view.h: screen images rendered for people, as text for a terminal and as a PNG picture.
//
// A screen image is what xBase's SaveScreen() gives: two bytes a cell, the code page 437
// character first and its attribute byte second, row after row, 80 cells a row unless a width
// says otherwise:
//
//     std::string text = morv::view::render_terminal(image, {.width = 80, .colour = true});
//     morv::view::Picture picture = morv::view::draw(image);
//     std::string png = morv::view::encode_png(picture);
//
// The renderers throw std::invalid_argument for an image that is not whole rows of cells
// (image_fault says why), and std::bad_alloc when the memory for a picture is not there
// (picture_bytes reckons it first). Unlike the routines, every function here may be called from
// several threads at once.
#ifndef MORV_VIEW_H
#define MORV_VIEW_H

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <morv/export.h>

namespace morv::view {

inline constexpr int default_width = 80;

// ---- Code page 437 ----------------------------------------------------------------------------

// The Unicode code point of the glyph that a text-mode screen shows for `code`: the control range
// too (0x01 ☺ … 0x1F ▼, 0x7F ⌂); 0x00 shows as a blank and gives the space.
MORV_API char32_t cp437_code_point(uint8_t code);

// Each byte of `text` as its code page 437 glyph, in UTF-8.
MORV_API std::string cp437_to_utf8(std::string_view text);

// The other way: each character of UTF-8 `text` as the code page 437 code that shows it, so that
// texts for the routines can be written as they look: utf8_to_cp437("╔═╗") is "\xC9\xCD\xBB".
// A space gives 0x20; a character that no code shows gives '?', and so does each maximal
// ill-formed part of the text as the Unicode standard defines it (an overlong form such as
// "\xC1\x81", a surrogate, a code past U+10FFFF, a sequence cut short: "\xE2\x94" is one '?').
MORV_API std::string utf8_to_cp437(std::string_view text);

// `text` (a file name, a message) as it may be shown on a terminal: the C0 and C1 control
// characters and DEL written as escapes ("\e", "\t", "\x07"), and so is each byte of an
// ill-formed part of UTF-8 ("\xFF"), so that the text cannot command the terminal.
MORV_API std::string terminal_safe(std::string_view text);

// ---- Attributes ---------------------------------------------------------------------------------

// What bit 7 of an attribute shows. The PC's text mode blinks such a cell by default (the "*" of
// a colour string); programs that turned blinking off in the video BIOS got the eight bright
// backgrounds instead.
enum class Bit7 {
    blink,              // blinking, over the background of bits 4-6
    bright_background,  // bits 4-7 are the background, 0 to 15
};

// The ANSI SGR sequence that shows `attribute`: it resets first, then sets the foreground (30-37,
// bright 90-97), the background (40-47, or bright 100-107) and, for a blinking cell, 5.
MORV_API std::string sgr(uint8_t attribute, Bit7 bit7 = Bit7::blink);

// Empty when `image` is whole rows of `width` cells; otherwise why it is not, in words that
// follow a file name: "is empty", "holds 7 bytes, not whole cells of 2 bytes", ...
MORV_API std::string image_fault(std::string_view image, int width);

// ---- Terminal -----------------------------------------------------------------------------------

struct TerminalOptions {
    int width = default_width;  // cells a row
    bool colour = true;         // ANSI colours; false gives plain UTF-8 without escape codes
    Bit7 bit7 = Bit7::blink;
};

// One line a row, each ended by "\n". In colour, a row starts with the SGR of its first cell,
// sets another only where the attribute changes, and ends with the reset "\x1b[0m".
MORV_API std::string render_terminal(std::string_view image, const TerminalOptions &options = {});

// ---- Picture ------------------------------------------------------------------------------------

// Every cell is drawn in this many pixels.
inline constexpr int cell_width = 12;
inline constexpr int cell_height = 24;

struct Rgb {
    uint8_t red, green, blue;
    friend bool operator==(Rgb, Rgb) = default;
};

// The 16 colours of the VGA text mode, in the order of the attribute's colour numbers.
inline constexpr std::array<Rgb, 16> vga_palette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},  // N B G BG
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},  // R RB GR W
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},  // N+ B+ G+ BG+
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},  // R+ RB+ GR+ W+
}};

// An RGB picture, 3 bytes a pixel, row after row from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    Rgb at(int x, int y) const {
        const size_t i =
            3 * (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x));
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

struct PictureOptions {
    int width = default_width;  // cells a row
    Bit7 bit7 = Bit7::blink;    // a blinking cell is drawn as it shows between blinks
};

// Largest picture that draw makes, in pixels either way: at most 1365 cells a row and 682 rows.
inline constexpr int max_picture_side = 16384;
inline constexpr int max_picture_columns = max_picture_side / cell_width;
inline constexpr int max_picture_rows = max_picture_side / cell_height;

// The bytes of the pixels of a picture of `cells` cells, 3 a pixel: what draw allocates, and
// about what encode_png's PNG may take beside it.
inline constexpr size_t picture_bytes(size_t cells) {
    return 3 * cells * static_cast<size_t>(cell_width) * static_cast<size_t>(cell_height);
}

// Empty when draw can draw `image` at `width` cells a row: image_fault's reasons, and a picture
// larger than max_picture_side either way ("holds 1 row of 2000 cells: too large to draw ...").
MORV_API std::string picture_fault(std::string_view image, int width);

// The image as a picture of cell_width × cell_height pixels a cell: the cell's background, then
// its character in the foreground colour. Text is DejaVu Sans Mono at 20 pixels, anti-aliased,
// carried in the library, so that every machine draws the same pixels; the box-drawing characters
// 0xB3-0xDA, the shades 0xB0-0xB2, the blocks 0xDB-0xDF and the square 0xFE are drawn as lines
// and fills of the cell, so that lines meet across cells without a gap.
MORV_API Picture draw(std::string_view image, const PictureOptions &options = {});

// The picture as the bytes of a PNG file (8-bit RGB), where morv::view was built with zlib
// (find_package(morv) sets morv_VIEW_PICTURES then). The memory for the whole file is taken
// before it is encoded, so that too little of it fails at once.
MORV_API std::string encode_png(const Picture &picture);

}  // namespace morv::view

#endif
