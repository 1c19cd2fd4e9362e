// box_strokes.h: the strokes of code page 437's box-drawing characters, the one table that every
// use of them is derived from: the stroke classifier, the junction table, BU's single-line
// counterparts and the picture's glyphs.
#ifndef MORV_SCREEN_BOX_STROKES_H
#define MORV_SCREEN_BOX_STROKES_H

#include <array>
#include <cstddef>
#include <cstdint>

namespace morv::screen {

// The box-drawing characters of code page 437: every code from 0xB3 to 0xDA.
inline constexpr uint8_t first_box_code = 0xB3;  // │
inline constexpr uint8_t last_box_code = 0xDA;   // ┌
inline constexpr size_t box_codes = last_box_code - first_box_code + 1;

constexpr bool is_box_code(unsigned code) {
    return code >= first_box_code && code <= last_box_code;
}

// The stroke on each side of a character: 0 none, 1 single, 2 double.
struct Strokes {
    uint8_t up, right, down, left;
};

// One row a code, from first_box_code on: {up, right, down, left}.
inline constexpr std::array<Strokes, box_codes> box_strokes = {{
    {1, 0, 1, 0},  // B3 │
    {1, 0, 1, 1},  // B4 ┤
    {1, 0, 1, 2},  // B5 ╡
    {2, 0, 2, 1},  // B6 ╢
    {0, 0, 2, 1},  // B7 ╖
    {0, 0, 1, 2},  // B8 ╕
    {2, 0, 2, 2},  // B9 ╣
    {2, 0, 2, 0},  // BA ║
    {0, 0, 2, 2},  // BB ╗
    {2, 0, 0, 2},  // BC ╝
    {2, 0, 0, 1},  // BD ╜
    {1, 0, 0, 2},  // BE ╛
    {0, 0, 1, 1},  // BF ┐
    {1, 1, 0, 0},  // C0 └
    {1, 1, 0, 1},  // C1 ┴
    {0, 1, 1, 1},  // C2 ┬
    {1, 1, 1, 0},  // C3 ├
    {0, 1, 0, 1},  // C4 ─
    {1, 1, 1, 1},  // C5 ┼
    {1, 2, 1, 0},  // C6 ╞
    {2, 1, 2, 0},  // C7 ╟
    {2, 2, 0, 0},  // C8 ╚
    {0, 2, 2, 0},  // C9 ╔
    {2, 2, 0, 2},  // CA ╩
    {0, 2, 2, 2},  // CB ╦
    {2, 2, 2, 0},  // CC ╠
    {0, 2, 0, 2},  // CD ═
    {2, 2, 2, 2},  // CE ╬
    {1, 2, 0, 2},  // CF ╧
    {2, 1, 0, 1},  // D0 ╨
    {0, 2, 1, 2},  // D1 ╤
    {0, 1, 2, 1},  // D2 ╥
    {2, 1, 0, 0},  // D3 ╙
    {1, 2, 0, 0},  // D4 ╘
    {0, 2, 1, 0},  // D5 ╒
    {0, 1, 2, 0},  // D6 ╓
    {2, 1, 2, 1},  // D7 ╫
    {1, 2, 1, 2},  // D8 ╪
    {1, 0, 0, 1},  // D9 ┘
    {0, 1, 1, 0},  // DA ┌
}};

// The strokes of any code: none for a code outside the box-drawing range.
constexpr Strokes strokes_of(unsigned code) {
    return is_box_code(code) ? box_strokes[code - first_box_code] : Strokes{0, 0, 0, 0};
}

// The four strokes as an arm code: up, right, down, left, read as a decimal number.
constexpr int16_t arm_code(Strokes s) {
    return static_cast<int16_t>(s.up * 1000 + s.right * 100 + s.down * 10 + s.left);
}

// Every character joins at least two strokes, and no two characters join the same ones.
static_assert([] {
    for (size_t i = 0; i < box_codes; ++i) {
        const Strokes s = box_strokes[i];
        if (s.up > 2 || s.right > 2 || s.down > 2 || s.left > 2) return false;
        if ((s.up != 0) + (s.right != 0) + (s.down != 0) + (s.left != 0) < 2) return false;
        for (size_t j = 0; j < i; ++j)
            if (arm_code(box_strokes[j]) == arm_code(s)) return false;
    }
    return true;
}());

}  // namespace morv::screen

#endif
