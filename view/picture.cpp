// Screen images as pictures: each cell's background, then its character: box-drawing, shade and
// block characters as lines and fills of the cell, every other glyph from a monospace font.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include FT_FREETYPE_H

#include <morv/view.h>

#include "view/box_strokes.h"

namespace morv::view {
namespace {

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

// ---- Font ---------------------------------------------------------------------------------------

struct FontFile {
    std::string path;
    int index = 0;
};

// The font fontconfig offers for DejaVu Sans Mono, else for any monospace; with `needed`, one
// that has that character. Empty when it has none.
FontFile match_font(char32_t needed) {
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>("DejaVu Sans Mono"));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>("monospace"));
    FcCharSet *charset = nullptr;
    if (needed != 0) {
        charset = FcCharSetCreate();
        FcCharSetAddChar(charset, needed);
        FcPatternAddCharSet(pattern, FC_CHARSET, charset);
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    FontFile font;
    FcChar8 *file = nullptr;
    FcCharSet *has = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        (needed == 0 || (FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch &&
                         FcCharSetHasChar(has, needed)))) {
        font.path = reinterpret_cast<const char *>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &font.index);
    }
    if (match != nullptr) FcPatternDestroy(match);
    if (charset != nullptr) FcCharSetDestroy(charset);
    FcPatternDestroy(pattern);
    return font;
}

// The text glyphs: the font and its size, loaded once, and each glyph's mask once drawn. Used
// under the lock of Masks alone.
class Font {
public:
    static Font &shared() {
        static Font font;
        return font;
    }

    Font(const Font &) = delete;
    Font &operator=(const Font &) = delete;
    ~Font() {
        for (auto &[path, face] : faces_) FT_Done_Face(face);
        FT_Done_FreeType(library_);
    }

    // The glyph's coverage, centred in the cell on the font's baseline; blank when no font has it.
    const Mask &glyph(char32_t code_point) {
        auto [it, added] = glyphs_.try_emplace(code_point);
        if (added) render(code_point, it->second);
        return it->second;
    }

private:
    Font() {
        if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("FreeType did not start");
        if (!FcInit()) throw std::runtime_error("fontconfig did not start");
        FontFile file = match_font(0);
        primary_ = file.path.empty() ? nullptr : face(file);
        if (primary_ == nullptr)
            throw std::runtime_error(
                "no monospace font found through fontconfig (install fonts-dejavu-core)");
        choose_size();
    }

    FT_Face face(const FontFile &file) {
        const std::string key = file.path + '#' + std::to_string(file.index);
        if (auto it = faces_.find(key); it != faces_.end()) return it->second;
        FT_Face face = nullptr;
        if (FT_New_Face(library_, file.path.c_str(), file.index, &face) != 0) return nullptr;
        if (!faces_.empty() &&
            FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_size_)) != 0) {
            FT_Done_Face(face);
            return nullptr;
        }
        faces_.emplace(key, face);
        return face;
    }

    // The largest size whose advance and line height fit the cell; the baseline that centres
    // the line in the cell.
    void choose_size() {
        for (pixel_size_ = cell_height; pixel_size_ > 4; --pixel_size_) {
            if (FT_Set_Pixel_Sizes(primary_, 0, static_cast<FT_UInt>(pixel_size_)) != 0) continue;
            if (FT_Load_Char(primary_, 'M', FT_LOAD_DEFAULT) != 0) continue;
            const long advance = primary_->glyph->advance.x >> 6;
            const long ascender = primary_->size->metrics.ascender >> 6;
            const long descender = primary_->size->metrics.descender >> 6;  // negative
            if (advance <= cell_width && ascender - descender <= cell_height) {
                baseline_ = static_cast<int>((cell_height - (ascender - descender)) / 2 + ascender);
                return;
            }
        }
        throw std::runtime_error("the font has no size that fits a cell");
    }

    void render(char32_t code_point, Mask &mask) {
        FT_Face face = primary_;
        if (FT_Get_Char_Index(face, code_point) == 0) {
            FontFile file = match_font(code_point);
            face = file.path.empty() ? nullptr : this->face(file);
            if (face == nullptr || FT_Get_Char_Index(face, code_point) == 0) return;
        }
        if (FT_Load_Char(face, code_point, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap &bitmap = slot->bitmap;
        const int origin_x =
            (cell_width - static_cast<int>(slot->advance.x >> 6)) / 2 + slot->bitmap_left;
        const int origin_y = baseline_ - slot->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            const int y = origin_y + static_cast<int>(row);
            if (y < 0 || y >= cell_height) continue;
            const unsigned char *line = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const int x = origin_x + static_cast<int>(column);
                if (x < 0 || x >= cell_width) continue;
                uint8_t coverage = 0;
                if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
                    coverage = line[column];
                else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                    coverage = (line[column / 8] & (0x80 >> (column % 8))) != 0 ? 255 : 0;
                mask[static_cast<size_t>(y * cell_width + x)] = coverage;
            }
        }
    }

    FT_Library library_ = nullptr;
    FT_Face primary_ = nullptr;
    std::map<std::string, FT_Face> faces_;  // by file and index: the primary font and fallbacks
    std::map<char32_t, Mask> glyphs_;
    int pixel_size_ = 0;
    int baseline_ = 0;
};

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

