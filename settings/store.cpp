// The settings store, which the accessors and the colour-code codec read and write, and its lock.
#include "settings/store.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <thread>
#endif

namespace morv::settings {

constinit Store store = store_at_load;
constinit Lock store_lock;

namespace {

// The rest of this time slice to another thread. On Windows the kernel's own call: MinGW's
// std::this_thread::yield() takes sched_yield from winpthread, which a Harbour or xHarbour
// program linking the static library would have to name too.
void yield() {
#ifdef _WIN32
    SwitchToThread();
#else
    std::this_thread::yield();
#endif
}

}  // namespace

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
            yield();
    }
}

}  // namespace morv::settings
