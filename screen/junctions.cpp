// Line junctions: ZCALCGRAPH reports the strokes that reach a cell from its four neighbours as
// an arm code, and QURGG gives the box-drawing character that joins exactly those strokes.
#include "screen/junctions.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include <morv/host.h>
#include <morv/routines.h>

#include "routines/text.h"
#include "screen/strokes.h"

namespace morv::screen {
namespace {

// An arm code is four stroke digits, up, right, down, left, read as a decimal number.
struct Junction {
    int16_t arm_code;
    uint8_t character;
};

// Every box-drawing character once, by arm code (ascending: looked up by binary search).
constexpr std::array<Junction, 40> junctions = {{
    {11, 0xBF},    // ┐
    {12, 0xB8},    // ╕
    {21, 0xB7},    // ╖
    {22, 0xBB},    // ╗
    {101, 0xC4},   // ─
    {110, 0xDA},   // ┌
    {111, 0xC2},   // ┬
    {120, 0xD6},   // ╓
    {121, 0xD2},   // ╥
    {202, 0xCD},   // ═
    {210, 0xD5},   // ╒
    {212, 0xD1},   // ╤
    {220, 0xC9},   // ╔
    {222, 0xCB},   // ╦
    {1001, 0xD9},  // ┘
    {1002, 0xBE},  // ╛
    {1010, 0xB3},  // │
    {1011, 0xB4},  // ┤
    {1012, 0xB5},  // ╡
    {1100, 0xC0},  // └
    {1101, 0xC1},  // ┴
    {1110, 0xC3},  // ├
    {1111, 0xC5},  // ┼
    {1200, 0xD4},  // ╘
    {1202, 0xCF},  // ╧
    {1210, 0xC6},  // ╞
    {1212, 0xD8},  // ╪
    {2001, 0xBD},  // ╜
    {2002, 0xBC},  // ╝
    {2020, 0xBA},  // ║
    {2021, 0xB6},  // ╢
    {2022, 0xB9},  // ╣
    {2100, 0xD3},  // ╙
    {2101, 0xD0},  // ╨
    {2120, 0xC7},  // ╟
    {2121, 0xD7},  // ╫
    {2200, 0xC8},  // ╚
    {2202, 0xCA},  // ╩
    {2220, 0xCC},  // ╠
    {2222, 0xCE},  // ╬
}};

constexpr int16_t no_junction = 32;  // the space

// Arms by position in the arm code.
constexpr int arm_up = 0, arm_right = 1, arm_down = 2, arm_left = 3;

constexpr int arm_digit(int16_t arm_code, int arm) {
    constexpr std::array<int, 4> place = {1000, 100, 10, 1};
    return arm_code / place[static_cast<size_t>(arm)] % 10;
}

constexpr bool junctions_well_formed() {
    for (size_t i = 0; i < junctions.size(); ++i) {
        const Junction &j = junctions[i];
        if (i > 0 && junctions[i - 1].arm_code >= j.arm_code) return false;
        if (j.arm_code < 0 || j.arm_code > 2222) return false;
        for (int arm = arm_up; arm <= arm_left; ++arm)
            if (arm_digit(j.arm_code, arm) > 2) return false;
        if (j.character < first_box_code || j.character > last_box_code) return false;
        for (size_t k = 0; k < i; ++k)
            if (junctions[k].character == j.character) return false;
    }
    return junctions.size() == last_box_code - first_box_code + 1u;
}
static_assert(junctions_well_formed(),
              "sorted by arm code, digits 0 to 2, each box character once");

// The neighbour's arm that faces the cell: the down arm of the one above, and so on.
constexpr int facing_arm(int16_t direction) {
    switch (direction) {
        case neighbour_above:
            return arm_down;
        case neighbour_right:
            return arm_left;
        case neighbour_below:
            return arm_up;
        default:
            return arm_right;
    }
}

// Each stroke set holds exactly the characters whose facing arm here has the set's stroke.
constexpr bool stroke_sets_agree() {
    for (const StrokeSet &set : stroke_sets) {
        const int arm = facing_arm(set.direction);
        const int stroke = set.digit - no_stroke;
        size_t with_stroke = 0;
        for (const Junction &j : junctions)
            if (arm_digit(j.arm_code, arm) == stroke) ++with_stroke;
        if (with_stroke != set.codes.size()) return false;
        for (uint8_t code : set.codes) {
            const auto row =
                std::find_if(junctions.begin(), junctions.end(),
                             [code](const Junction &j) { return j.character == code; });
            if (row == junctions.end() || arm_digit(row->arm_code, arm) != stroke) return false;
        }
    }
    return true;
}
static_assert(stroke_sets_agree(),
              "the stroke sets and the junction table describe the same strokes");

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
