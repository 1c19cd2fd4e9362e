// The cost of the host interface a call: routines of the benchmark's own, called through the
// embedded runtime by handle, that read no argument, one number, twelve numbers (as SSWITCH
// does), one number of twelve given (each argument's record made, one read), or twelve numbers
// beyond 64 bits (the slow path of the conversion), and return one. host/args/12 minus
// host/args/0, over 12, is the cost an argument.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include <morv/runtime.h>

#if __has_include("core/host_calls.h")
#include "core/host_calls.h"  // the host's operations as the library's routines call them
#endif

namespace {

template <int count>
void sum_of_numbers() {
    int16_t sum = 0;
    for (int n = 1; n <= count; ++n) sum = static_cast<int16_t>(sum + morv_param_int(n));
    morv_return_int(sum);
}

void calls(benchmark::State &state, morv_routine_fn routine, std::vector<morv::Argument> args) {
    for (auto _ : state) {
        morv::Value result = morv::call(routine, args);
        benchmark::DoNotOptimize(result);
    }
}

std::vector<morv::Argument> numbers(int count, double first) {
    std::vector<morv::Argument> args;
    for (int i = 0; i < count; ++i) args.emplace_back(morv::Value::numeric(first + i * 3.25));
    return args;
}

void none(benchmark::State &state) { calls(state, sum_of_numbers<0>, {}); }
void one(benchmark::State &state) { calls(state, sum_of_numbers<1>, numbers(1, 7.5)); }
void twelve(benchmark::State &state) { calls(state, sum_of_numbers<12>, numbers(12, -40.5)); }
void one_of_twelve(benchmark::State &state) { calls(state, sum_of_numbers<1>, numbers(12, -40.5)); }
void twelve_wide(benchmark::State &state) {
    calls(state, sum_of_numbers<12>, numbers(12, std::ldexp(1.0, 70)));
}

BENCHMARK(none)->Name("host/args/0");
BENCHMARK(one)->Name("host/args/1");
BENCHMARK(twelve)->Name("host/args/12");
BENCHMARK(one_of_twelve)->Name("host/args/1_of_12");
BENCHMARK(twelve_wide)->Name("host/args/12/beyond_64_bits");

}  // namespace
