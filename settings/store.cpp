// The settings store, which the accessors and the colour-code codec read and write, and its lock.
#include "settings/store.h"

#include <thread>

namespace morv::settings {

constinit Store store = store_at_load;
constinit Lock store_lock;

void Lock::wait() {
    // Reads until it looks free, then tries again: the exchange alone would pull the line to
    // this core on every try. Past the first spins the holder is most likely descheduled.
    for (int spins = 0;;) {
        if (!held_.load(std::memory_order_relaxed) &&
            !held_.exchange(true, std::memory_order_acquire))
            return;
        if (spins < 64)
            ++spins;
        else
            std::this_thread::yield();
    }
}

}  // namespace morv::settings
