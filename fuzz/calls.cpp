// Fuzz target: runs of calls of any routine of the table with any arguments (input.h), checking
// after each call what every routine owes its caller whatever it is handed. AddressSanitizer
// catches a read or write outside a string (its storage is exactly its bytes and the NUL behind
// them), UndefinedBehaviorSanitizer undefined arithmetic, libFuzzer's -timeout a hang; the checks
// below the rest:
// - a string passed by reference keeps its type and length, and its NUL behind it;
// - an argument passed by value reaches the caller unchanged;
// - a text result holds no NUL (the host copies up to the first) and has its own NUL behind it;
// - every text field of the settings store still ends within its width.
// The calls of one input share the library's state, so that each may meet what those before it
// left there; each input starts from the load state, so that a saved input replays as it ran.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/input.h"

namespace {

using morv::Type;
using morv::Value;
using namespace morv::fuzz;

constexpr int max_calls = 16;

void check(const Call &call, Frame &frame, Value &result) {
    for (size_t i = 0; i < call.args.size(); ++i) {
        const Arg &arg = call.args[i];
        if (arg.same_as >= 0) continue;  // its variable is checked where it was first passed
        if (!arg.by_reference) {
            if (!identical(frame.arguments[i].value(), arg.start))
                fail("a by-value argument changed", call);
            continue;
        }
        Value &variable = frame.variables[i];
        if (variable.type() != arg.start.type())
            fail("a by-reference variable changed its type", call);
        if (variable.size() != arg.start.size() ||
            variable.text().size() != arg.start.text().size())
            fail("a by-reference string changed its length", call);
        if (variable.is_text() && variable.storage()[variable.size()] != '\0')
            fail("the NUL behind a by-reference string was overwritten", call);
        if (!variable.is_text() && !identical(variable, arg.start))
            fail("a by-reference variable that is not a string changed", call);
    }
    switch (result.type()) {
        case Type::nil:
        case Type::numeric:
        case Type::logical:
            break;
        case Type::character:
            if (result.text().find('\0') != std::string_view::npos)
                fail("a text result holds a NUL", call);
            if (result.storage()[result.size()] != '\0') fail("a text result lost its NUL", call);
            break;
        default:
            fail("a result of a type that no host operation gives", call);
    }
    if (const char *field = unterminated_setting())
        fail(std::string("a text field of the settings store lost its terminator: ") + field, call);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    morv::load_state::restore_load_state();
    Reader in(data, size);
    for (int n = 0; n < max_calls && !in.empty(); ++n) {
        Call call = read_call(in);
        trace(call);
        Frame frame(call);
        Value result = frame.run(call);
        check(call, frame, result);
    }
    return 0;
}
