// Line junctions: ZCALCGRAPH reports the strokes that reach a cell from its four neighbours as
// an arm code, and QURGG gives the box-drawing character that joins exactly those strokes.
#include "screen/junctions.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include <morv/host.h>
#include <morv/routines.h>

#include "core/text.h"
#include "screen/box_strokes.h"
#include "screen/strokes.h"

namespace morv::screen {
namespace {

// A junction: the arm code of a box-drawing character's strokes (box_strokes.h), and the character.
struct Junction {
    int16_t arm_code;
    uint8_t character;
};

// Every box-drawing character once, by arm code (ascending: looked up by binary search).
constexpr std::array<Junction, box_codes> junctions = [] {
    std::array<Junction, box_codes> table{};
    for (size_t i = 0; i < box_codes; ++i)
        table[i] = {arm_code(box_strokes[i]), static_cast<uint8_t>(first_box_code + i)};
    std::sort(table.begin(), table.end(),
              [](const Junction &a, const Junction &b) { return a.arm_code < b.arm_code; });
    return table;
}();

constexpr int16_t no_junction = 32;  // the space

// The junction character as a signed 8-bit number (its code minus 256), or a space.
int16_t junction_value(int16_t arm_code) {
    const auto row =
        std::lower_bound(junctions.begin(), junctions.end(), arm_code,
                         [](const Junction &j, int16_t code) { return j.arm_code < code; });
    if (row == junctions.end() || row->arm_code != arm_code) return no_junction;
    return static_cast<int16_t>(row->character - 256);
}

// The character bytes of the four neighbours in a 3 × 3 image, in arm-code order.
struct Neighbour {
    int64_t offset;
    int16_t direction;
};
constexpr std::array<Neighbour, 4> neighbours = {{
    {2, neighbour_above},
    {10, neighbour_right},
    {14, neighbour_below},
    {6, neighbour_left},
}};

}  // namespace

// The result (junctions.h).
constinit ArmCodeBuffer arm_code_buffer = arm_code_at_load;

}  // namespace morv::screen

using namespace morv::screen;

extern "C" void morv_zcalcgraph(void) {
    const morv::Text image = morv::Text::argument(1);

    // A neighbour whose byte is not there (no image, not a string, too short) reads as NUL,
    // which is in no stroke set: it counts as no stroke.
    for (size_t arm = 0; arm < neighbours.size(); ++arm)
        arm_code_buffer[arm] = static_cast<char>(
            graph_type(image.at(neighbours[arm].offset), neighbours[arm].direction));
    morv_return_string(arm_code_buffer.data());
}

extern "C" void morv_qurgg(void) {
    const int16_t arm_code = morv_param_int(1);
    morv_return_int(junction_value(arm_code));
}
