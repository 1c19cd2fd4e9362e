// The screen routines stated as their steps: each routine does what its steps say, in their
// order, one byte at a time, with no table, block or shortcut that the library's own forms use.
// It is the reference that the library's routines are checked against, byte for byte.
//
// Each routine reads its arguments through the calling thread's host (host.h) under the name of its xBase routine in lower
// case. Its strings are reached through Bytes, its own view of a string argument (not the
// library's), so that a fault in the library's bounds or copies shows as a difference. The
// library's choices where the routines' limits leave room are stated here as rules of their own:
// a write outside a string is dropped, a read outside it gives 0, a count below 0 does nothing,
// a string argument that is missing or of another type is not touched, and offsets are computed
// in 64 bits.
#include "testing/screen_reference.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include <morv/host.h>
#include <morv/routines.h>

namespace morv::screen_reference {
namespace {

// The host of the call under way, as any host's routine reaches it.
const morv_host &host() { return *morv_current_host(); }

// A string argument as the host hands it over: the variable's own storage, read and written
// live, so that one variable passed as two arguments sees its own writes.
class Bytes {
public:
    explicit Bytes(int n) {
        if ((host().param_type(n) & MORV_CHARACTER) != 0 && host().param_string(n) != nullptr) {
            storage_ = host().param_string(n);
            size_ = static_cast<int64_t>(host().param_length(n));
        }
    }

    bool given() const { return storage_ != nullptr; }
    int64_t size() const { return size_; }
    bool inside(int64_t offset) const { return offset >= 0 && offset < size_; }

    // The byte at offset; the NUL behind the storage, and anything else outside it, reads 0.
    uint8_t get(int64_t offset) const {
        return inside(offset) ? static_cast<uint8_t>(storage_[offset]) : 0;
    }
    // A write outside the storage is dropped.
    void set(int64_t offset, uint8_t byte) const {
        if (inside(offset)) storage_[offset] = static_cast<char>(byte);
    }

    // string_length: the bytes before the first NUL, the storage's length if it holds none.
    int64_t length() const {
        int64_t n = 0;
        while (n < size_ && storage_[n] != '\0') ++n;
        return n;
    }

private:
    char *storage_ = nullptr;
    int64_t size_ = 0;
};

// The runtime's copy_bounded from `from` in `source` to `at` in `target`: n bytes, those of the
// source up to and including its first NUL, then NULs. Once a byte would land past the target's
// end, no later one can land inside it, so the copy ends there; NULs that would land before the
// target's start are not walked through.
void copy_bounded(const Bytes &target, int64_t at, const Bytes &source, int64_t from, int64_t n) {
    int64_t i = 0;
    for (; i < n && at + i < target.size(); ++i) {
        const uint8_t byte = source.get(from + i);
        if (byte == 0) break;
        target.set(at + i, byte);
    }
    for (i = std::max(i, -at); i < n && at + i < target.size(); ++i) target.set(at + i, 0);
}

// The runtime's copy_string from the first byte of `source` to the first byte of `target`: every
// byte up to and including the source's first NUL.
void copy_string(const Bytes &target, const Bytes &source) {
    for (int64_t i = 0;; ++i) {
        const uint8_t byte = source.get(i);
        target.set(i, byte);
        if (byte == 0) return;
    }
}

uint8_t low_byte(int16_t number) { return static_cast<uint8_t>(number); }

}  // namespace
}  // namespace morv::screen_reference

