// Text and graphics colours: characters written into screen images and character maps with
// text characters (1 to 127) in one colour and graphics characters (128 to 255) in another,
// and the characters of an image read back out.
#include <cstdint>

#include <morv/host.h>
#include <morv/routines.h>

#include "host/text.h"

namespace morv::screen {
namespace {

using morv::Text;

constexpr int64_t full_screen_row_bytes = 160;   // 80 cells of character and attribute
constexpr int64_t character_map_row_bytes = 80;  // 80 cells of character only

bool is_graphics(uint8_t character) { return character >= 128; }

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
    for (int64_t i = 0; i < length && 2 * i < image.size(); ++i) {
        const uint8_t character = text.at(i);
        image.put(2 * i, character);
        image.put(2 * i + 1, is_graphics(character) ? graphics_attribute : text_attribute);
    }
    morv_return_nil();
}

extern "C" void morv_qursg(void) {
    const Text image = Text::argument(1);
    const auto graphics_attribute = static_cast<uint8_t>(morv_param_int(2));  // its low 8 bits

    // The attribute of the last cell measured may be the NUL that ends the image: it is written
    // when it lies inside the image, never when it is the byte behind the string's storage.
    const int64_t length = image.text_length();
    for (int64_t k = 0; k < length; k += 2)
        if (is_graphics(image.at(k))) image.put(k + 1, graphics_attribute);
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
    for (int64_t i = 0; i < length; ++i) {
        const int64_t offset = start + 2 * i;
        if (offset >= image.size()) break;
        const uint8_t character = text.at(i);
        image.put(offset, character);
        if (!is_graphics(character)) image.put(offset + 1, text_attribute);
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
    for (int64_t i = 0; i < count && i < text.size() && 2 * i < image.size(); ++i)
        text.put(i, image.at(2 * i));
    morv_return_nil();
}
