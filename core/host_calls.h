// host_calls.h: the host's operations as the routines call them, through the host that the
// calling thread has registered (morv_set_host).
//
// Each host registers its table on the thread that calls, around each call, so that two hosts
// can share a process, a thread, or nest one call inside another: the table is thread-local,
// never process-wide. A thread without a host reads as a call without arguments whose results
// go nowhere.
#ifndef MORV_HOST_CALLS_H
#define MORV_HOST_CALLS_H

#include <cstddef>
#include <cstdint>

#include <morv/host.h>

// The library's thread-locals: initial-exec where objects are ELF, so that each read is a load
// at a fixed offset from the thread pointer, not a call to __tls_get_addr (a shared library's
// default). The library still loads with dlopen: glibc keeps a surplus of static TLS for
// libraries so built (512 bytes unless tuned), of which its thread-locals take 16 bytes.
#if defined(__ELF__)
#define MORV_INITIAL_EXEC [[gnu::tls_model("initial-exec")]]
#else
#define MORV_INITIAL_EXEC
#endif

namespace morv::host {

// The calling thread's host; never null.
extern constinit thread_local const morv_host *current MORV_INITIAL_EXEC;

// morv_param_int with the host's operation looked up once, a NULL one as the default's, for a
// routine that reads many numbers: the host stays registered until the routine returns.
class IntReader {
public:
    int16_t operator()(int n) const { return op_(n); }

private:
    static int16_t none(int) { return 0; }
    int16_t (*op_)(int) = current->param_int != nullptr ? current->param_int : none;
};

}  // namespace morv::host

// An operation that the host's table leaves NULL is the default's (<morv/host.h>): no arguments,
// the result dropped. The test costs a predicted branch; registration checks nothing, so that a
// host's call pays nothing more for it.
inline int morv_param_count() {
    const auto op = morv::host::current->param_count;
    return op != nullptr ? op() : 0;
}
inline int morv_param_type(int n) {
    const auto op = morv::host::current->param_type;
    return op != nullptr ? op(n) : MORV_NIL;
}
inline char *morv_param_string(int n) {
    const auto op = morv::host::current->param_string;
    return op != nullptr ? op(n) : nullptr;
}
inline size_t morv_param_length(int n) {
    const auto op = morv::host::current->param_length;
    return op != nullptr ? op(n) : 0;
}
inline int16_t morv_param_int(int n) {
    const auto op = morv::host::current->param_int;
    return op != nullptr ? op(n) : int16_t{0};
}
inline int morv_param_logical(int n) {
    const auto op = morv::host::current->param_logical;
    return op != nullptr ? op(n) : 0;
}
inline void morv_return_nil() {
    if (const auto op = morv::host::current->return_nil) op();
}
inline void morv_return_int(int16_t v) {
    if (const auto op = morv::host::current->return_int) op(v);
}
inline void morv_return_string(const char *p) {
    if (const auto op = morv::host::current->return_string) op(p);
}
inline void morv_return_logical(int v) {
    if (const auto op = morv::host::current->return_logical) op(v);
}

#endif
