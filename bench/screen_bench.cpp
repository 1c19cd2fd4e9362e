// The screen routines through the embedded runtime, each routine resolved once (by handle) and
// every string passed by reference, beside memcpy and memset of images of the same size in the
// same run: screen/<ROUTINE>/<bytes>, baseline/memcpy/<bytes>, baseline/memset/<bytes>. The user
// counters are the heap allocations per call made inside the routine ("allocs") and in the whole
// call through the runtime ("call_allocs").
//
// The routines with kernels again under each instruction set that the processor runs, the form
// forced for the benchmark, on the bench's screens and on random images:
// form/<ROUTINE>/<bytes>/<form> and form/<ROUTINE>/<bytes>/<form>/random, so that the forms'
// speeds stand side by side. call/SSWITCH is SSWITCH's call without its kernel's work: its twelve
// numbers over one cell that no pair names.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include <morv/runtime.h>

#include "bench/allocations.h"
#include "bench/screen_jobs.h"
#include "core/forms.h"

namespace {

using namespace morv::screen_bench;

// A job's strings as variables of the runtime and its argument list referring to them.
struct Call {
    std::vector<morv::Value> variables;
    std::vector<morv::Argument> args;
};

std::vector<Call> calls(std::string_view routine, int64_t bytes, Images images) {
    std::vector<Call> out;
    for (const Job &job : jobs(routine, bytes, images)) {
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

void run(benchmark::State &state, morv_routine_fn fn, const std::vector<Call> &work) {
    morv::bench::count_allocations(state, fn, work.front().args);
    size_t next = 0;
    for (auto _ : state) {
        morv::Value result = morv::call(fn, work[next].args);
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
        if (++next == work.size()) next = 0;
    }
}

void routine(benchmark::State &state, std::string_view name, int64_t bytes, Images images) {
    run(state, morv::find_routine(routine_called(name))->fn, calls(name, bytes, images));
    state.SetBytesProcessed(state.iterations() * bytes);
}

// The routine under one instruction set.
void routine_form(benchmark::State &state, std::string_view name, int64_t bytes, morv::Form form,
                  Images images) {
    const morv::Form widest = morv::current_form();
    morv::use_form(form);
    routine(state, name, bytes, images);
    morv::use_form(widest);
}

// SSWITCH's call with no work for its kernel: the image cut to one cell whose attribute no pair
// names, the twelve numbers of the screen job.
void sswitch_call(benchmark::State &state) {
    std::vector<Call> work = calls("SSWITCH", 4000, Images::screens);
    for (Call &call : work) call.variables[0] = morv::Value::character("A\x07");
    run(state, morv::find_routine("SSWITCH")->fn, work);
}

// The routines whose time is in the kernels (screen/kernels.h), at the sizes of the targets.
constexpr std::array<std::string_view, 12> with_kernels = {
    "BT",    "SSWITCH", "SSWITCH-swaps", "SSWITCH-two-tables", "SSWITCH-no-table", "BU",
    "QURSG", "CA",      "ZEXTRACTS",     "ZSCRTEXT",           "ZSCRSAY",          "BS"};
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
                                             routine, name, bytes, Images::screens);
    }
    for (Images images : {Images::screens, Images::random})
        for (int64_t bytes : form_sizes)
            for (std::string_view name : with_kernels)
                for (morv::Form form : morv::supported_forms()) {
                    if (!whole_image(name, bytes)) continue;
                    const std::string row =
                        row_name("form", name, bytes, morv::form_name(form), images);
                    benchmark::RegisterBenchmark(row.c_str(), routine_form, name, bytes, form,
                                                 images);
                }
    benchmark::RegisterBenchmark("call/SSWITCH", sswitch_call);
    return true;
}();

}  // namespace
