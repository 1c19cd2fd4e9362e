// load_state.h: the library's process-wide state as one value, so that every test and every fuzz
// input can start from the load state and compare what calls leave behind.
//
// The routines never reset their state; a program of tests runs many cases in one process, so
// it puts the load values back before each. Built for the tests and the fuzz targets only.
#ifndef MORV_TESTING_LOAD_STATE_H
#define MORV_TESTING_LOAD_STATE_H

#include "screen/junctions.h"
#include "settings/store.h"
#include "workstation/capture.h"

namespace morv::load_state {

struct State {
    settings::Store store;                  // the settings store
    workstation::CaptureRecord capture;     // the capture-flags record
    screen::ArmCodeBuffer junction_result;  // ZCALCGRAPH's result buffer

    friend bool operator==(const State &a, const State &b);
};

inline constexpr State at_load = {settings::store_at_load, workstation::capture_record_at_load,
                                  screen::arm_code_at_load};

State now();
void restore(const State &state);

// restore(at_load), and the default platform backend in place of any other installed.
void restore_load_state();

}  // namespace morv::load_state

#endif
