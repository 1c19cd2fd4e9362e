// The strokes of the box-drawing characters 0xB3 to 0xDA, by which the picture draws them.
#ifndef MORV_VIEW_BOX_STROKES_H
#define MORV_VIEW_BOX_STROKES_H

#include <array>
#include <cstdint>

namespace morv::view {

// 0 no stroke, 1 a single stroke, 2 a double stroke.
struct Strokes {
    uint8_t up, right, down, left;
};

struct BoxCharacter {
    uint8_t code;
    Strokes strokes;
};

inline constexpr uint8_t first_box_code = 0xB3;
inline constexpr uint8_t last_box_code = 0xDA;

// One row a code, in order of code: {code, {up, right, down, left}}.
inline constexpr std::array<BoxCharacter, 40> box_characters = {{
    {0xB3, {1, 0, 1, 0}},  // │
    {0xB4, {1, 0, 1, 1}},  // ┤
    {0xB5, {1, 0, 1, 2}},  // ╡
    {0xB6, {2, 0, 2, 1}},  // ╢
    {0xB7, {0, 0, 2, 1}},  // ╖
    {0xB8, {0, 0, 1, 2}},  // ╕
    {0xB9, {2, 0, 2, 2}},  // ╣
    {0xBA, {2, 0, 2, 0}},  // ║
    {0xBB, {0, 0, 2, 2}},  // ╗
    {0xBC, {2, 0, 0, 2}},  // ╝
    {0xBD, {2, 0, 0, 1}},  // ╜
    {0xBE, {1, 0, 0, 2}},  // ╛
    {0xBF, {0, 0, 1, 1}},  // ┐
    {0xC0, {1, 1, 0, 0}},  // └
    {0xC1, {1, 1, 0, 1}},  // ┴
    {0xC2, {0, 1, 1, 1}},  // ┬
    {0xC3, {1, 1, 1, 0}},  // ├
    {0xC4, {0, 1, 0, 1}},  // ─
    {0xC5, {1, 1, 1, 1}},  // ┼
    {0xC6, {1, 2, 1, 0}},  // ╞
    {0xC7, {2, 1, 2, 0}},  // ╟
    {0xC8, {2, 2, 0, 0}},  // ╚
    {0xC9, {0, 2, 2, 0}},  // ╔
    {0xCA, {2, 2, 0, 2}},  // ╩
    {0xCB, {0, 2, 2, 2}},  // ╦
    {0xCC, {2, 2, 2, 0}},  // ╠
    {0xCD, {0, 2, 0, 2}},  // ═
    {0xCE, {2, 2, 2, 2}},  // ╬
    {0xCF, {1, 2, 0, 2}},  // ╧
    {0xD0, {2, 1, 0, 1}},  // ╨
    {0xD1, {0, 2, 1, 2}},  // ╤
    {0xD2, {0, 1, 2, 1}},  // ╥
    {0xD3, {2, 1, 0, 0}},  // ╙
    {0xD4, {1, 2, 0, 0}},  // ╘
    {0xD5, {0, 2, 1, 0}},  // ╒
    {0xD6, {0, 1, 2, 0}},  // ╓
    {0xD7, {2, 1, 2, 1}},  // ╫
    {0xD8, {1, 2, 1, 2}},  // ╪
    {0xD9, {1, 0, 0, 1}},  // ┘
    {0xDA, {0, 1, 1, 0}},  // ┌
}};

constexpr bool box_table_in_order() {
    for (size_t i = 0; i < box_characters.size(); ++i)
        if (box_characters[i].code != first_box_code + i) return false;
    return true;
}
static_assert(box_table_in_order());

}  // namespace morv::view

#endif
