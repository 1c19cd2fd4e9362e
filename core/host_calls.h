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

namespace morv::host {

// The calling thread's host; never null.
extern constinit thread_local const morv_host *current;

}  // namespace morv::host

inline int morv_param_count() { return morv::host::current->param_count(); }
inline int morv_param_type(int n) { return morv::host::current->param_type(n); }
inline char *morv_param_string(int n) { return morv::host::current->param_string(n); }
inline size_t morv_param_length(int n) { return morv::host::current->param_length(n); }
inline int16_t morv_param_int(int n) { return morv::host::current->param_int(n); }
inline int morv_param_logical(int n) { return morv::host::current->param_logical(n); }
inline void morv_return_nil() { morv::host::current->return_nil(); }
inline void morv_return_int(int16_t v) { morv::host::current->return_int(v); }
inline void morv_return_string(const char *p) { morv::host::current->return_string(p); }
inline void morv_return_logical(int v) { morv::host::current->return_logical(v); }

#endif
