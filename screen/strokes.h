// strokes.h: which stroke of a box-drawing character reaches a cell from a neighbouring cell.
//
// Eight stroke sets, two for each side a neighbour can lie on: the characters whose stroke
// toward the cell is single, and those whose stroke toward it is double. A neighbour above
// reaches the cell with its down stroke, one to the right with its left stroke, one below with
// its up stroke, one to the left with its right stroke. Any character in no set (letters, the
// space, shades, blocks) reaches the cell with no stroke.
#ifndef MORV_SCREEN_STROKES_H
#define MORV_SCREEN_STROKES_H

#include <array>
#include <cstddef>
#include <cstdint>

namespace morv::screen {

// The box-drawing characters of code page 437: every code from 0xB3 to 0xDA.
constexpr uint8_t first_box_code = 0xB3;  // │
constexpr uint8_t last_box_code = 0xDA;   // ┌

// Where the neighbour lies, as graph_type takes it. Any other value means to the left.
constexpr int16_t neighbour_above = 1;
constexpr int16_t neighbour_right = 2;
constexpr int16_t neighbour_below = 3;
constexpr int16_t neighbour_left = 4;

// Stroke digits, as characters: no stroke, single, double.
constexpr char no_stroke = '0';
constexpr char single_stroke = '1';
constexpr char double_stroke = '2';

constexpr size_t stroke_set_size = 13;

struct StrokeSet {
    int16_t direction;  // where the neighbour lies
    char digit;         // the stroke every character of the set sends toward the cell
    std::array<uint8_t, stroke_set_size> codes;
};

// In the order the classifier tries them: for each direction its single set, then its double set.
inline constexpr std::array<StrokeSet, 8> stroke_sets = {{
    {neighbour_above,
     single_stroke,
     {0xB3, 0xB4, 0xB5, 0xB8, 0xBF, 0xC2, 0xC3, 0xC5, 0xC6, 0xD1, 0xD5, 0xD8,
      0xDA}},  // │┤╡╕┐┬├┼╞╤╒╪┌
    {neighbour_above,
     double_stroke,
     {0xBA, 0xC9, 0xC7, 0xB6, 0xB9, 0xCC, 0xCE, 0xD7, 0xBB, 0xCB, 0xD2, 0xD6,
      0xB7}},  // ║╔╟╢╣╠╬╫╗╦╥╓╖
    {neighbour_right,
     single_stroke,
     {0xB4, 0xB6, 0xB7, 0xBD, 0xBF, 0xC1, 0xC2, 0xC4, 0xC5, 0xD2, 0xD7, 0xD9,
      0xD0}},  // ┤╢╖╜┐┴┬─┼╥╫┘╨
    {neighbour_right,
     double_stroke,
     {0xCD, 0xB5, 0xB8, 0xB9, 0xBC, 0xBE, 0xCA, 0xCB, 0xCE, 0xCF, 0xD1, 0xD8,
      0xBB}},  // ═╡╕╣╝╛╩╦╬╧╤╪╗
    {neighbour_below,
     single_stroke,
     {0xB3, 0xB4, 0xB5, 0xBE, 0xC0, 0xC1, 0xC3, 0xC5, 0xC6, 0xCF, 0xD4, 0xD8,
      0xD9}},  // │┤╡╛└┴├┼╞╧╘╪┘
    {neighbour_below,
     double_stroke,
     {0xB6, 0xB9, 0xBA, 0xBC, 0xBD, 0xC7, 0xC8, 0xCA, 0xCC, 0xCE, 0xD0, 0xD3,
      0xD7}},  // ╢╣║╝╜╟╚╩╠╬╨╙╫
    {neighbour_left,
     single_stroke,
     {0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC7, 0xD0, 0xD2, 0xD3, 0xD6, 0xD7,
      0xDA}},  // └┴┬├─┼╟╨╥╙╓╫┌
    {neighbour_left,
     double_stroke,
     {0xC6, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xD1, 0xD4, 0xD5,
      0xD8}},  // ╞╚╔╩╦╠═╬╧╤╘╒╪
}};

// The stroke digit ('0', '1' or '2') that the character sends toward a cell from the neighbour
// position `direction`.
int graph_type(int16_t character, int16_t direction);

}  // namespace morv::screen

#endif
