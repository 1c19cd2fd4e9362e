// input.h: what the fuzz targets make of the fuzzer's bytes: calls of any routine of the
// routine table, with arguments of every type the embedded runtime holds.
//
// An input is a run of calls; each call is
//
//   selector   2 bytes, little-endian. Every routine owns an equal share of the 65536 selectors,
//              drawn by rendezvous hashing on its name: a routine added to the table takes its
//              share from all the others, so a saved input mostly keeps calling what it called.
//   count      1 byte, modulo 15: 0 to 14 arguments.
//   arguments  for each, one kind byte and the kind's bytes. Kind & 0x0F picks the type from
//              `kinds` in input.cpp; kind & 0x10 passes the argument by reference.
//     character, memo  length: 1 byte below 0xE0, else ((byte & 0x1F) << 8 | next byte), 0 to
//                      8191; then a pattern: 1 count byte and that many bytes, repeated to the
//                      length (no pattern: blanks).
//     numeric          1 form byte, then the bytes of that form (read_number in input.cpp).
//     logical          1 byte, its low bit.
//     same variable    1 byte, picking an earlier by-reference character or memo argument whose
//                      variable is passed once more (F(@s, @s)); NIL by value when there is none.
//     NIL, date, alias, array: no more bytes.
//
// Every read past the end of the input gives 0 bytes, so a truncated input still decodes.
#ifndef MORV_FUZZ_INPUT_H
#define MORV_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <morv/runtime.h>

#include "settings/store.h"
#include "testing/load_state.h"

namespace morv::fuzz {

// The input, read front to back.
class Reader {
public:
    Reader(const uint8_t *data, size_t size) : data_(data), size_(size) {}

    bool empty() const { return at_ == size_; }
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint64_t little_endian(int bytes);  // 1 to 8 bytes
    std::string_view bytes(size_t n);   // the next n bytes, fewer at the end of the input

private:
    const uint8_t *data_;
    size_t size_;
    size_t at_ = 0;
};

constexpr size_t max_arguments = 14;
constexpr size_t max_text_length = 8191;

// One argument as decoded: the value it starts with and how it is passed.
struct Arg {
    Value start;
    bool by_reference = false;
    int same_as = -1;  // >= 0: passes the variable of that earlier argument again
};

struct Call {
    const morv_routine *routine;
    std::vector<Arg> args;
};

Call read_call(Reader &in);

// The parts of a call, for targets of other formats: a string's bytes and a number, as above.
std::string read_text(Reader &in);
double read_number(Reader &in);

// The variables of a call and its argument list, which refers to them: a by-reference argument
// is its own variable, or that of the argument it repeats; a by-value argument is its start value.
struct Frame {
    explicit Frame(const Call &call);
    Frame(const Frame &) = delete;
    Frame &operator=(const Frame &) = delete;

    Value run(const Call &call) const { return morv::call(call.routine->fn, arguments); }

    std::vector<Value> variables;  // one per argument; only those passed by reference are used
    std::vector<Argument> arguments;
};

// Equal in every field, numbers compared bit for bit (so NaN equals NaN).
bool identical(const Value &a, const Value &b);

// The call in xBase notation, e.g. ZCOLSTRING(@"PA1234Y", 3.5, .T., NIL), long texts shortened.
std::string describe(const Call &call);

// When MORV_FUZZ_TRACE is set in the environment, each call is written to stderr before it runs.
void trace(const Call &call);

// A failed check: says what and where on stderr, then traps, so that libFuzzer records the input.
[[noreturn]] void fail(std::string_view what, const Call &call);

// The first text field of the settings store that no longer holds a terminator within its
// width, named by its setting's xBase name ("colour code" for ZCOLSTRING's), or nullptr. Each
// such field is read as text up to its terminator, and a write past its
// end lands in the next field of the same record, where AddressSanitizer cannot see it.
const char *unterminated_setting();

}  // namespace morv::fuzz

#endif
