// The strokes of the box-drawing characters 0xB3 to 0xDA, by which the picture draws them: the
// routines' own table (screen/box_strokes.h), so that the picture joins what the junction
// routines join.
#ifndef MORV_VIEW_BOX_STROKES_H
#define MORV_VIEW_BOX_STROKES_H

#include <array>
#include <cstddef>
#include <cstdint>

#include "screen/box_strokes.h"

namespace morv::view {

// 0 no stroke, 1 a single stroke, 2 a double stroke.
using morv::screen::Strokes;

struct BoxCharacter {
    uint8_t code;
    Strokes strokes;
};

using morv::screen::first_box_code;
using morv::screen::last_box_code;

// One row a code, in order of code.
inline constexpr std::array<BoxCharacter, morv::screen::box_codes> box_characters = [] {
    std::array<BoxCharacter, morv::screen::box_codes> table{};
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = {static_cast<uint8_t>(first_box_code + i), morv::screen::box_strokes[i]};
    return table;
}();

}  // namespace morv::view

#endif
