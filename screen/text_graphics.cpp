// Text and graphics colours: characters written into screen images and character maps with
// text characters (1 to 127) in one colour and graphics characters (128 to 255) in another,
// and the characters of an image read back out.
#include <algorithm>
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
    if (overlap(text, image)) {
        // One variable passed twice: each byte read after the writes before it, step by step.
        const int64_t length = text.text_length();
        for (int64_t i = 0; i < length && 2 * i < image.size(); ++i) {
            const uint8_t character = text.at(i);
            image.put(2 * i, character);
            image.put(2 * i + 1, is_graphics(character) ? graphics_attribute : text_attribute);
        }
    } else {
        // Whole cells, then the character of a last cell cut off by an odd image's end.
        const Kernels &forms = kernels();
        // Characters already written, all before the text's NUL.
        const int64_t done = forms.put_coloured_blocks(image.data(), text.data(),
                                                       std::min(text.size(), image.size() / 2),
                                                       text_attribute, graphics_attribute);
        const int64_t length = nul_from(text, done);
        const int64_t characters = std::min(length, (image.size() + 1) / 2);
        const int64_t whole = std::min(characters, image.size() / 2);
        forms.put_coloured(image.data() + 2 * done, text.data() + done, whole - done,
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
    const Kernels &forms = kernels();
    // Bytes of whole cells already coloured, all before the NUL.
    const int64_t done =
        forms.colour_graphics_blocks(image.data(), image.size(), graphics_attribute);
    const int64_t length = nul_from(image, done);
    forms.colour_graphics(image.data() + done, (length - done) / 2, graphics_attribute);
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
    if (overlap(text, image)) {
        // One variable passed twice: each byte read after the writes before it, step by step.
        const int64_t length = text.text_length();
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
        const int64_t room = image.size() - start;        // bytes from the start to the image's end
        const int64_t skip = start < 0 ? -start / 2 : 0;  // characters before the image's start
        int64_t length = 0;
        int64_t first = 0;  // the first character not yet written, or skipped
        if (skip < text.size() &&
            std::memchr(text.data(), '\0', static_cast<size_t>(skip)) == nullptr) {
            // The skipped characters hold no NUL: blocks of whole cells from the first in the
            // image, then the rest from where they stopped.
            const int64_t limit = std::min(text.size(), room / 2) - skip;
            const int64_t done =
                limit > 0 ? kernels().say_blocks(image.data() + (start + 2 * skip),
                                                 text.data() + skip, limit, text_attribute)
                          : 0;
            first = skip + done;
            length = nul_from(text, first);
        } else {
            length = text.text_length();
            first = std::min(skip, length);
        }
        const int64_t characters = room > 0 ? std::clamp((room + 1) / 2, first, length) : first;
        const int64_t whole = room > 0 ? std::clamp(room / 2, first, characters) : first;
        if (whole > first)
            kernels().say(image.data() + (start + 2 * first), text.data() + first, whole - first,
                          text_attribute);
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
        kernels().take_characters(text.data(), image.data(), whole);
        if (characters > whole) text.data()[whole] = image.data()[2 * whole];
    }
    morv_return_nil();
}
