// services.h: the platform services in use, as the workstation routines reach them. Their C
// interface, the backend a program installs, is in <morv/routines.h>.
#ifndef MORV_WORKSTATION_SERVICES_H
#define MORV_WORKSTATION_SERVICES_H

#include <morv/routines.h>

namespace morv::workstation {

// The backend installed now; every operation of it is set.
const morv_services &services();

}  // namespace morv::workstation

#endif
