// The library's process-wide state, read and put back whole.
#include "testing/load_state.h"

#include <cstring>

#include <morv/routines.h>

namespace morv::load_state {

bool operator==(const State &a, const State &b) {
    // The store has no padding (settings/store.h), so its bytes compare.
    return std::memcmp(&a.store, &b.store, sizeof a.store) == 0 && a.capture == b.capture &&
           a.junction_result == b.junction_result;
}

State now() { return {settings::store, workstation::capture_record, screen::arm_code_buffer}; }

void restore(const State &state) {
    settings::store = state.store;
    workstation::capture_record = state.capture;
    screen::arm_code_buffer = state.junction_result;
}

void restore_load_state() {
    restore(at_load);
    morv_set_services(nullptr);
}

}  // namespace morv::load_state
