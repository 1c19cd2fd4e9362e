/* services.h: the four platform services behind the workstation routines, and the call that
 * installs a backend for them.
 *
 * STATION, ZDISPCOMB, _SETSPOOL and _SPOOL reach the network shell and the video BIOS through
 * these operations and nothing else. The default backend is a workstation without a network
 * shell: connection number 0, display code 8 (VGA, colour), both capture services failing. */
#ifndef MORV_WORKSTATION_SERVICES_H
#define MORV_WORKSTATION_SERVICES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct morv_services {
    uint8_t (*connection_number)(void);   /* NetWare Get Connection Number */
    uint8_t (*display_combination)(void); /* BIOS Read Display Combination Code: the active code */
    int (*set_capture_flags)(const uint8_t *record,
                             uint16_t length);   /* nonzero when the service reports success */
    uint8_t (*lpt_capture)(uint8_t subfunction); /* status byte, 0 for success */
} morv_services;
void morv_set_services(const morv_services *s); /* NULL restores the default */

#ifdef __cplusplus
}

namespace morv::workstation {

// The backend installed now; every operation of it is set.
const morv_services &services();

}  // namespace morv::workstation
#endif

#endif
