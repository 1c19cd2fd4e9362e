// The settings store, which the accessors and the colour-code codec read and write.
#include "settings/store.h"

namespace morv::settings {

constinit Store store = store_at_load;

}  // namespace morv::settings
