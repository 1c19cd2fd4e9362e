// Screen images for the box and cell tests, written with box glyphs:
//     cells("╔═╗", "abc") is the image ╔ a ═ b ╗ c in code page 437.
#ifndef MORV_TESTS_SCREEN_BOX_IMAGES_H
#define MORV_TESTS_SCREEN_BOX_IMAGES_H

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include <morv/runtime.h>

namespace box_images {

// Code page 437's box-drawing characters 0xB3 to 0xDA in code order, three UTF-8 bytes each.
constexpr std::string_view box_glyphs = "│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌";
constexpr unsigned first_box = 0xB3;
static_assert(box_glyphs.size() == 40 * 3);

// The text in code page 437: each box glyph becomes its code, every other byte stands for itself.
inline std::string cp437(std::string_view glyphs) {
    std::string out;
    for (size_t i = 0; i < glyphs.size();) {
        size_t code = std::string_view::npos;
        for (size_t k = 0; k < 40 && i + 3 <= glyphs.size(); ++k)
            if (glyphs.substr(i, 3) == box_glyphs.substr(3 * k, 3)) code = first_box + k;
        if (code != std::string_view::npos) {
            out += static_cast<char>(code);
            i += 3;
        } else {
            out += glyphs[i++];
        }
    }
    return out;
}

// An image whose cell i holds character glyphs[i] (in code page 437) and attribute attributes[i].
inline std::string cells(std::string_view glyphs, std::string_view attributes) {
    const std::string characters = cp437(glyphs);
    if (characters.size() != attributes.size()) throw std::invalid_argument("cells: sizes differ");
    std::string image;
    for (size_t i = 0; i < characters.size(); ++i) {
        image += characters[i];
        image += attributes[i];
    }
    return image;
}

// The character bytes (even offsets) and the attribute bytes (odd offsets) of an image.
inline std::string characters(std::string_view image) {
    std::string out;
    for (size_t i = 0; i < image.size(); i += 2) out += image[i];
    return out;
}
inline std::string attributes(std::string_view image) {
    std::string out;
    for (size_t i = 1; i < image.size(); i += 2) out += image[i];
    return out;
}

inline morv::Value number(int64_t n) { return morv::Value::numeric(static_cast<double>(n)); }
inline morv::Value text(std::string_view s) { return morv::Value::character(s); }

// Whether the byte behind a string's storage is still its NUL: nothing was written past the end.
inline bool end_intact(morv::Value &v) { return v.storage()[v.size()] == '\0'; }

}  // namespace box_images

#endif
