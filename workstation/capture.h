// capture.h: the capture-flags record, which _SETSPOOL fills and hands to the network shell.
#ifndef MORV_WORKSTATION_CAPTURE_H
#define MORV_WORKSTATION_CAPTURE_H

#include <array>
#include <cstddef>
#include <cstdint>

namespace morv::workstation {

// Laid out as Set Default Capture Flags takes it:
//
//   0 status | 1 print flags | 2 tab size | 3 server printer | 4 copies | 5 form type |
//   6 reserved | 7..19 banner text, NUL-padded | 20 reserved | 21 local printer |
//   22..23 flush time-out in clock ticks, little-endian
//
// Print flags: bit 7 prints a banner page; bits 5 and 6 are set at load and never changed.
constexpr size_t capture_record_size = 24;
using CaptureRecord = std::array<uint8_t, capture_record_size>;

inline constexpr CaptureRecord capture_record_at_load = {
    0,                                         // status
    0x60,                                      // print flags
    0,                                         // tab size
    0,                                         // server printer
    1,                                         // copies
    0,                                         // form type
    0,                                         // reserved
    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // banner text
    0,                                         // reserved
    0,                                         // local printer
    0,    0,                                   // flush time-out
};

// Kept for the whole run, changed only by _SETSPOOL.
extern CaptureRecord capture_record;

}  // namespace morv::workstation

#endif
