// The allocation counters of the benchmarks.
#include "bench/allocations.h"

namespace {

// The routine under count, and the allocations made inside it.
morv_routine_fn counted_routine = nullptr;
uint64_t inside = 0;

// A routine takes no parameters, so the one to run comes through counted_routine, and what it
// allocates is added to inside.
void counted() {
    const uint64_t before = morv::bench::allocations();
    counted_routine();
    inside += morv::bench::allocations() - before;
}

}  // namespace

void morv::bench::count_allocations(benchmark::State &state, morv_routine_fn routine,
                                    std::span<const morv::Argument> args) {
    constexpr int calls = 16;
    counted_routine = routine;
    inside = 0;
    const uint64_t before = allocations();
    for (int i = 0; i < calls; ++i) morv::call(counted, args);
    // Also holds what the runtime allocates around the routine: 32 in total with none inside gives
    // call_allocs 2 and allocs 0.
    const uint64_t total = allocations() - before;
    state.counters["allocs"] = static_cast<double>(inside) / calls;
    state.counters["call_allocs"] = static_cast<double>(total) / calls;
}
