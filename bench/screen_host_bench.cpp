// The screen routines through a host of the benchmark's own, linked against the routine library
// alone: arguments held in plain arrays, nothing allocated per call, so that the time is the
// routine's. The same jobs as screen_bench, every name ending in /own_host:
// screen/<ROUTINE>/<bytes>/own_host beside baseline/memcpy/<bytes>/own_host and
// baseline/memset/<bytes>/own_host. The user counter "allocs" is the heap allocations per call.
// call/SSWITCH/own_host is SSWITCH's call without its kernel's work (as call/SSWITCH of
// screen_bench): what the routine itself spends on its arguments.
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

struct HostArg {
    int type = MORV_NIL;
    char *text = nullptr;
    size_t length = 0;
    int16_t number = 0;
};

const std::vector<HostArg> *current = nullptr;
std::array<char, 256> result{};

const HostArg *param(int n) {
    if (current == nullptr || n < 1 || static_cast<size_t>(n) > current->size()) return nullptr;
    return &(*current)[static_cast<size_t>(n) - 1];
}

}  // namespace

namespace {

int param_count() { return current == nullptr ? 0 : static_cast<int>(current->size()); }
int param_type(int n) { return param(n) == nullptr ? MORV_NIL : param(n)->type; }
char *param_string(int n) {
    return (param_type(n) & MORV_CHARACTER) != 0 ? param(n)->text : nullptr;
}
size_t param_length(int n) { return (param_type(n) & MORV_CHARACTER) != 0 ? param(n)->length : 0; }
int16_t param_int(int n) { return (param_type(n) & MORV_NUMERIC) != 0 ? param(n)->number : 0; }
int param_logical(int) { return 0; }
void return_nil() {}
void return_int(int16_t v) { result[0] = static_cast<char>(v); }
void return_logical(int v) { result[0] = static_cast<char>(v); }
void return_string(const char *p) {
    const size_t n = strnlen(p, result.size() - 1);
    std::memcpy(result.data(), p, n);
    result[n] = '\0';
}

const morv_host bench_host = {param_count,   param_type,    param_string, param_length,
                              param_int,     param_logical, return_nil,   return_int,
                              return_string, return_logical};

}  // namespace

namespace {

// A job and its arguments over the job's own strings (each with the NUL std::string keeps
// behind it).
struct Call {
    Job job;
    std::vector<HostArg> args;
};

std::vector<Call> calls(std::string_view routine, int64_t bytes) {
    std::vector<Call> out;
    for (Job &job : jobs(routine, bytes)) out.push_back({std::move(job), {}});
    for (Call &call : out)
        for (const Arg &a : call.job.args) {
            HostArg h;
            if (a.string >= 0) {
                std::string &s = call.job.strings[static_cast<size_t>(a.string)];
                h = {MORV_CHARACTER | MORV_BY_REFERENCE, s.data(), s.size(), 0};
            } else {
                h = {MORV_NUMERIC, nullptr, 0, a.number};
            }
            call.args.push_back(h);
        }
    return out;
}

morv_routine_fn find(std::string_view name) {
    size_t count = 0;
    const morv_routine *table = morv_routines(&count);
    for (size_t i = 0; i < count; ++i)
        if (name == table[i].name) return table[i].fn;
    return nullptr;
}

void run(benchmark::State &state, morv_routine_fn fn, const std::vector<Call> &work) {
    allocations = 0;
    for (const Call &call : work) {
        current = &call.args;
        counting = true;
        const morv_host *outer = morv_set_host(&bench_host);
        fn();
        morv_set_host(outer);
        counting = false;
    }
    state.counters["allocs"] = static_cast<double>(allocations) / static_cast<double>(work.size());

    size_t next = 0;
    for (auto _ : state) {
        current = &work[next].args;
        // Registered around each call, as a host does.
        const morv_host *outer = morv_set_host(&bench_host);
        fn();
        morv_set_host(outer);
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
void sswitch_call(benchmark::State &state) {
    std::vector<Call> work = calls("SSWITCH", 4000);
    for (Call &call : work) {
        std::string &image = call.job.strings[0];
        image = "A\x07";
        call.args[0].text = image.data();
        call.args[0].length = image.size();
    }
    run(state, find("SSWITCH"), work);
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
    benchmark::RegisterBenchmark("call/SSWITCH/own_host", sswitch_call);
    return true;
}();

}  // namespace
