// Fuzz target: ZSTRRCHAR and ZSTRRSTR against the literal transcription of their steps
// (testing/literal_remove.h). Wherever the steps end on their own, within the caller's
// limits (ZSTRRCHAR: n from 0 to 9), the routine must leave exactly the bytes that they leave,
// those behind an embedded NUL included. Elsewhere the routine's own sound choice holds, and only
// the checks that every call owes (length kept, NUL behind) apply. Every form that the processor
// runs must leave what the routine leaves, on every input.
//
// Input: 1 byte, its low bit choosing ZSTRRCHAR (0) or ZSTRRSTR (1); arguments 2 and 3 as
// numbers and argument 1 as a text, each in input.h's format.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include <morv/host.h>

#include "core/forms.h"
#include "core/host_calls.h"
#include "fuzz/input.h"
#include "strings/remove.h"
#include "testing/literal_remove.h"

namespace {

using morv::Value;
using namespace morv::fuzz;

// The literal steps move the rest of the text at each removal; a shorter text keeps them fast.
constexpr size_t max_length = 1024;

// What param_int makes of a number, asked of the runtime itself.
void give_param_int() { morv_return_int(morv_param_int(1)); }
int as_param_int(double number) {
    return static_cast<int>(morv::call(give_param_int, {Value::numeric(number)}).number());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Reader in(data, size);
    const bool spans = (in.byte() & 1) != 0;
    const double second = read_number(in);
    const double third = read_number(in);
    std::string start = read_text(in);
    if (start.size() > max_length) start.resize(max_length);

    const morv_routine *routine = morv::find_routine(spans ? "ZSTRRSTR" : "ZSTRRCHAR");
    if (routine == nullptr) return 0;
    Call call{
        routine,
        {{Value::character(start), true, -1}, {Value::numeric(second)}, {Value::numeric(third)}}};
    trace(call);
    Frame frame(call);
    frame.run(call);
    Value &text = frame.variables[0];
    if (text.size() != start.size() || text.storage()[text.size()] != '\0')
        fail("the text lost its length or the NUL behind it", call);

    const int code = as_param_int(second);
    const int other = as_param_int(third);
    const morv::Form widest = morv::current_form();
    for (morv::Form form : morv::supported_forms()) {
        morv::use_form(form);
        const morv::strings::Removals &removal = morv::strings::removals();
        std::string edited = start;
        const auto length = static_cast<int64_t>(std::min(edited.find('\0'), edited.size()));
        if (spans)
            removal.remove_spans(edited.data(), length, code, other);
        else
            removal.remove_characters(edited.data(), length, code, other);
        if (text.text() != edited) fail("the scans leave different bytes", call);
    }
    morv::use_form(widest);
    if (!spans && (other < 0 || other > 9)) return 0;
    const morv::literal::Outcome literal = spans ? morv::literal::zstrrstr(start, code, other)
                                                 : morv::literal::zstrrchar(start, code, other);
    if (literal.end == morv::literal::End::finished && text.text() != literal.storage)
        fail("the routine and its literal steps leave different bytes", call);
    return 0;
}
