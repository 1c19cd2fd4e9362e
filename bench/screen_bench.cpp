// The screen routines through the embedded runtime, each routine resolved once and every string
// passed by reference, beside memcpy and memset of images of the same size in the same run:
// screen/<ROUTINE>/<bytes>, baseline/memcpy/<bytes>, baseline/memset/<bytes>. The user counter
// "allocs" is the heap allocations per call made inside the routine (the runtime's own around
// the call are not counted).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include <morv/runtime.h>

#include "bench/screen_jobs.h"

namespace {

using namespace morv::screen_bench;

// A job's strings as variables of the runtime and its argument list referring to them.
struct Call {
    std::vector<morv::Value> variables;
    std::vector<morv::Argument> args;
};

std::vector<Call> calls(std::string_view routine, int64_t bytes) {
    std::vector<Call> out;
    for (const Job &job : jobs(routine, bytes)) {
        Call &call = out.emplace_back();
        for (const std::string &s : job.strings)
            call.variables.push_back(morv::Value::character(s));
        for (const Arg &a : job.args)
            call.args.push_back(a.string >= 0
                                    ? morv::ref(call.variables[static_cast<size_t>(a.string)])
                                    : morv::Argument(morv::Value::numeric(a.number)));
    }
    return out;
}

// The routine under count: `counted` runs it with the count on.
morv_routine_fn counted_routine = nullptr;
void counted() {
    counting = true;
    counted_routine();
    counting = false;
}

void routine(benchmark::State &state, std::string_view name, int64_t bytes) {
    const morv_routine_fn fn = morv::find_routine(name)->fn;
    std::vector<Call> work = calls(name, bytes);

    counted_routine = fn;
    allocations = 0;
    for (const Call &call : work) morv::call(counted, call.args);
    state.counters["allocs"] = static_cast<double>(allocations) / static_cast<double>(work.size());

    size_t next = 0;
    for (auto _ : state) {
        morv::Value result = morv::call(fn, work[next].args);
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
        if (++next == work.size()) next = 0;
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

const bool registered = [] {
    for (int64_t bytes : sizes) {
        const std::string size = std::to_string(bytes);
        benchmark::RegisterBenchmark(("baseline/memcpy/" + size).c_str(), memcpy_baseline, bytes);
        benchmark::RegisterBenchmark(("baseline/memset/" + size).c_str(), memset_baseline, bytes);
        for (std::string_view name : routines)
            if (whole_image(name, bytes))
                benchmark::RegisterBenchmark(("screen/" + std::string(name) + "/" + size).c_str(),
                                             routine, name, bytes);
    }
    return true;
}();

}  // namespace
