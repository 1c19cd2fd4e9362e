// allocations.h: heap allocations counted in a benchmark binary, for the user counters
// "allocs" (per call, inside the routine: expected 0) and "call_allocs" (per call through the
// embedded runtime, the routine's own included).
#ifndef MORV_BENCH_ALLOCATIONS_H
#define MORV_BENCH_ALLOCATIONS_H

#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>

#include <morv/runtime.h>

#include "testing/allocations.h"

namespace morv::bench {

// Allocations made since the program started (testing/allocations.cpp counts them).
using morv::testing::allocations;

// Calls `routine` through the runtime a few times, outside the timed loop, and sets both
// counters of `state`.
void count_allocations(benchmark::State &state, morv_routine_fn routine,
                       std::span<const morv::Argument> args);

}  // namespace morv::bench

#endif
