// An accessor called through the embedded runtime: by name, which looks the routine up in every
// call, and by the routine resolved once. ZFADE with a logical gives and takes no string, so the
// call is the runtime's own cost; ZCDEFAULT, asked for its value, returns a colour string, which
// the runtime copies into the result.
#include <benchmark/benchmark.h>

#include <initializer_list>

#include <morv/runtime.h>

#include "bench/allocations.h"

namespace {

void by_name(benchmark::State &state, const char *name,
             std::initializer_list<morv::Argument> args) {
    for (auto _ : state) {
        morv::Value previous = morv::call(name, args);
        benchmark::DoNotOptimize(previous);
    }
    morv::bench::count_allocations(state, morv::find_routine(name)->fn, args);
}

void by_handle(benchmark::State &state, const char *name,
               std::initializer_list<morv::Argument> args) {
    const morv_routine_fn routine = morv::find_routine(name)->fn;
    for (auto _ : state) {
        morv::Value previous = morv::call(routine, args);
        benchmark::DoNotOptimize(previous);
    }
    morv::bench::count_allocations(state, routine, args);
}

// Each call passes the same argument list, as a caller's loop would build it.
void fade_by_name(benchmark::State &state) {
    by_name(state, "ZFADE", {morv::Value::logical(false)});
}
void fade_by_handle(benchmark::State &state) {
    by_handle(state, "ZFADE", {morv::Value::logical(false)});
}
void colours_by_name(benchmark::State &state) { by_name(state, "ZCDEFAULT", {}); }
void colours_by_handle(benchmark::State &state) { by_handle(state, "ZCDEFAULT", {}); }

BENCHMARK(fade_by_name)->Name("accessor/by_name");
BENCHMARK(fade_by_handle)->Name("accessor/by_handle");
BENCHMARK(colours_by_name)->Name("accessor/by_name/ZCDEFAULT");
BENCHMARK(colours_by_handle)->Name("accessor/by_handle/ZCDEFAULT");

}  // namespace
