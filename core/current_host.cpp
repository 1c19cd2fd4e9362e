// The registration of a host, and the host of a thread that has none.
#include <morv/routines.h>

#include "core/host_calls.h"

namespace morv::host {
namespace {

int no_count() { return 0; }
int no_type(int) { return MORV_NIL; }
char *no_string(int) { return nullptr; }
size_t no_length(int) { return 0; }
int16_t no_int(int) { return 0; }
int no_logical(int) { return 0; }
void drop() {}
void drop_int(int16_t) {}
void drop_string(const char *) {}
void drop_logical(int) {}

constexpr morv_host none = {no_count,   no_type, no_string, no_length,   no_int,
                            no_logical, drop,    drop_int,  drop_string, drop_logical};

}  // namespace

constinit thread_local const morv_host *current MORV_INITIAL_EXEC = &none;

}  // namespace morv::host

extern "C" const morv_host *morv_set_host(const morv_host *h) {
    const morv_host *before = morv::host::current;
    morv::host::current = h != nullptr ? h : &morv::host::none;
    return before == &morv::host::none ? nullptr : before;
}

extern "C" const morv_host *morv_current_host(void) { return morv::host::current; }
