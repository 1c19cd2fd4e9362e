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

// The size of this first layout of morv_call, the least that any host's holds: a later header's
// only grows.
constexpr size_t first_call_size = sizeof(morv_call);

}  // namespace

constinit thread_local Registration current MORV_INITIAL_EXEC = {nullptr, 0, &none};

}  // namespace morv::host

extern "C" const morv_host *morv_set_host(const morv_host *h) {
    using morv::host::current;
    const morv_host *before = current.host;
    current = {nullptr, 0, h != nullptr ? h : &morv::host::none};
    return before == &morv::host::none ? nullptr : before;
}

// A call of a size below the first layout's is none this library knows: no host. One whose
// records it does not know (another arg_size) is its operations alone, and a negative count is
// a call without arguments. The registration replaced is written in the first layout, which
// every host's morv_call holds, its host as morv_current_host() gives it.
extern "C" void morv_set_call(const morv_call *call, morv_call *before) {
    using morv::host::current;
    morv::host::Registration now = {nullptr, 0, &morv::host::none};
    if (call != nullptr && call->size >= morv::host::first_call_size) [[likely]] {
        if (call->host != nullptr) now.host = call->host;
        if (call->args != nullptr && call->arg_size == sizeof(morv_arg)) [[likely]] {
            now.args = call->args;
            now.count = call->count > 0 ? static_cast<unsigned>(call->count) : 0u;
        }
    }
    if (before != nullptr)
        *before = MORV_CALL(current.host, current.args, static_cast<int>(current.count));
    current = now;
}

extern "C" const morv_host *morv_current_host(void) { return morv::host::current.host; }