namespace morv::screen_reference::strokes {

// Where the neighbour lies, as graph_type takes it; any other value means to the left.
enum Direction : int16_t { above = 1, right = 2, below = 3 };

// Eight stroke sets, two for each side a neighbour can lie on: the characters whose stroke toward
// the cell is single, and those whose stroke toward it is double. A neighbour above reaches the
// cell with its down stroke, one to the right with its left stroke, one below with its up stroke,
// one to the left with its right stroke.
struct StrokeSet {
    int side;    // 0 above, 1 right, 2 below, 3 left
    char digit;  // the stroke every character of the set sends toward the cell
    std::array<uint8_t, 13> codes;
};

constexpr std::array<StrokeSet, 8> stroke_sets = {{
    {0, '1', {0xB3, 0xB4, 0xB5, 0xB8, 0xBF, 0xC2, 0xC3, 0xC5, 0xC6, 0xD1, 0xD5, 0xD8, 0xDA}},
    {0, '2', {0xBA, 0xC9, 0xC7, 0xB6, 0xB9, 0xCC, 0xCE, 0xD7, 0xBB, 0xCB, 0xD2, 0xD6, 0xB7}},
    {1, '1', {0xB4, 0xB6, 0xB7, 0xBD, 0xBF, 0xC1, 0xC2, 0xC4, 0xC5, 0xD2, 0xD7, 0xD9, 0xD0}},
    {1, '2', {0xCD, 0xB5, 0xB8, 0xB9, 0xBC, 0xBE, 0xCA, 0xCB, 0xCE, 0xCF, 0xD1, 0xD8, 0xBB}},
    {2, '1', {0xB3, 0xB4, 0xB5, 0xBE, 0xC0, 0xC1, 0xC3, 0xC5, 0xC6, 0xCF, 0xD4, 0xD8, 0xD9}},
    {2, '2', {0xB6, 0xB9, 0xBA, 0xBC, 0xBD, 0xC7, 0xC8, 0xCA, 0xCC, 0xCE, 0xD0, 0xD3, 0xD7}},
    {3, '1', {0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC7, 0xD0, 0xD2, 0xD3, 0xD6, 0xD7, 0xDA}},
    {3, '2', {0xC6, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xD1, 0xD4, 0xD5, 0xD8}},
}};

int graph_type(int16_t character, int16_t direction) {
    const int side = direction == above ? 0 : direction == right ? 1 : direction == below ? 2 : 3;
    // The sets of that side in their order, each scanned for the character's low 8 bits.
    for (const StrokeSet &set : stroke_sets) {
        if (set.side != side) continue;
        for (uint8_t code : set.codes)
            if (code == static_cast<uint8_t>(character)) return set.digit;
    }
    return '0';
}

}  // namespace morv::screen_reference::strokes

namespace morv::screen_reference::boxes {

// BS(top, bottom, left, right, @image, edge, @template, corners).
void bs() {
    const int64_t top = host().param_int(1);
    const int64_t bottom = host().param_int(2);
    const int64_t left = host().param_int(3);
    const int64_t right = host().param_int(4);
    const Bytes image(5), edge(6), row_template(7), corners(8);
    const int64_t h = bottom - top + 1;
    const int64_t p = 2 * (right - left + 1);
    // Nothing is composed without its four strings, or for fewer than one row or two columns.
    if (!image.given() || !edge.given() || !row_template.given() || !corners.given() || h < 1 ||
        p < 4) {
        host().return_nil();
        return;
    }
    // Corner-string positions 1 to 6, read once before anything is written.
    std::array<uint8_t, 7> corner{};
    for (size_t k = 1; k <= 6; ++k) corner[k] = corners.get(static_cast<int64_t>(k) - 1);

    // 1. Blanks into the template's character bytes 2, 4, ..., P - 2, then the vertical line
    //    into byte P - 2.
    for (int64_t o = 2; o <= p - 2 && o < row_template.size(); o += 2) row_template.set(o, ' ');
    row_template.set(p - 2, corner[4]);
    // 2. The top row.
    image.set(0, corner[1]);
    copy_bounded(image, 2, edge, 0, p - 4);
    image.set(p - 2, corner[3]);
    // 3. The middle rows, each the template.
    for (int64_t r = 1; r <= h - 2 && r * p < image.size(); ++r)
        copy_bounded(image, r * p, row_template, 0, p);
    // 4. The bottom row, over the top row when there is one row.
    image.set((h - 1) * p, corner[6]);
    copy_bounded(image, (h - 1) * p + 2, edge, 0, p - 4);
    image.set(h * p - 2, corner[5]);
    host().return_nil();
}

// BL(@result, P, source, top, left, bottom, right, base).
void bl() {
    const Bytes result(1), source(3), base(8);
    const int64_t p = host().param_int(2);
    const int64_t top = host().param_int(4);
    const int64_t l = 2 * int64_t{host().param_int(5)};
    const int64_t bottom = host().param_int(6);
    const int64_t b = 2 * int64_t{host().param_int(7)} - l + 2;
    // Nothing is drawn without its three strings, or for a frame narrower than two columns.
    if (!result.given() || !source.given() || !base.given() || b < 4) {
        host().return_nil();
        return;
    }
    // 1. The base into the result.
    copy_string(result, base);
    const uint8_t a = source.get(1);
    const auto cell = [&](int64_t o, uint8_t character) {
        result.set(o, character);
        result.set(o + 1, a);
    };
    const auto edge = [&](int64_t row, uint8_t first, uint8_t last) {
        const int64_t o = row * p + l;
        cell(o, first);
        for (int64_t x = o + 2; x <= o + b - 4 && x < result.size(); x += 2) cell(x, 0xCD);
        cell(o + b - 2, last);
    };
    // 2. The top edge.
    edge(top, 0xC9, 0xBB);
    // 3. The side rows, their insides copied from the source at the same offsets. A row whose
    //    bytes all lie outside the result changes nothing and is passed over.
    for (int64_t r = top + 1; r <= bottom - 1; ++r) {
        const int64_t o = r * p + l;
        if (o + b <= 0 || o >= result.size()) continue;
        cell(o, 0xBA);
        copy_bounded(result, o + 2, source, o + 2, b - 4);
        cell(o + b - 2, 0xBA);
    }
    // 4. The bottom edge, on the row under the top edge when bottom is not below top.
    edge(bottom > top ? bottom : top + 1, 0xC8, 0xBC);
    host().return_nil();
}

// ZSCRFRAME(rows, columns, @image).
void zscrframe() {
    const int64_t h = host().param_int(1);
    const int64_t w = host().param_int(2);
    const Bytes image(3);
    if (!image.given() || h < 1 || w < 1) {
        host().return_nil();
        return;
    }
    // Cell (r, c) of rows of w cells, in yellow on cyan.
    const auto cell = [&](int64_t r, int64_t c, uint8_t character) {
        const int64_t o = r * 2 * w + 2 * c;
        image.set(o, character);
        image.set(o + 1, 0x3E);
    };
    const auto edge = [&](int64_t r, uint8_t first, uint8_t last) {
        cell(r, 0, first);
        for (int64_t c = 1; c <= w - 1 && r * 2 * w + 2 * c < image.size(); ++c) cell(r, c, 0xCD);
        cell(r, w - 1, last);
    };
    // 1. The top row.
    edge(0, 0xC9, 0xBB);
    // 2. The side rows: their first and last cells.
    for (int64_t r = 1; r <= h - 2 && r * 2 * w < image.size(); ++r) {
        cell(r, 0, 0xBA);
        cell(r, w - 1, 0xBA);
    }
    // 3. The bottom row, over the top row when there is one row.
    edge(h - 1, 0xC8, 0xBC);
    host().return_nil();
}

}  // namespace morv::screen_reference::boxes

