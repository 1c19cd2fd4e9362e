// Cell rewrites in screen images: BT sets every attribute byte, SSWITCH substitutes attributes by
// a table of pairs, BU turns double and mixed lines into single ones, ZSCRTEXT writes a text into
// the character bytes. Each walks the image as a run of cells from its first byte.
#include <algorithm>
#include <bitset>
#include <cstddef>
#include <cstdint>

#include <morv/host.h>
#include <morv/routines.h>

#include "core/text.h"
#include "screen/image.h"
#include "screen/kernels.h"

namespace morv::screen {
namespace {

// Whether a from value of SSWITCH names an attribute byte: a from value equal to the byte's
// number, or, for a blinking attribute 0x80 to 0xFF, equal to that number read as a signed byte
// (0x8F is named by 143 and by -113). For 0x00 to 0x7F both readings agree: plain equality.
constexpr bool names(int16_t from, uint8_t attribute) {
    return from == attribute || from == static_cast<int8_t>(attribute);
}
static_assert(names(143, 0x8F) && names(-113, 0x8F) && !names(399, 0x8F) && !names(261, 0x05));

// So a from value names at most one byte: 0 to 255 the byte of that number, -128 to -1 the byte
// that reads as it when signed; any other value names none (-1 here).
constexpr int named_byte(int16_t from) {
    if (from >= 0 && from <= 255) return from;
    if (from >= -128 && from < 0) return from + 256;
    return -1;
}
// Checked for every from value in [lo, hi) against every byte; in slices, so that each check
// stays within the compilers' limits on evaluation steps.
constexpr bool named_bytes_agree(int lo, int hi) {
    for (int from = lo; from < hi; ++from)
        for (int byte = 0; byte < 256; ++byte)
            if (names(static_cast<int16_t>(from), static_cast<uint8_t>(byte)) !=
                (named_byte(static_cast<int16_t>(from)) == byte))
                return false;
    return true;
}
static_assert(named_bytes_agree(-400, -250) && named_bytes_agree(-250, -100));
static_assert(named_bytes_agree(-100, 50) && named_bytes_agree(50, 200));
static_assert(named_bytes_agree(200, 350) && named_bytes_agree(350, 500));

}  // namespace
}  // namespace morv::screen

using morv::Text;
using namespace morv::screen;

extern "C" void morv_bt(void) {
    const Text image = Text::argument(1);
    const auto attribute = static_cast<uint8_t>(morv_param_int(2));  // its low 8 bits
    const int64_t count = morv_param_int(3);

    // The attribute bytes at odd offsets up to and including count, held inside the image (a
    // missing image has no bytes): those of the first end / 2 cells, each cell whole.
    const int64_t end = std::min(count + 1, image.size());
    kernels().set_attributes(image.data(), end / 2, attribute);
    morv_return_nil();
}

extern "C" void morv_sswitch(void) {
    const Text image = Text::argument(1);

    // Each attribute byte is replaced by the to value (its low 8 bits) of the first pair whose
    // from value names it, and is looked up once by the value it had, so pairs never chain. A
    // pair whose byte an earlier pair names, or that would keep it, or that names NUL (which
    // ends the pass before it is looked at) changes nothing and is dropped. A pair's to value is
    // read only where its from value leaves it a chance: the arguments cost more than the work
    // of a small image.
    const morv::host::IntReader number;
    Substitutions subs{};
    size_t kept = 0;
    std::bitset<256> named;  // the bytes that earlier pairs name
    for (size_t i = 0; i < substitution_pairs; ++i) {
        const int byte = named_byte(number(2 + 2 * static_cast<int>(i)));
        if (byte <= 0) continue;  // names no byte, or NUL
        if (named[static_cast<size_t>(byte)]) continue;
        named[static_cast<size_t>(byte)] = true;
        const auto value = static_cast<uint8_t>(byte);
        const auto replacement = static_cast<uint8_t>(number(3 + 2 * static_cast<int>(i)));
        if (replacement == value) continue;
        subs.pair[kept++] = {with_attribute(0, value), with_attribute(0, value ^ replacement)};
    }

    // Only the bytes before the image's first NUL are looked at: the attributes of the first
    // length / 2 cells. Offsets and the length are 64-bit, so an image of 32 768 bytes or more
    // is switched whole, where 16-bit ones would wrap and switch nothing.
    if (kept > 0) {
        const Kernels &forms = kernels();
        // Bytes of whole cells already switched, all before the NUL.
        const int64_t done = forms.substitute_blocks(image.data(), image.size(), subs, kept);
        const int64_t length = nul_from(image, done);
        forms.substitute(image.data() + done, (length - done) / 2, subs, kept);
    }
    morv_return_nil();
}

extern "C" void morv_bu(void) {
    const Text image = Text::argument(1);
    const int64_t count = morv_param_int(2);

    // The character bytes at even offsets below count, held inside the image: those of the
    // first (end + 1) / 2 cells, all whole but a last one cut off by an odd image's end.
    const int64_t end = std::min(count, image.size());
    const int64_t characters = end > 0 ? (end + 1) / 2 : 0;
    const int64_t whole = std::min(characters, image.size() / 2);
    kernels().single_lines(image.data(), whole);
    if (characters > whole) {
        char &last = image.data()[2 * whole];
        last = static_cast<char>(single_lookup[static_cast<uint8_t>(last)]);
    }
    morv_return_nil();
}

extern "C" void morv_zscrtext(void) {
    const Text image = Text::argument(1);
    const Text text = Text::argument(2);
    const int64_t count = morv_param_int(3);

    // Exactly count bytes of the text, NULs included; a count past the text's end takes only the
    // bytes the text has (a missing text has none), and the image takes only the cells it has.
    const int64_t cells = (image.size() + 1) / 2;
    const int64_t end = std::min({count, text.size(), cells});
    if (overlap(image, text)) {
        // One variable passed twice: each byte read after the writes before it, step by step.
        for (int64_t i = 0; i < end; ++i) image.data()[2 * i] = text.data()[i];
    } else {
        // Whole cells, then the character of a last cell cut off by an odd image's end.
        const int64_t whole = std::max<int64_t>(0, std::min(end, image.size() / 2));
        kernels().put_characters(image.data(), text.data(), whole);
        if (end > whole) image.data()[2 * whole] = text.data()[whole];
    }
    morv_return_nil();
}
