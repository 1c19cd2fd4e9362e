// The settings store, which every routine of colour/ reads and writes.
#include "colour/store.h"

namespace morv::colour {

constinit Store store = store_at_load;

}  // namespace morv::colour
