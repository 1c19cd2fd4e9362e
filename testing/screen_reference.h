// screen_reference.h: the screen routines stated as their steps, one byte at a time: the reference
// that the library's routines must match byte for byte.
#ifndef MORV_TESTING_SCREEN_REFERENCE_H
#define MORV_TESTING_SCREEN_REFERENCE_H

#include <cstdint>
#include <string_view>

#include <morv/routines.h>

namespace morv::screen_reference {

// The reference of the screen routine named `name` (as xBase code spells it), called
// like the library's own through host.h; nullptr for a routine of another subsystem, or for
// one that has no fast form (ZCALCGRAPH, QURGG, SETGLIST, ZCCOMBOS).
morv_routine_fn find(std::string_view name);

// The stroke classifier as a scan of the stroke sets of the neighbour's side, in their order.
// ZCALCGRAPH's classifier, a table lookup, is checked against this over every input.
namespace strokes {
int graph_type(int16_t character, int16_t direction);
}

}  // namespace morv::screen_reference

#endif
