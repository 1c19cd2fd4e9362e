// Two hosts in one process: the embedded runtime and a small host of the test's own, each
// registered on its thread for the length of its calls, side by side, nested and on two threads
// at once; and a thread without a host.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <thread>
#include <vector>

#include <morv/host.h>
#include <morv/routines.h>
#include <morv/runtime.h>

#include "core/host_calls.h"

namespace {

using morv::Value;

// A host of numbers only: its arguments are int16_t values, its result the last number set.
struct NumberHost {
    std::vector<int16_t> args;
    int16_t result = 0;
    bool has_result = false;
};
thread_local NumberHost *numbers = nullptr;

const int16_t *number_arg(int n) {
    return n >= 1 && static_cast<size_t>(n) <= numbers->args.size()
               ? &numbers->args[static_cast<size_t>(n) - 1]
               : nullptr;
}

const morv_host number_host = {
    [] { return static_cast<int>(numbers->args.size()); },
    [](int n) { return number_arg(n) != nullptr ? int{MORV_NUMERIC} : int{MORV_NIL}; },
    [](int) -> char * { return nullptr; },
    [](int) -> size_t { return 0; },
    [](int n) -> int16_t { return number_arg(n) != nullptr ? *number_arg(n) : int16_t{0}; },
    [](int) { return 0; },
    [] {},
    [](int16_t v) {
        numbers->result = v;
        numbers->has_result = true;
    },
    [](const char *) {},
    [](int) {},
};

// Calls the routine through the number host, registered around the call as every host does.
int16_t call_with_numbers(morv_routine_fn fn, std::vector<int16_t> args) {
    NumberHost host{std::move(args)};
    NumberHost *outer = numbers;
    numbers = &host;
    const morv_host *outer_host = morv_set_host(&number_host);
    fn();
    morv_set_host(outer_host);
    numbers = outer;
    EXPECT_TRUE(host.has_result);
    return host.result;
}

// A table whose operations read no argument: its host hands them over as records alone.
const morv_host records_only = [] {
    morv_host table{};
    table.return_int = [](int16_t v) {
        numbers->result = v;
        numbers->has_result = true;
    };
    return table;
}();

// The same through records (morv_set_call), with `table`'s operations.
int16_t call_with_number_records(morv_routine_fn fn, std::vector<int16_t> args,
                                 const morv_host *table = &number_host) {
    NumberHost host{std::move(args)};
    std::vector<morv_arg> records;
    for (int16_t n : host.args) records.push_back({nullptr, 0, MORV_NUMERIC, n, 0});
    NumberHost *outer = numbers;
    numbers = &host;
    const morv_call call = MORV_CALL(table, records.data(), static_cast<int>(records.size()));
    morv_call outer_call;
    morv_set_call(&call, &outer_call);
    fn();
    morv_set_call(&outer_call, nullptr);
    numbers = outer;
    EXPECT_TRUE(host.has_result);
    return host.result;
}

const morv_routine_fn qurgg = morv::find_routine("QURGG")->fn;

TEST(TwoHosts, TakeTurnsOnOneThread) {
    const Value expected = morv::call("QURGG", {Value::numeric(1212)});
    ASSERT_EQ(expected.type(), morv::Type::numeric);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(call_with_numbers(qurgg, {1212}), expected.number());
        EXPECT_EQ(morv::call("QURGG", {Value::numeric(1212)}), expected);
    }
    EXPECT_EQ(morv_set_host(nullptr), nullptr) << "each host restored the one before";
}

// A routine of the runtime's caller that calls a routine through the number host inside its own
// call, and then still reads its own arguments through the runtime.
void nested() {
    const morv_host *runtime = morv_current_host();
    const int16_t inner = call_with_numbers(qurgg, {1212});
    EXPECT_EQ(morv_current_host(), runtime);
    runtime->return_int(static_cast<int16_t>(inner + runtime->param_int(1)));
}

TEST(TwoHosts, NestOneCallInsideAnother) {
    const Value junction = morv::call("QURGG", {Value::numeric(1212)});
    EXPECT_EQ(morv::call(nested, {Value::numeric(1000)}), Value::numeric(junction.number() + 1000));
}

// A routine of the caller's own, called through records alone, that reads its arguments as the
// library's routines do, with calls nested inside it: through the runtime and another host of
// records, each of which registers its records again as it ends, and then through a host that
// restores the table alone (morv_set_host), after which only the operations are read.
void nested_in_records() {
    const Value junction = morv::call(qurgg, {Value::numeric(1212)});
    EXPECT_EQ(morv_param_count(), 2) << "the records registered again as the runtime's call ends";
    EXPECT_EQ(morv_param_int(2), 7);
    EXPECT_EQ(call_with_number_records(qurgg, {1212}), junction.number());
    EXPECT_EQ(morv_param_int(2), 7);
    const int16_t sum = static_cast<int16_t>(morv_param_int(1) + morv_param_int(2));
    EXPECT_EQ(call_with_numbers(qurgg, {1212}), junction.number());
    EXPECT_EQ(morv_param_int(2), 0) << "the table alone, whose operations here are NULL";
    morv_return_int(sum);
}

TEST(TwoHosts, NestCallsOfRecordsAndOfOperations) {
    EXPECT_EQ(call_with_number_records(nested_in_records, {1000, 7}, &records_only), 1007);
    EXPECT_EQ(morv_set_host(nullptr), nullptr) << "each host restored the one before";
}

TEST(TwoHosts, RunOnTwoThreadsAtOnce) {
    // Each junction code's character, from the runtime alone first.
    std::vector<int16_t> codes, expected;
    for (int16_t code : std::initializer_list<int16_t>{1212, 1010, 2020, 1111, 212, 1200})
        if (morv::call("QURGG", {Value::numeric(code)}).type() == morv::Type::numeric) {
            codes.push_back(code);
            expected.push_back(
                static_cast<int16_t>(morv::call("QURGG", {Value::numeric(code)}).number()));
        }
    ASSERT_GE(codes.size(), 2u);
    std::atomic<int> wrong{0};
    auto through_runtime = [&] {
        for (int i = 0; i < 20000; ++i) {
            const size_t k = static_cast<size_t>(i) % codes.size();
            if (morv::call(qurgg, {Value::numeric(codes[k])}).number() != expected[k]) ++wrong;
        }
    };
    auto through_numbers = [&] {
        for (int i = 0; i < 20000; ++i) {
            const size_t k = (static_cast<size_t>(i) + 1) % codes.size();
            const int16_t got = i % 2 == 0 ? call_with_numbers(qurgg, {codes[k]})
                                           : call_with_number_records(qurgg, {codes[k]});
            if (got != expected[k]) ++wrong;
        }
    };
    std::thread a(through_runtime), b(through_numbers);
    a.join();
    b.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(NoHost, GivesNoArgumentsAndDropsTheResult) {
    ASSERT_EQ(morv_current_host()->param_count(), 0);
    std::thread([] {
        EXPECT_EQ(morv_set_host(nullptr), nullptr) << "a new thread starts without a host";
        size_t count = 0;
        const morv_routine *table = morv_routines(&count);
        for (size_t i = 0; i < count; ++i) table[i].fn();  // each as if called with nothing
        const morv_host *none = morv_current_host();
        EXPECT_EQ(none->param_type(1), MORV_NIL);
        EXPECT_EQ(none->param_string(1), nullptr);
        EXPECT_EQ(none->param_int(1), 0);
    }).join();
}

}  // namespace