// The mask of every code, made when first needed and kept for the run. The masks and the font
// behind them (FreeType's faces, fontconfig) are shared by every thread that draws, so they are
// made and looked up under one lock, once for each draw; the drawing itself runs unlocked.
class Masks {
public:
    static Masks &shared() {
        static Masks masks;
        return masks;
    }

    // The mask of each code that a cell of `image` holds; null for the others.
    std::array<const Mask *, 256> of(std::string_view image) {
        std::array<bool, 256> used{};
        for (size_t cell = 0; cell < image.size(); cell += 2)
            used[static_cast<uint8_t>(image[cell])] = true;
        std::array<const Mask *, 256> found{};
        const std::lock_guard lock(mutex_);
        for (size_t code = 0; code < found.size(); ++code)
            if (used[code]) found[code] = &mask(static_cast<uint8_t>(code));
        return found;
    }

private:
    Masks() = default;

    const Mask &mask(uint8_t code) {
        std::unique_ptr<Mask> &mask = masks_[code];
        if (mask != nullptr) return *mask;
        auto made = std::make_unique<Mask>();
        made->fill(0);
        if (code >= first_box_code && code <= last_box_code) {
            draw_strokes(*made, box_characters[code - first_box_code].strokes);
        } else if (code >= 0xB0 && code <= 0xB2) {
            draw_shade(*made, code - 0xAF);
        } else if (const auto block = std::find_if(blocks.begin(), blocks.end(),
                                                   [code](const Block &b) { return b.code == code; });
                   block != blocks.end()) {
            fill(*made, block->x0, block->y0, block->x1, block->y1);
        } else if (cp437_code_point(code) != U' ' && code != 0xFF) {  // 0x00, 0x20, 0xFF blank
            *made = Font::shared().glyph(cp437_code_point(code));
        }
        mask = std::move(made);
        return *mask;
    }

    std::mutex mutex_;
    std::array<std::unique_ptr<Mask>, 256> masks_;
};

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
    const std::array<const Mask *, 256> masks = Masks::shared().of(image);
    for (size_t row = 0; row < rows; ++row)
        for (size_t column = 0; column < columns; ++column) {
            const size_t cell = 2 * (row * columns + column);
            const auto code = static_cast<uint8_t>(image[cell]);
            const auto attribute = static_cast<uint8_t>(image[cell + 1]);
            const Rgb foreground = vga_palette[attribute & 0x0F];
            const Rgb background =
                vga_palette[options.bit7 == Bit7::bright_background ? attribute >> 4
                                                                    : (attribute >> 4) & 0x07];
            const Mask &mask = *masks[code];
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
