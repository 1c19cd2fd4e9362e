// An accessor called through the embedded runtime: by name, which looks the routine up in every
// call, and by the routine resolved once. ZFADE with a logical gives and takes no string, so the
// call is the runtime's own cost; ZCDEFAULT, asked for its value, returns a colour string, which
// the runtime copies into the result; ZCURPROC, given a procedure name by value, reads a string
// argument that it does not write.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>

#include <morv/runtime.h>

#include "bench/allocations.h"

namespace {

// "call_allocs" as the timed calls made them. count_allocations calls the routine through a
// wrapper of its own, which the routine table does not list, so that the runtime copies every
// string passed by value, where a call of the routine itself copies only those it writes.
void set_call_allocations(benchmark::State &state, uint64_t made) {
    state.counters["call_allocs"] =
        static_cast<double>(made) / static_cast<double>(state.iterations());
}

void by_name(benchmark::State &state, const char *name,
             std::initializer_list<morv::Argument> args) {
    const uint64_t before = morv::bench::allocations();
    for (auto _ : state) {
        morv::Value previous = morv::call(name, args);
        benchmark::DoNotOptimize(previous);
    }
    const uint64_t made = morv::bench::allocations() - before;
    morv::bench::count_allocations(state, morv::find_routine(name)->fn, args);
    set_call_allocations(state, made);
}

void by_handle(benchmark::State &state, const char *name,
               std::initializer_list<morv::Argument> args) {
    const morv_routine_fn routine = morv::find_routine(name)->fn;
    const uint64_t before = morv::bench::allocations();
    for (auto _ : state) {
        morv::Value previous = morv::call(routine, args);
        benchmark::DoNotOptimize(previous);
    }
    const uint64_t made = morv::bench::allocations() - before;
    morv::bench::count_allocations(state, routine, args);
    set_call_allocations(state, made);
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
void procedure_by_name(benchmark::State &state) {
    by_name(state, "ZCURPROC", {morv::Value::character("MAIN")});
}
void procedure_by_handle(benchmark::State &state) {
    by_handle(state, "ZCURPROC", {morv::Value::character("MAIN")});
}

BENCHMARK(fade_by_name)->Name("accessor/by_name");
BENCHMARK(fade_by_handle)->Name("accessor/by_handle");
BENCHMARK(colours_by_name)->Name("accessor/by_name/ZCDEFAULT");
BENCHMARK(colours_by_handle)->Name("accessor/by_handle/ZCDEFAULT");
BENCHMARK(procedure_by_name)->Name("accessor/by_name/ZCURPROC");
BENCHMARK(procedure_by_handle)->Name("accessor/by_handle/ZCURPROC");

}  // namespace
