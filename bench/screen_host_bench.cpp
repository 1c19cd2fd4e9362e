// The screen routines through a host of the benchmark's own, linked against the routine library
// alone: arguments held in plain arrays of host.h's records and handed over as them, nothing
// allocated per call, so that the time is the routine's. The same jobs as screen_bench, every name ending in /own_host:
// screen/<ROUTINE>/<bytes>/own_host beside baseline/memcpy/<bytes>/own_host and
// baseline/memset/<bytes>/own_host. The user counter "allocs" is the heap allocations per call.
// call/SSWITCH/own_host is SSWITCH's call without its kernel's work (as call/SSWITCH of
// screen_bench): what the routine itself spends on its arguments; call/SSWITCH/own_host/operations
// the same through the host's operations alone, as a host that hands over no records.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <morv/host.h>
#include <morv/routines.h>

#include "bench/screen_jobs.h"

namespace {

using namespace morv::screen_bench;

// The arguments as host.h's records, which the host also hands over as data (morv_set_call).
const std::vector<morv_arg> *current = nullptr;
std::array<char, 256> result{};

const morv_arg *param(int n) {
    if (current == nullptr || n < 1 || static_cast<size_t>(n) > current->size()) return nullptr;
    return &(*current)[static_cast<size_t>(n) - 1];
}

}  // namespace

namespace {

int param_count() { return current == nullptr ? 0 : static_cast<int>(current->size()); }
int param_type(int n) { return param(n) == nullptr ? MORV_NIL : param(n)->type; }
char *param_string(int n) { return param(n) == nullptr ? nullptr : param(n)->string; }
size_t param_length(int n) { return param(n) == nullptr ? 0 : param(n)->length; }
int16_t param_int(int n) { return param(n) == nullptr ? int16_t{0} : param(n)->number; }
int param_logical(int n) { return param(n) == nullptr ? 0 : param(n)->logical; }
void return_nil() {}
void return_int(int16_t v) { result[0] = static_cast<char>(v); }
void return_logical(int v) { result[0] = static_cast<char>(v); }
void return_string(const char *p) {
    const size_t n = strnlen(p, result.size() - 1);
    std::memcpy(result.data(), p, n);
    result[n] = '\0';
}

// Filled by position, so the order must follow the members of morv_host.
const morv_host bench_host = {param_count,   param_type,    param_string, param_length,
                              param_int,     param_logical, return_nil,   return_int,
                              return_string, return_logical};

}  // namespace

namespace {

// A job and its arguments over the job's own strings (each with the NUL std::string keeps
// behind it).
struct Call {
    Job job;
    std::vector<morv_arg> args;
};

std::vector<Call> calls(std::string_view routine, int64_t bytes) {
    std::vector<Call> out;
    for (Job &job : jobs(routine, bytes)) out.push_back({std::move(job), {}});
    for (Call &call : out)
        for (const Arg &a : call.job.args) {
            morv_arg h{};
            if (a.string >= 0) {
                std::string &s = call.job.strings[static_cast<size_t>(a.string)];
                h = {s.data(), s.size(), MORV_CHARACTER | MORV_BY_REFERENCE, 0, 0};
            } else {
                h = {nullptr, 0, MORV_NUMERIC, a.number, 0};
            }
            call.args.push_back(h);
        }
    return out;
}

// Returns null when no name matches exactly; routine() calls the result directly, so its name must
// be in the table.
morv_routine_fn find(std::string_view name) {
    size_t count = 0;
    const morv_routine *table = morv_routines(&count);
    for (size_t i = 0; i < count; ++i)
        if (name == table[i].name) return table[i].fn;
    return nullptr;
}

// How the host hands the arguments over: as records, or through its operations alone.
enum class Form { records, operations };

// One call of fn with the arguments of `call`, registered around it as a host does.
template <Form form>
void call_with(morv_routine_fn fn, const Call &call) {
    current = &call.args;
    if constexpr (form == Form::records) {
        const morv_call registered =
            MORV_CALL(&bench_host, call.args.data(), static_cast<int>(call.args.size()));
        morv_call outer;
        morv_set_call(&registered, &outer);
        fn();
        morv_set_call(&outer, nullptr);
    } else {
        const morv_host *outer = morv_set_host(&bench_host);
        fn();
        morv_set_host(outer);
    }
}

template <Form form = Form::records>
void run(benchmark::State &state, morv_routine_fn fn, const std::vector<Call> &work) {
    allocations = 0;
    for (const Call &call : work) {
        counting = true;
        call_with<form>(fn, call);
        counting = false;
    }
    state.counters["allocs"] = static_cast<double>(allocations) / static_cast<double>(work.size());

    size_t next = 0;
    for (auto _ : state) {
        call_with<form>(fn, work[next]);
        benchmark::ClobberMemory();
        if (++next == work.size()) next = 0;
    }
    current = nullptr;
}

void routine(benchmark::State &state, std::string_view name, int64_t bytes) {
    run(state, find(routine_called(name)), calls(name, bytes));
    state.SetBytesProcessed(state.iterations() * bytes);
}

// The image cut to one cell whose attribute no pair names.
template <Form form>
void sswitch_call(benchmark::State &state) {
    std::vector<Call> work = calls("SSWITCH", 4000);
    for (Call &call : work) {
        std::string &image = call.job.strings[0];
        image = "A\x07";
        call.args[0].string = image.data();
        call.args[0].length = image.size();
    }
    run<form>(state, find("SSWITCH"), work);
}

const bool registered = [] {
    for (int64_t bytes : sizes) {
        const std::string size = std::to_string(bytes);
        benchmark::RegisterBenchmark(("baseline/memcpy/" + size + "/own_host").c_str(),
                                     memcpy_baseline, bytes);
        benchmark::RegisterBenchmark(("baseline/memset/" + size + "/own_host").c_str(),
                                     memset_baseline, bytes);
        for (std::string_view name : routines)
            if (whole_image(name, bytes))
                benchmark::RegisterBenchmark(
                    ("screen/" + std::string(name) + "/" + size + "/own_host").c_str(), routine,
                    name, bytes);
    }
    benchmark::RegisterBenchmark("call/SSWITCH/own_host", sswitch_call<Form::records>);
    benchmark::RegisterBenchmark("call/SSWITCH/own_host/operations",
                                 sswitch_call<Form::operations>);
    return true;
}();

}  // namespace
