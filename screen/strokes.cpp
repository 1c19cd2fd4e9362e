// The stroke classifier: the stroke a neighbour's character sends toward a cell.
#include "screen/strokes.h"

#include <array>
#include <cstddef>

#include "screen/box_strokes.h"

namespace morv::screen {
namespace {

// For each side a neighbour can lie on (above, right, below, left), the stroke digit that every
// code sends toward the cell: the stroke on the character's side that faces it.
constexpr std::array<std::array<char, 256>, 4> strokes_toward = [] {
    std::array<std::array<char, 256>, 4> table{};
    for (unsigned code = 0; code < 256; ++code) {
        const Strokes s = strokes_of(code);
        const std::array<uint8_t, 4> facing = {s.down, s.left, s.up, s.right};
        for (size_t side = 0; side < table.size(); ++side)
            table[side][code] = static_cast<char>(no_stroke + facing[side]);
    }
    return table;
}();

}  // namespace

int graph_type(int16_t character, int16_t direction) {
    // Above, to the right and below have a side of their own; every other value is to the left.
    const size_t side = direction >= neighbour_above && direction <= neighbour_below
                            ? static_cast<size_t>(direction - neighbour_above)
                            : 3;
    // The character is compared on its low 8 bits, so that a sign-extended byte matches too.
    return strokes_toward[side][static_cast<uint8_t>(character)];
}

}  // namespace morv::screen
