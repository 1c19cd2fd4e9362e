// Text and graphics colours: characters written into screen images and character maps with
// text characters (1 to 127) in one colour and graphics characters (128 to 255) in another,
// and the characters of an image read back out.
#include <algorithm>
#include <cstdint>

#include <morv/host.h>
#include <morv/routines.h>

#include "host/text.h"
#include "screen/dispatch.h"
#include "screen/image.h"

namespace morv::screen {
namespace {

using morv::Text;

constexpr int64_t full_screen_row_bytes = 160;   // 80 cells of character and attribute
constexpr int64_t character_map_row_bytes = 80;  // 80 cells of character only

bool is_graphics(uint8_t character) { return character >= 128; }

// CA's n characters of the text into n whole cells, each with the attribute of its kind.
[[gnu::always_inline]] inline void put_coloured(char *__restrict cells, const char *__restrict text,
                                                int64_t n, uint8_t text_attribute,
                                                uint8_t graphics_attribute) {
    for_each_cell(cells, text, n, [=](char *target, const char *source, int64_t i) {
        const auto character = static_cast<uint8_t>(source[i]);
        const uint8_t attribute = character >= 128 ? graphics_attribute : text_attribute;
        store_cell(target + 2 * i, make_cell(character, attribute));
    });
}

// QURSG's attribute into those of n whole cells that hold a graphics character.
[[gnu::always_inline]] inline void colour_graphics(char *cells, int64_t n, uint8_t attribute) {
    for_each_cell(n, [=](int64_t i) {
        const uint16_t cell = load_cell(cells + 2 * i);
        store_cell(cells + 2 * i, is_graphics_cell(cell) ? with_attribute(cell, attribute) : cell);
    });
}

// ZSCRSAY's n characters of the text into n whole cells; a text character takes the attribute,
// a graphics one keeps the cell's.
[[gnu::always_inline]] inline void say(char *__restrict cells, const char *__restrict text,
                                       int64_t n, uint8_t text_attribute) {
    for_each_cell(cells, text, n, [=](char *target, const char *source, int64_t i) {
        const auto character = static_cast<uint8_t>(source[i]);
        const uint16_t cell = load_cell(target + 2 * i);
        store_cell(target + 2 * i, character >= 128 ? with_character(cell, character)
                                                    : make_cell(character, text_attribute));
    });
}

// ZEXTRACTS's characters of n whole cells into the text.
[[gnu::always_inline]] inline void take_characters(char *__restrict text,
                                                   const char *__restrict cells, int64_t n) {
    for_each_cell(
        n, [=](int64_t i) { text[i] = static_cast<char>(character_of(load_cell(cells + 2 * i))); });
}

}  // namespace
}  // namespace morv::screen

using morv::Text;
using namespace morv::screen;

extern "C" void morv_ca(void) {
    const Text text = Text::argument(1);
    const Text image = Text::argument(2);
    const auto text_attribute = static_cast<uint8_t>(morv_param_int(3));      // its low 8 bits
    const auto graphics_attribute = static_cast<uint8_t>(morv_param_int(4));  // its low 8 bits

    // A write that would pass the end of the image stops at its end.
    const int64_t length = text.text_length();
    if (overlap(text, image)) {
        // One variable passed twice: each byte read after the writes before it, step by step.
        for (int64_t i = 0; i < length && 2 * i < image.size(); ++i) {
            const uint8_t character = text.at(i);
            image.put(2 * i, character);
            image.put(2 * i + 1, is_graphics(character) ? graphics_attribute : text_attribute);
        }
    } else {
        // Whole cells, then the character of a last cell cut off by an odd image's end.
        const int64_t characters = std::min(length, (image.size() + 1) / 2);
        const int64_t whole = std::min(characters, image.size() / 2);
        run<put_coloured>(image.data(), static_cast<const char *>(text.data()), whole,
                          text_attribute, graphics_attribute);
        if (characters > whole) image.data()[2 * whole] = text.data()[whole];
    }
    morv_return_nil();
}

extern "C" void morv_qursg(void) {
    const Text image = Text::argument(1);
    const auto graphics_attribute = static_cast<uint8_t>(morv_param_int(2));  // its low 8 bits

    // The cells before the image's first NUL, whole. The attribute of the last cell measured may
    // be the NUL that ends the image: it is written when it lies inside the image, never when it
    // is the byte behind the string's storage.
    const int64_t length = image.text_length();
    run<colour_graphics>(image.data(), length / 2, graphics_attribute);
    if (length % 2 == 1 && is_graphics(image.at(length - 1))) image.put(length, graphics_attribute);
    morv_return_nil();
}

extern "C" void morv_zscrsay(void) {
    const auto text_attribute = static_cast<uint8_t>(morv_param_int(1));  // its low 8 bits
    const int64_t row = morv_param_int(2);
    const int64_t column = morv_param_int(3);
    const Text text = Text::argument(4);
    const Text image = Text::argument(5);

    // Cells that fall before the image's start are skipped and the write stops at its end:
    // only cells inside the image change, however far off the row and column point.
    const int64_t start = full_screen_row_bytes * row + 2 * column;
    const int64_t length = text.text_length();
    if (overlap(text, image)) {
        // One variable passed twice: each byte read after the writes before it, step by step.
        for (int64_t i = 0; i < length; ++i) {
            const int64_t offset = start + 2 * i;
            if (offset >= image.size()) break;
            const uint8_t character = text.at(i);
            image.put(offset, character);
            if (!is_graphics(character)) image.put(offset + 1, text_attribute);
        }
    } else {
        // The start is even, so the characters i from `first` on land inside the image, up to
        // those whose offset passes its end; the last may be cut off by an odd image's end.
        const int64_t first = start < 0 ? std::min(-start / 2, length) : 0;
        const int64_t room = image.size() - start;  // bytes from the start to the image's end
        const int64_t characters = room > 0 ? std::clamp((room + 1) / 2, first, length) : first;
        const int64_t whole = room > 0 ? std::clamp(room / 2, first, characters) : first;
        if (whole > first)
            run<say>(image.data() + start + 2 * first,
                     static_cast<const char *>(text.data()) + first, whole - first, text_attribute);
        if (characters > whole) image.data()[start + 2 * whole] = text.data()[whole];
    }
    morv_return_nil();
}

extern "C" void morv_zscrchr(void) {
    const Text map = Text::argument(1);
    const auto character = static_cast<uint8_t>(morv_param_int(2));  // its low 8 bits
    const int64_t row = morv_param_int(3);
    const int64_t column = morv_param_int(4);

    // A cell outside the map is not written.
    map.put(character_map_row_bytes * row + column, character);
    morv_return_nil();
}

extern "C" void morv_zextracts(void) {
    const Text text = Text::argument(1);
    const Text image = Text::argument(2);
    const int64_t count = morv_param_int(3);

    // The copy stops at the end of the text, and at the end of the image: a cell whose
    // character byte is not in the image is not copied.
    if (overlap(text, image)) {
        // One variable passed twice: each byte read after the writes before it, step by step.
        for (int64_t i = 0; i < count && i < text.size() && 2 * i < image.size(); ++i)
            text.put(i, image.at(2 * i));
    } else {
        // Whole cells, then the character of a last cell cut off by an odd image's end.
        const int64_t characters =
            std::max<int64_t>(0, std::min({count, text.size(), (image.size() + 1) / 2}));
        const int64_t whole = std::min(characters, image.size() / 2);
        run<take_characters>(text.data(), static_cast<const char *>(image.data()), whole);
        if (characters > whole) text.data()[whole] = image.data()[2 * whole];
    }
    morv_return_nil();
}
