// The platform services in use, and the default backend: a workstation without a network shell.
#include "workstation/services.h"

namespace morv::workstation {
namespace {

constexpr uint8_t no_connection = 0;
// Also the answer on a video BIOS without Read Display Combination Code: the backend decides
// what stands for a code it cannot read, and this one has none to read.
constexpr uint8_t vga_colour = 8;
constexpr uint8_t no_shell = 0xFF;  // any status but 0 is a failure

constexpr morv_services default_services = {
    [] { return no_connection; },
    [] { return vga_colour; },
    [](const uint8_t *, uint16_t) { return 0; },
    [](uint8_t) { return no_shell; },
};

morv_services installed = default_services;

}  // namespace

const morv_services &services() { return installed; }

}  // namespace morv::workstation

extern "C" void morv_set_services(const morv_services *s) {
    using morv::workstation::default_services;
    morv_services chosen = s != nullptr ? *s : default_services;
    // An operation that a backend leaves unset is the default's, so that no routine calls NULL.
    if (chosen.connection_number == nullptr)
        chosen.connection_number = default_services.connection_number;
    if (chosen.display_combination == nullptr)
        chosen.display_combination = default_services.display_combination;
    if (chosen.set_capture_flags == nullptr)
        chosen.set_capture_flags = default_services.set_capture_flags;
    if (chosen.lpt_capture == nullptr) chosen.lpt_capture = default_services.lpt_capture;
    morv::workstation::installed = chosen;
}
