// allocations.h: a count of the heap allocations a benchmark binary makes, for the user counter
// "allocs" (allocations per call, expected 0).
//
// Every allocation through operator new is counted: the library, the runtime and the standard
// containers all allocate that way.
#ifndef MORV_BENCH_ALLOCATIONS_H
#define MORV_BENCH_ALLOCATIONS_H

#include <benchmark/benchmark.h>

#include <cstdint>

namespace morv::bench {

// Allocations made since the program started.
uint64_t allocations();

// Counts the allocations made while it lives; `report` sets the counter "allocs" of `state` to
// the count per iteration.
class AllocationCount {
public:
    AllocationCount() : start_(allocations()) {}
    void report(benchmark::State &state) const {
        const double per_call = state.iterations() == 0
                                    ? 0.0
                                    : static_cast<double>(allocations() - start_) /
                                          static_cast<double>(state.iterations());
        state.counters["allocs"] = per_call;
    }

private:
    uint64_t start_;
};

}  // namespace morv::bench

#endif
