// Fuzz target: a type test is a test of one flag. A character and a memo value both carry the
// character flag, and an argument passed by reference carries its type's flag as well, so every
// routine must do the same whichever of them it is handed. Each call of the input (input.h) runs
// three times from the same state of the library (settings, capture flags, junction result):
//   A  every argument by reference, every string a character value;
//   B  every argument by reference, every string a memo value;
//   C  each argument as the input passes it, by value or by reference, character or memo.
// All three must give the same result and leave the same state; A and B the same bytes
// in every string, and C the same bytes in the strings it passes by reference. A routine that
// tests `param_type(n) == MORV_CHARACTER` instead of the flag fails here. Arguments that the
// input passes twice (F(@s, @s)) get a variable each: sharing one may rightly change the outcome.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/input.h"

namespace {

using morv::Type;
using morv::Value;
using namespace morv::fuzz;
using morv::load_state::State;

constexpr int max_calls = 8;

enum class Strings { character, memo, as_given };

Value as(const Value &v, Strings strings) {
    if (!v.is_text() || strings == Strings::as_given) return v;
    return strings == Strings::memo ? Value::memo(v.text()) : Value::character(v.text());
}

Call variant(const Call &call, bool all_by_reference, Strings strings) {
    Call out{call.routine, {}};
    for (const Arg &arg : call.args)
        out.args.push_back({as(arg.start, strings), all_by_reference || arg.by_reference, -1});
    return out;
}

struct Outcome {
    Value result;
    State after;
    std::vector<Value> variables;
};

Outcome run(const Call &call, const State &before) {
    morv::load_state::restore(before);
    trace(call);
    Frame frame(call);
    Value result = frame.run(call);
    return {std::move(result), morv::load_state::now(), std::move(frame.variables)};
}

void compare(const Call &call, const Outcome &a, const Outcome &other, const Call &other_call,
             const char *name) {
    std::string which = std::string("variant A and variant ") + name + " ";
    if (!identical(a.result, other.result)) fail(which + "give different results", other_call);
    if (a.after != other.after) fail(which + "leave different state", other_call);
    for (size_t i = 0; i < call.args.size(); ++i)
        if (other_call.args[i].by_reference && a.variables[i].text() != other.variables[i].text())
            fail(which + "leave different bytes in argument " + std::to_string(i + 1), other_call);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    morv::load_state::restore_load_state();
    Reader in(data, size);
    for (int n = 0; n < max_calls && !in.empty(); ++n) {
        Call call = read_call(in);
        const State before = morv::load_state::now();
        Call a = variant(call, true, Strings::character);
        Call b = variant(call, true, Strings::memo);
        Call c = variant(call, false, Strings::as_given);
        Outcome outcome_a = run(a, before);
        compare(a, outcome_a, run(b, before), b, "B");
        compare(a, outcome_a, run(c, before), c, "C");
        morv::load_state::restore(outcome_a.after);
    }
    return 0;
}
