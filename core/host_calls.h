// host_calls.h: the host's operations as the routines call them, through the host that the
// calling thread has registered (morv_set_host, morv_set_call).
//
// Each host registers its table on the thread that calls, around each call, so that two hosts
// can share a process, a thread, or nest one call inside another: the table is thread-local,
// never process-wide. A thread without a host reads as a call without arguments whose results
// go nowhere. Where the host hands the call's arguments over as records, an argument is read
// from its record: a bounds test and a load, no call.
#ifndef MORV_HOST_CALLS_H
#define MORV_HOST_CALLS_H

#include <cstddef>
#include <cstdint>

#include <morv/host.h>

// The library's thread-locals: initial-exec where objects are ELF, so that each read is a load
// at a fixed offset from the thread pointer, not a call to __tls_get_addr (a shared library's
// default). The library still loads with dlopen: glibc keeps a surplus of static TLS for
// libraries so built (512 bytes unless tuned), of which its thread-locals take 32 bytes.
#if defined(__ELF__)
#define MORV_INITIAL_EXEC [[gnu::tls_model("initial-exec")]]
#else
#define MORV_INITIAL_EXEC
#endif

namespace morv::host {

// What the calling thread has registered.
struct Registration {
    const morv_arg *args;   // the call's records, arguments 1 to count; null where it gives none
    unsigned count;         // with records, the arguments passed; 0 without
    const morv_host *host;  // the operations; never null
};

extern constinit thread_local Registration current MORV_INITIAL_EXEC;

// The record of argument n; null beyond the arguments passed and where the host gives none.
inline const morv_arg *record(int n) {
    const Registration &r = current;
    return static_cast<unsigned>(n - 1) < r.count ? &r.args[n - 1] : nullptr;
}

// The answer of operation `op` for an argument without a record: `none` where the host gives
// records (the position is beyond the arguments passed) or leaves op NULL, op's answer otherwise.
template <auto op, typename T>
T without_record(int n, T none) {
    const Registration &r = current;
    if (r.args != nullptr) return none;
    const auto f = r.host->*op;
    return f != nullptr ? f(n) : none;
}

// Argument n's `field` from its record, else the answer of operation `op` (without_record).
template <auto field, auto op, typename T>
inline T read(int n, T none) {
    if (const morv_arg *a = record(n)) [[likely]]
        return a->*field;
    return without_record<op>(n, none);
}

// morv_param_int for a routine that reads many numbers: the host's operation, for a host that
// gives no records, looked up once, a NULL one as the default's. The registration stays as it is
// until the routine returns. The records are read from the thread-local each time: kept in
// registers instead, they made the calls of a host without records spill them around each call.
class IntReader {
public:
    int16_t operator()(int n) const {
        if (const morv_arg *a = record(n)) [[likely]]
            return a->number;
        return op_(n);
    }

private:
    static int16_t none(int) { return 0; }
    int16_t (*op_)(int) = current.args == nullptr && current.host->param_int != nullptr
                              ? current.host->param_int
                              : none;
};

}  // namespace morv::host

// An operation that the host's table leaves NULL is the default's (<morv/host.h>): no arguments,
// the result dropped. The test costs a predicted branch, which an argument with a record never
// reaches; registration checks no operation, so that a host's call pays nothing more for it.
inline int morv_param_count() {
    const morv::host::Registration &r = morv::host::current;
    if (r.args != nullptr) [[likely]]
        return static_cast<int>(r.count);
    const auto op = r.host->param_count;
    return op != nullptr ? op() : 0;
}
inline int morv_param_type(int n) {
    return morv::host::read<&morv_arg::type, &morv_host::param_type>(n, int{MORV_NIL});
}
inline char *morv_param_string(int n) {
    return morv::host::read<&morv_arg::string, &morv_host::param_string>(
        n, static_cast<char *>(nullptr));
}
inline size_t morv_param_length(int n) {
    return morv::host::read<&morv_arg::length, &morv_host::param_length>(n, size_t{0});
}
inline int16_t morv_param_int(int n) {
    return morv::host::read<&morv_arg::number, &morv_host::param_int>(n, int16_t{0});
}
inline int morv_param_logical(int n) {
    return morv::host::read<&morv_arg::logical, &morv_host::param_logical>(n, 0);
}
inline void morv_return_nil() {
    if (const auto op = morv::host::current.host->return_nil) op();
}
inline void morv_return_int(int16_t v) {
    if (const auto op = morv::host::current.host->return_int) op(v);
}
inline void morv_return_string(const char *p) {
    if (const auto op = morv::host::current.host->return_string) op(p);
}
inline void morv_return_logical(int v) {
    if (const auto op = morv::host::current.host->return_logical) op(v);
}

#endif