namespace morv::screen_reference::cells {
namespace {

// Each box-drawing character with a double stroke, and the single-line one with the same arms.
constexpr std::array<std::array<uint8_t, 2>, 29> single_counterparts = {{
    {0xB5, 0xB4}, {0xB6, 0xB4}, {0xB7, 0xBF}, {0xB8, 0xBF}, {0xB9, 0xB4}, {0xBA, 0xB3},
    {0xBB, 0xBF}, {0xBC, 0xD9}, {0xBD, 0xD9}, {0xBE, 0xD9}, {0xC6, 0xC3}, {0xC7, 0xC3},
    {0xC8, 0xC0}, {0xC9, 0xDA}, {0xCA, 0xC1}, {0xCB, 0xC2}, {0xCC, 0xC3}, {0xCD, 0xC4},
    {0xCE, 0xC5}, {0xCF, 0xC1}, {0xD0, 0xC1}, {0xD1, 0xC2}, {0xD2, 0xC2}, {0xD3, 0xC0},
    {0xD4, 0xC0}, {0xD5, 0xDA}, {0xD6, 0xDA}, {0xD7, 0xC5}, {0xD8, 0xC5},
}};

// Whether a from value of SSWITCH names an attribute byte: the byte read as a signed 8-bit
// number, or as an unsigned one (so 0x8F is named by -113 and by 143).
bool names(int16_t from, uint8_t attribute) {
    return from == static_cast<int8_t>(attribute) || from == attribute;
}

}  // namespace

// BT(@image, attribute, n).
void bt() {
    const Bytes image(1);
    const uint8_t attribute = low_byte(host().param_int(2));
    const int64_t n = host().param_int(3);
    for (int64_t k = 1; k <= n && k < image.size(); k += 2) image.set(k, attribute);
    host().return_nil();
}

// SSWITCH(@image, from1, to1, ..., from6, to6).
void sswitch() {
    const Bytes image(1);
    std::array<int16_t, 6> from{}, to{};
    for (int i = 0; i < 6; ++i) {
        from[static_cast<size_t>(i)] = host().param_int(2 + 2 * i);
        to[static_cast<size_t>(i)] = host().param_int(3 + 2 * i);
    }
    // 1. The image's length before its first NUL.
    const int64_t len = image.length();
    // 2. Each attribute byte against from 1 to 6 in order; the first that names it gives its new
    //    value, and the next cell is looked at.
    for (int64_t k = 1; k < len; k += 2) {
        const uint8_t attribute = image.get(k);
        for (size_t i = 0; i < from.size(); ++i)
            if (names(from[i], attribute)) {
                image.set(k, low_byte(to[i]));
                break;
            }
    }
    host().return_nil();
}

// BU(@image, n).
void bu() {
    const Bytes image(1);
    const int64_t n = host().param_int(2);
    for (int64_t k = 0; k < n && k < image.size(); k += 2)
        for (const auto &[from, to] : single_counterparts)
            if (image.get(k) == from) {
                image.set(k, to);
                break;
            }
    host().return_nil();
}

// ZSCRTEXT(@image, text, count).
void zscrtext() {
    const Bytes image(1), text(2);
    const int64_t count = host().param_int(3);
    // Byte i of the text into character byte 2i, NULs included. A count past the text's end
    // takes only the bytes the text holds.
    for (int64_t i = 0; i < count && i < text.size() && 2 * i < image.size(); ++i)
        image.set(2 * i, text.get(i));
    host().return_nil();
}

}  // namespace morv::screen_reference::cells

