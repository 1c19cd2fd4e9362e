// Writes font_glyphs.inc, the text glyphs the picture draws with, from TrueType fonts through
// FreeType:
//
//     make_font_glyphs OUTPUT FONT [FALLBACK...]
//
// The first font (DejaVu Sans Mono) sets the size: the largest whose advance and line height fit
// a cell; its baseline centres the line in the cell. A character it lacks comes from the first
// fallback that has it, at the same size. Each glyph is centred in the cell by its advance. The
// build does not run this: the table is kept in the tree, and a test on a machine with FreeType
// and fonts-dejavu-core makes it again and compares.
#include <ft2build.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>
#include FT_FREETYPE_H

#include <morv/view.h>

#include "view/font_glyphs.h"

namespace {

using morv::view::cell_height;
using morv::view::cell_width;

struct Face {
    std::string name;
    FT_Face face = nullptr;
};

int fail(const std::string &message) {
    std::cerr << "make_font_glyphs: " << message << '\n';
    return 1;
}

// The largest pixel size whose 'M' advance and line height fit the cell, and its baseline; 0
// when none does.
int choose_size(FT_Face face, int &baseline) {
    for (int size = cell_height; size > 4; --size) {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) continue;
        if (FT_Load_Char(face, 'M', FT_LOAD_DEFAULT) != 0) continue;
        const long advance = face->glyph->advance.x >> 6;
        const long ascender = face->size->metrics.ascender >> 6;
        const long descender = face->size->metrics.descender >> 6;  // negative
        if (advance <= cell_width && ascender - descender <= cell_height) {
            baseline = static_cast<int>((cell_height - (ascender - descender)) / 2 + ascender);
            return size;
        }
    }
    return 0;
}

using Mask = std::array<uint8_t, static_cast<size_t>(cell_width) * cell_height>;

bool render(FT_Face face, char32_t code_point, int baseline, Mask &mask) {
    mask.fill(0);
    if (FT_Load_Char(face, code_point, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap &bitmap = slot->bitmap;
    const int origin_x =
        (cell_width - static_cast<int>(slot->advance.x >> 6)) / 2 + slot->bitmap_left;
    const int origin_y = baseline - slot->bitmap_top;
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
    return true;
}

std::string base_name(const std::string &path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 3) return fail("usage: make_font_glyphs OUTPUT FONT [FALLBACK...]");
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return fail("FreeType did not start");
    std::vector<Face> faces;
    for (int i = 2; i < argc; ++i) {
        Face face{base_name(argv[i])};
        if (FT_New_Face(library, argv[i], 0, &face.face) != 0)
            return fail(std::string("cannot read the font ") + argv[i]);
        faces.push_back(face);
    }
    int baseline = 0;
    const int size = choose_size(faces[0].face, baseline);
    if (size == 0) return fail("the font has no size that fits a cell");
    for (size_t i = 1; i < faces.size(); ++i)
        if (FT_Set_Pixel_Sizes(faces[i].face, 0, static_cast<FT_UInt>(size)) != 0)
            return fail("the fallback " + faces[i].name + " has no size " + std::to_string(size));

    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(library, &major, &minor, &patch);
    std::ofstream out(argv[1], std::ios::binary);
    out << "// Made by view/make_font_glyphs.cpp with FreeType " << major << '.' << minor << '.'
        << patch << " from";
    for (const Face &face : faces) out << ' ' << face.name;
    out << " (fonts-dejavu-core) at " << size << " pixels, baseline " << baseline
        << ": the coverage of each text glyph, a row a line. Not edited by hand.\n";
    static const char hex[] = "0123456789abcdef";
    for (int code = 0; code < 256; ++code) {
        if (!morv::view::drawn_by_font(static_cast<uint8_t>(code))) continue;
        const char32_t code_point = morv::view::cp437_code_point(static_cast<uint8_t>(code));
        const Face *face = nullptr;
        for (const Face &candidate : faces)
            if (FT_Get_Char_Index(candidate.face, code_point) != 0) {
                face = &candidate;
                break;
            }
        if (face == nullptr) return fail("no font has U+" + std::to_string(code_point));
        Mask mask;
        if (!render(face->face, code_point, baseline, mask))
            return fail("FreeType cannot render U+" + std::to_string(code_point));
        char head[64];
        std::snprintf(head, sizeof head, "{0x%02X,  // U+%04X from %s\n", code,
                      static_cast<unsigned>(code_point), face->name.c_str());
        out << head;
        for (int y = 0; y < cell_height; ++y) {
            out << " \"";
            for (int x = 0; x < cell_width; ++x) {
                const uint8_t c = mask[static_cast<size_t>(y * cell_width + x)];
                out << hex[c >> 4] << hex[c & 15];
            }
            out << '"' << (y + 1 == cell_height ? "},\n" : "\n");
        }
    }
    for (Face &face : faces) FT_Done_Face(face.face);
    FT_Done_FreeType(library);
    out.close();
    return out ? 0 : fail(std::string("cannot write ") + argv[1]);
}
