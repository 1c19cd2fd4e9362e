// The routine table: every routine of routines.def under its xBase name, with the arguments it
// writes.
#include <array>

#include <morv/routines.h>

namespace {

constexpr morv_routine table[] = {
#define MORV_ROUTINE(xbase_name, c_name, writes) {#xbase_name, morv_##c_name, writes},
#include <morv/routines.def>
#undef MORV_ROUTINE
};

}  // namespace

extern "C" const morv_routine *morv_routines(size_t *count) {
    if (count != nullptr) *count = std::size(table);
    return table;
}