namespace morv::screen_reference::colours {
namespace {

// Codes 128 to 255 are graphics characters; the rest are text.
bool is_graphics(uint8_t character) { return character >= 128; }

}  // namespace

// CA(text, @image, text attribute, graphics attribute).
void ca() {
    const Bytes text(1), image(2);
    const uint8_t text_attribute = low_byte(host().param_int(3));
    const uint8_t graphics_attribute = low_byte(host().param_int(4));
    const int64_t n = text.length();
    for (int64_t i = 0; i < n && 2 * i < image.size(); ++i) {
        const uint8_t character = text.get(i);
        image.set(2 * i, character);
        image.set(2 * i + 1, is_graphics(character) ? graphics_attribute : text_attribute);
    }
    host().return_nil();
}

// QURSG(@image, graphics attribute).
void qursg() {
    const Bytes image(1);
    const uint8_t graphics_attribute = low_byte(host().param_int(2));
    // Every cell whose character byte comes before the first NUL; its attribute byte may be that
    // NUL, or lie past the image's end (then nothing is written).
    const int64_t n = image.length();
    for (int64_t k = 0; k < n; k += 2)
        if (is_graphics(image.get(k))) image.set(k + 1, graphics_attribute);
    host().return_nil();
}

// ZSCRSAY(text attribute, row, column, text, @image).
void zscrsay() {
    const uint8_t text_attribute = low_byte(host().param_int(1));
    const int64_t row = host().param_int(2);
    const int64_t column = host().param_int(3);
    const Bytes text(4), image(5);
    const int64_t n = text.length();
    // From byte 160 x row + 2 x column on, running on into the next rows; a text character gets
    // the attribute, a graphics character keeps its cell's. Cells before the image's start are
    // dropped; the write ends at its end.
    for (int64_t i = 0, p = 160 * row + 2 * column; i < n && p < image.size(); ++i, p += 2) {
        const uint8_t character = text.get(i);
        image.set(p, character);
        if (!is_graphics(character)) image.set(p + 1, text_attribute);
    }
    host().return_nil();
}

// ZSCRCHR(@map, character, row, column).
void zscrchr() {
    const Bytes map(1);
    const uint8_t character = low_byte(host().param_int(2));
    const int64_t row = host().param_int(3);
    const int64_t column = host().param_int(4);
    map.set(80 * row + column, character);
    host().return_nil();
}

// ZEXTRACTS(@text, image, count).
void zextracts() {
    const Bytes text(1), image(2);
    const int64_t count = host().param_int(3);
    // Cell i's character into byte i, as long as both lie inside their strings.
    for (int64_t i = 0; i < count && i < text.size() && 2 * i < image.size(); ++i)
        text.set(i, image.get(2 * i));
    host().return_nil();
}

}  // namespace morv::screen_reference::colours

namespace morv::screen_reference {

morv_routine_fn find(std::string_view name) {
    if (name == "BS") return boxes::bs;
    if (name == "BL") return boxes::bl;
    if (name == "ZSCRFRAME") return boxes::zscrframe;
    if (name == "BT") return cells::bt;
    if (name == "SSWITCH") return cells::sswitch;
    if (name == "BU") return cells::bu;
    if (name == "ZSCRTEXT") return cells::zscrtext;
    if (name == "CA") return colours::ca;
    if (name == "QURSG") return colours::qursg;
    if (name == "ZSCRSAY") return colours::zscrsay;
    if (name == "ZSCRCHR") return colours::zscrchr;
    if (name == "ZEXTRACTS") return colours::zextracts;
    return nullptr;
}

}  // namespace morv::screen_reference
