// Text and graphics colours: characters written into screen images and character maps with
// text characters (1 to 127) in one colour and graphics characters (128 to 255) in another,
// and the characters of an image read back out.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include <morv/host.h>
#include <morv/routines.h>

#include "routines/text.h"
#include "screen/blocks.h"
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

#if MORV_SCREEN_BLOCKS
// The same over the blocks of the text before its first NUL, up to `limit` characters; *done is
// set to the characters done. A graphics character is a negative byte: its compare mask picks
// the graphics attribute, and the characters and attributes interleave into cells.
[[gnu::always_inline]] inline void put_coloured_blocks(char *__restrict cells,
                                                       const char *__restrict text, int64_t limit,
                                                       uint8_t text_attribute,
                                                       uint8_t graphics_attribute, int64_t *done) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i text_attributes = _mm_set1_epi8(static_cast<char>(text_attribute));
    const __m128i flip = _mm_set1_epi8(static_cast<char>(text_attribute ^ graphics_attribute));
    const auto put = [=](char *target, __m128i characters) {
        const __m128i attributes =
            _mm_xor_si128(text_attributes, _mm_and_si128(_mm_cmpgt_epi8(zero, characters), flip));
        store_vector(target, _mm_unpacklo_epi8(characters, attributes));
        store_vector(target + 16, _mm_unpackhi_epi8(characters, attributes));
    };
    *done = for_each_block_before_nul(text, limit, [=](int64_t k, __m128i low, __m128i high) {
        put(cells + 2 * k, low);
        put(cells + 2 * k + 32, high);
    });
}
#endif

// QURSG's attribute into those of n whole cells that hold a graphics character.
[[gnu::always_inline]] inline void colour_graphics(char *cells, int64_t n, uint8_t attribute) {
    for_each_cell(n, [=](int64_t i) {
        const uint16_t cell = load_cell(cells + 2 * i);
        store_cell(cells + 2 * i, is_graphics_cell(cell) ? with_attribute(cell, attribute) : cell);
    });
}

#if MORV_SCREEN_BLOCKS
// The same over the blocks of the image before its first NUL, up to `limit` bytes; *done is set
// to the bytes done. A graphics character has its top bit set: a negative byte, whose compare
// mask moved up by 8 bits covers the attribute byte of its cell.
[[gnu::always_inline]] inline void colour_graphics_blocks(char *cells, int64_t limit,
                                                          uint8_t attribute, int64_t *done) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i coloured = _mm_set1_epi16(static_cast<int16_t>(with_attribute(0, attribute)));
    const auto colour = [=](__m128i v) {
        const __m128i graphics = _mm_slli_epi16(_mm_cmpgt_epi8(zero, v), 8);
        return _mm_xor_si128(v, _mm_and_si128(_mm_xor_si128(v, coloured), graphics));
    };
    *done = for_each_block_before_nul(cells, limit, [=](int64_t k, __m128i low, __m128i high) {
        store_vector(cells + k, colour(low));
        store_vector(cells + k + 16, colour(high));
    });
}
#endif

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

#if MORV_SCREEN_BLOCKS
// The same over the blocks of the text before its first NUL, up to `limit` characters; *done is
// set to the characters done. Each cell is built as a text cell, then takes back its old
// attribute byte where its character is graphics (a negative byte).
[[gnu::always_inline]] inline void say_blocks(char *__restrict cells, const char *__restrict text,
                                              int64_t limit, uint8_t text_attribute,
                                              int64_t *done) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i text_attributes = _mm_set1_epi8(static_cast<char>(text_attribute));
    const auto merge = [](char *target, __m128i cells_said, __m128i kept) {
        const __m128i old = load_vector(target);
        store_vector(
            target, _mm_xor_si128(cells_said, _mm_and_si128(_mm_xor_si128(cells_said, old), kept)));
    };
    const auto put = [=](char *target, __m128i characters) {
        const __m128i graphics = _mm_cmpgt_epi8(zero, characters);
        merge(target, _mm_unpacklo_epi8(characters, text_attributes),
              _mm_unpacklo_epi8(zero, graphics));
        merge(target + 16, _mm_unpackhi_epi8(characters, text_attributes),
              _mm_unpackhi_epi8(zero, graphics));
    };
    *done = for_each_block_before_nul(text, limit, [=](int64_t k, __m128i low, __m128i high) {
        put(cells + 2 * k, low);
        put(cells + 2 * k + 32, high);
    });
}
#endif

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
        int64_t done = 0;  // characters already written, all before the text's NUL
#if MORV_SCREEN_BLOCKS
        run<put_coloured_blocks>(image.data(), static_cast<const char *>(text.data()),
                                 std::min(text.size(), image.size() / 2), text_attribute,
                                 graphics_attribute, &done);
#endif
        const int64_t length = nul_from(text, done);
        const int64_t characters = std::min(length, (image.size() + 1) / 2);
        const int64_t whole = std::min(characters, image.size() / 2);
        run<put_coloured>(image.data() + 2 * done, static_cast<const char *>(text.data()) + done,
                          whole - done, text_attribute, graphics_attribute);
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
    int64_t done = 0;  // bytes of whole cells already coloured, all before the NUL
#if MORV_SCREEN_BLOCKS
    run<colour_graphics_blocks>(image.data(), image.size(), graphics_attribute, &done);
#endif
    const int64_t length = nul_from(image, done);
    run<colour_graphics>(image.data() + done, (length - done) / 2, graphics_attribute);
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
            int64_t done = 0;
#if MORV_SCREEN_BLOCKS
            const int64_t limit = std::min(text.size(), room / 2) - skip;
            if (limit > 0)
                run<say_blocks>(image.data() + start + 2 * skip,
                                static_cast<const char *>(text.data()) + skip, limit,
                                text_attribute, &done);
#endif
            first = skip + done;
            length = nul_from(text, first);
        } else {
            length = text.text_length();
            first = std::min(skip, length);
        }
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
