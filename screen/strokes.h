// strokes.h: which stroke of a box-drawing character reaches a cell from a neighbouring cell.
//
// A neighbour above reaches the cell with its down stroke, one to the right with its left stroke,
// one below with its up stroke, one to the left with its right stroke (box_strokes.h). Any
// character outside the box-drawing range (letters, the space, shades, blocks) reaches the cell
// with no stroke.
#ifndef MORV_SCREEN_STROKES_H
#define MORV_SCREEN_STROKES_H

#include <cstdint>

namespace morv::screen {

// Where the neighbour lies, as graph_type takes it. Any other value means to the left.
constexpr int16_t neighbour_above = 1;
constexpr int16_t neighbour_right = 2;
constexpr int16_t neighbour_below = 3;
constexpr int16_t neighbour_left = 4;

// Stroke digits, as characters: no stroke, single, double.
constexpr char no_stroke = '0';
constexpr char single_stroke = '1';
constexpr char double_stroke = '2';

// The stroke digit ('0', '1' or '2') that the character sends toward a cell from the neighbour
// position `direction`.
int graph_type(int16_t character, int16_t direction);

}  // namespace morv::screen

#endif
