// Hosts that break their contract in the ways a host can: an operation left NULL, a character
// argument handed over without storage, and a call whose records cannot be read as given. Every
// routine of the routine table runs under each, and must behave as the documented defaults say
// (a NULL operation: no arguments, the result dropped; a string without storage: the empty
// string), never crash; and the records of a host that keeps the contract give what its
// operations give. Run under the sanitizers, the calls show that nothing reads or writes outside
// what a host gave.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <morv/host.h>
#include <morv/routines.h>
#include <morv/runtime.h>

#include "core/number.h"
#include "testing/load_state.h"

namespace {

using morv::Value;

// One argument as the test's host hands it over: a value, or a character value whose storage
// is NULL though its length says otherwise.
struct Arg {
    Value value;
    bool no_storage = false;
};

Arg text(std::string_view s) { return {Value::character(s)}; }
Arg number(double n) { return {Value::numeric(n)}; }
Arg logical(bool b) { return {Value::logical(b)}; }
Arg without_storage() { return {Value::character(""), true}; }

// The call under way: its arguments, private copies of their strings (the routines may write any
// of them), and its result, NIL until the routine sets one.
struct Call {
    std::vector<Arg> args;
    std::vector<std::string> strings;
    Value result;
    bool result_set = false;
};
thread_local Call *call_now = nullptr;

const Arg *arg(int n) {
    const std::vector<Arg> &args = call_now->args;
    return n >= 1 && static_cast<size_t>(n) <= args.size() ? &args[static_cast<size_t>(n) - 1]
                                                           : nullptr;
}

void set_result(Value v) {
    call_now->result = std::move(v);
    call_now->result_set = true;
}

// A host that keeps the contract; the faulty tables below are copies of it.
const morv_host full = {
    [] { return static_cast<int>(call_now->args.size()); },
    [](int n) { return arg(n) != nullptr ? static_cast<int>(arg(n)->value.type()) : MORV_NIL; },
    [](int n) -> char * {
        if (arg(n) == nullptr || !arg(n)->value.is_text() || arg(n)->no_storage) return nullptr;
        return call_now->strings[static_cast<size_t>(n) - 1].data();
    },
    [](int n) -> size_t {
        if (arg(n) == nullptr || !arg(n)->value.is_text()) return 0;
        // A string without storage claims a length all the same, which must not be believed.
        return arg(n)->no_storage ? 4000 : arg(n)->value.size();
    },
    [](int n) -> int16_t {
        const Arg *a = arg(n);
        return a != nullptr && a->value.type() == morv::Type::numeric
                   ? morv_low_16_bits(a->value.number())
                   : int16_t{0};
    },
    [](int n) { return arg(n) != nullptr && arg(n)->value.truth() ? 1 : 0; },
    [] {},
    [](int16_t v) { set_result(Value::numeric(v)); },
    [](const char *p) { set_result(Value::character(p != nullptr ? p : "")); },
    [](int v) { set_result(Value::logical(v != 0)); },
};

// Calls `routine` through `table` with `args`, registered around the call as every host does.
Call run(const morv_host &table, morv_routine_fn routine, std::vector<Arg> args) {
    Call call{std::move(args), {}, {}, false};
    for (const Arg &a : call.args) call.strings.emplace_back(a.value.text());
    Call *outer = call_now;
    call_now = &call;
    const morv_host *outer_host = morv_set_host(&table);
    routine();
    EXPECT_EQ(morv_set_host(outer_host), &table) << "the table comes back as it was registered";
    call_now = outer;
    return call;
}

// A call as run() makes it, its arguments handed over as records too (morv_set_call): each
// record the answers of `full`'s operations, then changed by `change`; the call registered as
// `change_call` leaves it.
Call run_with_records(const morv_host &table, morv_routine_fn routine, std::vector<Arg> args,
                      void (*change)(std::vector<morv_arg> &) = nullptr,
                      void (*change_call)(morv_call &) = nullptr) {
    Call call{std::move(args), {}, {}, false};
    for (const Arg &a : call.args) call.strings.emplace_back(a.value.text());
    Call *outer = call_now;
    call_now = &call;
    std::vector<morv_arg> records;
    for (int n = 1; n <= static_cast<int>(call.args.size()); ++n)
        records.push_back({full.param_string(n), full.param_length(n), full.param_type(n),
                           full.param_int(n), static_cast<int16_t>(full.param_logical(n))});
    if (change != nullptr) change(records);
    morv_call registered = MORV_CALL(&table, records.data(), static_cast<int>(call.args.size()));
    if (change_call != nullptr) change_call(registered);
    morv_call outer_call;
    morv_set_call(&registered, &outer_call);
    routine();
    morv_set_call(&outer_call, nullptr);
    call_now = outer;
    return call;
}

morv_routine_fn routine(const char *name) { return morv::find_routine(name)->fn; }

// The operations of a host table, each to be left NULL in turn.
struct Operation {
    const char *name;
    void (*clear)(morv_host &);
};
const Operation operations[] = {
    {"param_count", [](morv_host &h) { h.param_count = nullptr; }},
    {"param_type", [](morv_host &h) { h.param_type = nullptr; }},
    {"param_string", [](morv_host &h) { h.param_string = nullptr; }},
    {"param_length", [](morv_host &h) { h.param_length = nullptr; }},
    {"param_int", [](morv_host &h) { h.param_int = nullptr; }},
    {"param_logical", [](morv_host &h) { h.param_logical = nullptr; }},
    {"return_nil", [](morv_host &h) { h.return_nil = nullptr; }},
    {"return_int", [](morv_host &h) { h.return_int = nullptr; }},
    {"return_string", [](morv_host &h) { h.return_string = nullptr; }},
    {"return_logical", [](morv_host &h) { h.return_logical = nullptr; }},
};

morv_host without(const char *name) {
    morv_host table = full;
    for (const Operation &op : operations)
        if (std::string(op.name) == name) op.clear(table);
    return table;
}

// Argument lists that reach deep into every routine: screen images, colour codes, numbers of
// every size, strings where numbers go and numbers where strings go.
std::vector<std::vector<Arg>> argument_lists() {
    const std::string image(4000, '\x07');
    return {
        {},
        {text("4>3>10Y")},
        {number(1212)},
        {logical(true)},
        {number(0), number(0), number(24), number(79), text(image), text(std::string(160, 'x')),
         text(std::string(160, 'y')), text("\xC9\xCD\xBB\xBA\xBC\xC8")},
        {text(image), number(160), text(image), number(2), number(3), number(20), number(40),
         text(image)},
        {number(62), number(0), number(0), text("text"), text(image)},
        {text(image), number(30), number(31), number(32), number(33), number(34), number(35),
         number(36), number(37), number(38), number(39), number(40), number(41)},
        {text("a{{b}}c"), text("{{"), text("}}")},
    };
}

TEST(FaultyHosts, EveryRoutineRunsWithEachOperationLeftNull) {
    size_t count = 0;
    const morv_routine *table = morv_routines(&count);
    for (const Operation &op : operations) {
        SCOPED_TRACE(op.name);
        const morv_host faulty = without(op.name);
        for (const std::vector<Arg> &args : argument_lists())
            for (size_t i = 0; i < count; ++i) {
                morv::load_state::restore_load_state();
                run(faulty, table[i].fn, args);
            }
    }
}

// A table of nothing but NULL is a thread without a host: each routine leaves the state that it
// leaves called with no host at all.
TEST(FaultyHosts, ATableOfNothingButNullIsNoHost) {
    const morv_host nothing{};
    size_t count = 0;
    const morv_routine *table = morv_routines(&count);
    for (const std::vector<Arg> &args : argument_lists())
        for (size_t i = 0; i < count; ++i) {
            SCOPED_TRACE(table[i].name);
            morv::load_state::restore_load_state();
            const morv_host *outer = morv_set_host(nullptr);
            table[i].fn();
            morv_set_host(outer);
            const morv::load_state::State expected = morv::load_state::now();
            morv::load_state::restore_load_state();
            const Call call = run(nothing, table[i].fn, args);
            EXPECT_FALSE(call.result_set);
            EXPECT_EQ(morv::load_state::now(), expected);
        }
}

// What a NULL operation means, through the accessors, which read and return each kind.
TEST(FaultyHosts, ANullOperationIsTheDefault) {
    struct Case {
        const char *null;
        const char *routine;
        std::vector<Arg> args;
        bool result_set;  // false: the result was dropped
        Value result;     // when set
        Value held;       // what the setting holds after the call, read through the runtime
        const char *why;
    } cases[] = {
        {"param_count",
         "ZCURPROC",
         {text("REPORT")},
         true,
         Value::character("        "),
         Value::character("        "),
         "no arguments: nothing stored"},
        {"param_type",
         "ZCURPROC",
         {text("REPORT")},
         true,
         Value::character("        "),
         Value::character("        "),
         "every argument NIL: nothing stored"},
        {"param_string",
         "ZCURPROC",
         {text("REPORT")},
         true,
         Value::character("        "),
         Value::character(""),
         "no storage: the empty string stored"},
        {"param_length",
         "ZCURPROC",
         {text("REPORT")},
         true,
         Value::character("        "),
         Value::character(""),
         "a length of 0: the empty string stored"},
        {"param_int",
         "ZADEFAULT",
         {number(30)},
         true,
         Value::numeric(0),
         Value::numeric(0),
         "every number 0"},
        {"param_logical",
         "ZISCOLOR",
         {logical(true)},
         true,
         Value::logical(false),
         Value::logical(false),
         "every logical .F."},
        {"return_int",
         "ZADEFAULT",
         {number(30)},
         false,
         {},
         Value::numeric(30),
         "a number result dropped"},
        {"return_string",
         "ZCURPROC",
         {text("REPORT")},
         false,
         {},
         Value::character("REPORT"),
         "a text result dropped"},
        {"return_logical",
         "ZISCOLOR",
         {logical(true)},
         false,
         {},
         Value::logical(true),
         "a logical result dropped"},
        {"return_nil",
         "ZCURPROC",
         {text("REPORT")},
         true,
         Value::character("        "),
         Value::character("REPORT"),
         "a routine that sets a result is not affected"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        SCOPED_TRACE(c.null);
        morv::load_state::restore_load_state();
        const morv_host faulty = without(c.null);
        const Call call = run(faulty, routine(c.routine), c.args);
        EXPECT_EQ(call.result_set, c.result_set);
        if (c.result_set) {
            EXPECT_EQ(call.result, c.result);
        }
        EXPECT_EQ(morv::call(c.routine), c.held);
    }
}

// A routine of the caller's own sees the table as registered; the routines behind it see the
// defaults, nested calls included.
TEST(FaultyHosts, ARegisteredTableIsKeptAsItWasGiven) {
    const morv_host faulty = without("return_string");
    Call call{{text("REPORT")}, {"REPORT"}, {}, false};
    call_now = &call;
    const morv_host *outer = morv_set_host(&faulty);
    EXPECT_EQ(morv_current_host(), &faulty);
    EXPECT_EQ(morv::call("ZCURPROC", {Value::character("INNER")}), Value::character("        "))
        << "the runtime's call inside it is the runtime's";
    EXPECT_EQ(morv_current_host(), &faulty) << "and restores the faulty table after it";
    routine("ZCURPROC")();
    EXPECT_FALSE(call.result_set);
    EXPECT_EQ(morv_set_host(outer), &faulty);
    call_now = nullptr;
    EXPECT_EQ(morv::call("ZCURPROC"), Value::character("REPORT"));
}

// The records are read as the operations are: every routine, with every argument list, gives
// the same result and leaves the same state whichever form its host hands the arguments over in.
TEST(FaultyHosts, RecordsGiveWhatTheOperationsGive) {
    size_t count = 0;
    const morv_routine *table = morv_routines(&count);
    std::vector<std::vector<Arg>> lists = argument_lists();
    lists.push_back({without_storage(), number(7), without_storage()});
    for (const std::vector<Arg> &args : lists)
        for (size_t i = 0; i < count; ++i) {
            SCOPED_TRACE(table[i].name);
            morv::load_state::restore_load_state();
            const Call through_operations = run(full, table[i].fn, args);
            const morv::load_state::State after = morv::load_state::now();
            morv::load_state::restore_load_state();
            const Call through_records = run_with_records(full, table[i].fn, args);
            EXPECT_EQ(through_records.result_set, through_operations.result_set);
            EXPECT_EQ(through_records.result, through_operations.result);
            EXPECT_EQ(through_records.strings, through_operations.strings) << "the writes";
            EXPECT_EQ(morv::load_state::now(), after);
        }
}

// A call registered with records of a layout this library does not know, or none, is read as
// morv_set_call says: the operations alone, no arguments, or no host at all.
TEST(FaultyHosts, ACallThatCannotBeReadIsReadAsItsDefaultsSay) {
    const morv_host nothing{};
    struct Case {
        const morv_host *table;
        void (*change)(std::vector<morv_arg> &);
        void (*change_call)(morv_call &);
        bool result_set;  // false: the result was dropped
        Value held;       // what ZCURPROC holds after the call, read through the runtime
        const char *why;
    } cases[] = {
        {&full, nullptr, nullptr, true, Value::character("REPORT"),
         "records that keep the contract"},
        {&full, nullptr, [](morv_call &c) { c.size = 0; }, false, Value::character("        "),
         "a size below the first layout's: no host"},
        {&full, nullptr, [](morv_call &c) { c.size = sizeof(morv_call) - 1; }, false,
         Value::character("        "), "a size just below it"},
        {&full, nullptr, [](morv_call &c) { c.size = sizeof(morv_call) + 64; }, true,
         Value::character("REPORT"), "a later, larger layout: this one's fields read"},
        {&nothing, nullptr, [](morv_call &c) { c.arg_size = sizeof(morv_arg) + 8; }, false,
         Value::character("        "), "records of another size: the operations alone, NULL here"},
        {&full, nullptr, [](morv_call &c) { c.arg_size = 0; }, true, Value::character("REPORT"),
         "records of another size: the operations alone"},
        {&full, nullptr, [](morv_call &c) { c.args = nullptr; }, true, Value::character("REPORT"),
         "no records: the operations alone"},
        {&nothing, nullptr, [](morv_call &c) { c.count = -5; }, false, Value::character("        "),
         "a negative count: no arguments"},
        {&nothing, [](std::vector<morv_arg> &r) { r[0].string = nullptr; }, nullptr, false,
         Value::character(""), "a character record without storage: the empty string"},
        {&nothing, [](std::vector<morv_arg> &r) { r[0].type = MORV_NUMERIC; }, nullptr, false,
         Value::character("        "), "a record that is no string: nothing stored"},
        {&nothing, nullptr, nullptr, false, Value::character("REPORT"),
         "records whose table has no operations: read all the same"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        morv::load_state::restore_load_state();
        const Call call = run_with_records(*c.table, routine("ZCURPROC"), {text("REPORT")},
                                           c.change, c.change_call);
        EXPECT_EQ(call.result_set, c.result_set);
        if (c.result_set) {
            EXPECT_EQ(call.result, Value::character("        "));
        }
        EXPECT_EQ(morv::call("ZCURPROC"), c.held);
    }
}

// A string without storage reads as the empty string everywhere: each routine, with such
// strings at some positions and numbers at the others, gives the result and leaves the state
// that the same call through the runtime, with empty strings there, gives and leaves.
TEST(FaultyHosts, AStringWithoutStorageReadsAsEmpty) {
    size_t count = 0;
    const morv_routine *table = morv_routines(&count);
    constexpr int positions = 13;
    for (const unsigned strings : {0x1FFFu, 0x0AAAu, 0x1555u, 0x1F0u}) {
        std::vector<Arg> faulty;
        std::vector<morv::Argument> empty;
        for (int n = 1; n <= positions; ++n) {
            const bool string = (strings >> (n - 1) & 1) != 0;
            faulty.push_back(string ? without_storage() : number(n * 3));
            empty.emplace_back(string ? Value::character("") : Value::numeric(n * 3));
        }
        for (size_t i = 0; i < count; ++i) {
            SCOPED_TRACE(table[i].name);
            SCOPED_TRACE(strings);
            morv::load_state::restore_load_state();
            const Value expected = morv::call(table[i].fn, empty);
            const morv::load_state::State after = morv::load_state::now();
            morv::load_state::restore_load_state();
            const Call call = run(full, table[i].fn, faulty);
            EXPECT_EQ(call.result_set ? call.result : Value(), expected);
            EXPECT_EQ(morv::load_state::now(), after);
        }
    }
}

}  // namespace
