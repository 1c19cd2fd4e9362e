// junctions.h: ZCALCGRAPH's result buffer, the one static record of the screen routines.
#ifndef MORV_SCREEN_JUNCTIONS_H
#define MORV_SCREEN_JUNCTIONS_H

#include <array>

namespace morv::screen {

// Four stroke digits and a NUL; four spaces at load. Each call of ZCALCGRAPH overwrites it whole.
using ArmCodeBuffer = std::array<char, 5>;
inline constexpr ArmCodeBuffer arm_code_at_load = {' ', ' ', ' ', ' ', '\0'};
extern ArmCodeBuffer arm_code_buffer;

}  // namespace morv::screen

#endif
