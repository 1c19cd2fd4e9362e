// An accessor called through the embedded runtime: by name, which looks the routine up in every
// call, and by the routine resolved once. ZFADE with a logical gives and takes no string, so the
// call is the runtime's own cost; ZCDEFAULT returns a colour string, which the runtime copies
// into the result.
#include <benchmark/benchmark.h>

#include <morv/runtime.h>

#include "bench/allocations.h"

namespace {

void by_name(benchmark::State &state, const char *name, const morv::Value &argument) {
    morv::bench::AllocationCount allocations;
    for (auto _ : state) {
        morv::Value previous = morv::call(name, {argument});
        benchmark::DoNotOptimize(previous);
    }
    allocations.report(state);
}

void by_handle(benchmark::State &state, const char *name, const morv::Value &argument) {
    const morv_routine_fn routine = morv::find_routine(name)->fn;
    morv::bench::AllocationCount allocations;
    for (auto _ : state) {
        morv::Value previous = morv::call(routine, {argument});
        benchmark::DoNotOptimize(previous);
    }
    allocations.report(state);
}

const morv::Value fade = morv::Value::logical(false);
const morv::Value colours = morv::Value::character("W/N,N/W");

BENCHMARK_CAPTURE(by_name, fade, "ZFADE", fade)->Name("accessor/by_name");
BENCHMARK_CAPTURE(by_handle, fade, "ZFADE", fade)->Name("accessor/by_handle");
BENCHMARK_CAPTURE(by_name, colours, "ZCDEFAULT", colours)->Name("accessor/by_name/ZCDEFAULT");
BENCHMARK_CAPTURE(by_handle, colours, "ZCDEFAULT", colours)->Name("accessor/by_handle/ZCDEFAULT");

}  // namespace
