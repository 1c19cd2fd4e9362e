// The screen routines through the embedded runtime, each routine resolved once and every string
// passed by reference, beside memcpy and memset of images of the same size in the same run:
// screen/<ROUTINE>/<bytes>, baseline/memcpy/<bytes>, baseline/memset/<bytes>. The user counter
// "allocs" is the heap allocations per call made inside the routine (the runtime's own around
// the call are not counted).
//
// The routines with kernels again under each instruction set that the processor runs, the form
// forced for the benchmark: form/<ROUTINE>/<bytes>/<baseline|avx2>, so that the forms' speeds
// stand side by side.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include <morv/runtime.h>

#include "bench/screen_jobs.h"
#include "core/forms.h"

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
    const morv_routine_fn fn = morv::find_routine(routine_called(name))->fn;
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

// The routine under one instruction set.
void routine_form(benchmark::State &state, std::string_view name, int64_t bytes, morv::Form form) {
    const morv::Form widest = morv::current_form();
    morv::use_form(form);
    routine(state, name, bytes);
    morv::use_form(widest);
}

// The routines whose time is in the kernels (screen/kernels.h), at the sizes of the targets.
constexpr std::array<std::string_view, 10> with_kernels = {
    "BT", "SSWITCH",   "SSWITCH-swaps", "BU",      "QURSG",
    "CA", "ZEXTRACTS", "ZSCRTEXT",      "ZSCRSAY", "BS"};
constexpr std::array<int64_t, 2> form_sizes = {4000, 32000};

const bool registered = [] {
    for (int64_t bytes : sizes) {
        const std::string size = std::to_string(bytes);
        benchmark::RegisterBenchmark(("baseline/memcpy/" + size).c_str(), memcpy_baseline, bytes);
        benchmark::RegisterBenchmark(("baseline/memset/" + size).c_str(), memset_baseline, bytes);
        benchmark::RegisterBenchmark(("baseline/inplace/" + size).c_str(), inplace_baseline, bytes);
        for (std::string_view name : routines)
            if (whole_image(name, bytes))
                benchmark::RegisterBenchmark(("screen/" + std::string(name) + "/" + size).c_str(),
                                             routine, name, bytes);
    }
    for (int64_t bytes : form_sizes)
        for (std::string_view name : with_kernels)
            for (morv::Form form : morv::supported_forms())
                if (whole_image(name, bytes))
                    benchmark::RegisterBenchmark(
                        ("form/" + std::string(name) + "/" + std::to_string(bytes) + "/" +
                         morv::form_name(form))
                            .c_str(),
                        routine_form, name, bytes, form);
    return true;
}();

}  // namespace
