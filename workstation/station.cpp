// STATION and ZDISPCOMB: the workstation's connection number and its active display code, each
// the one byte that its service gives, as a numeric from 0 to 255.
#include <morv/host.h>
#include <morv/routines.h>

#include "core/host_calls.h"
#include "workstation/services.h"

using morv::workstation::services;

extern "C" void morv_station(void) {
    uint8_t connection = services().connection_number();
    morv_return_int(connection);
}

extern "C" void morv_zdispcomb(void) {
    // The alternate code and the acknowledgement are not used; a BIOS without the service is
    // the backend's to answer for.
    uint8_t active = services().display_combination();
    morv_return_int(active);
}
