// Decoding of the fuzz input into calls, and the checks that every target shares.
#include "fuzz/input.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>
#include <type_traits>

namespace morv::fuzz {

// The first byte read is the lowest: 0x34 then 0x12 gives 0x1234. Past the end of the input the
// missing high bytes are 0.
uint64_t Reader::little_endian(int bytes) {
    uint64_t value = 0;
    // Each byte is widened to 64 bits before the shift, which reaches 56 for the eighth byte; a
    // ninth would shift by 64, which is undefined.
    for (int i = 0; i < bytes; ++i) value |= uint64_t{byte()} << (8 * i);
    return value;
}

std::string_view Reader::bytes(size_t n) {
    // Compares with what is left, not at_ + n with size_, so a huge n cannot overflow; at_ never
    // passes size_, so the subtraction cannot wrap.
    size_t take = n < size_ - at_ ? n : size_ - at_;
    std::string_view view(reinterpret_cast<const char *>(data_ + at_), take);
    at_ += take;
    return view;
}

namespace {

// The last kind is not a type of value but a way of passing one: it repeats an earlier argument's
// variable.
enum class Kind { nil, character, memo, numeric, logical, date, alias, array, same_variable };

// Kind byte & 0x0F: strings and numbers, which most routines take, get the most rows. Row 0 is
// NIL, so that the zeros past the end of the input read as NIL.
constexpr std::array<Kind, 16> kinds = {
    Kind::nil,       Kind::character, Kind::character, Kind::character,
    Kind::character, Kind::character, Kind::memo,      Kind::numeric,
    Kind::numeric,   Kind::numeric,   Kind::numeric,   Kind::logical,
    Kind::date,      Kind::alias,     Kind::array,     Kind::same_variable,
};
// Lies just above the four bits that index kinds, so 0x11 is a character by reference; the top
// three bits of a kind byte are ignored.
constexpr uint8_t by_reference_bit = 0x10;

const double infinity = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

// Numbers at the edges of what param_int folds to 16 bits, and past every edge.
const std::array specials = {
    nan,
    -nan,
    infinity,
    -infinity,
    0.0,
    -0.0,
    0.5,
    -0.5,
    0.9999999,
    -0.9999999,
    32767.0,
    32768.0,
    -32768.0,
    -32769.0,
    65535.0,
    65536.0,
    65536.5,
    -65536.5,
    2147483648.0,
    -2147483649.0,
    4294967303.0,
    9007199254740992.0,
    9.3e18,
    -9.3e18,
    18446744073709551616.0,
    1e300,
    -1e300,
    std::numeric_limits<double>::max(),
    std::numeric_limits<double>::lowest(),
    std::numeric_limits<double>::min(),
    std::numeric_limits<double>::denorm_min(),
    196.0,
    -60.0,
    255.0,
    256.0,
    -1.0,
    9.0,
    10.0,
};

// Rendezvous hashing: the routine whose name scores highest for a selector owns it.
uint64_t mix(uint64_t x) {
    // Each step can be undone (a shift folded in by xor, a product with an odd constant), so
    // different inputs give different scores, and two routines tie only if their name hashes are
    // equal.
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9u;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBu;
    return x ^ (x >> 31);
}

uint64_t name_hash(const char *name) {
    uint64_t h = 0xCBF29CE484222325u;  // FNV-1a
    for (const char *p = name; *p != '\0'; ++p) h = (h ^ static_cast<uint8_t>(*p)) * 0x100000001B3u;
    return h;
}

const morv_routine &routine_for(uint16_t selector) {
    // Built once, on the first call, at the cost of one mix for each pair of selector and routine;
    // later calls only index it. Its 65536 entries cover every uint16_t, so no selector is out of
    // range.
    static const auto owners = [] {
        size_t count = 0;
        const morv_routine *table = morv_routines(&count);
        std::vector<uint64_t> hashes(count);
        for (size_t i = 0; i < count; ++i) hashes[i] = name_hash(table[i].name);
        std::vector<const morv_routine *> owner(65536);
        for (size_t s = 0; s < owner.size(); ++s) {
            uint64_t best = 0;
            for (size_t i = 0; i < count; ++i) {
                uint64_t score = mix(hashes[i] + s);
                // The null test takes the first routine even if its score is 0. On a tie the
                // earlier table row stays the owner.
                if (owner[s] == nullptr || score > best) {
                    best = score;
                    owner[s] = &table[i];
                }
            }
        }
        return owner;
    }();
    return *owners[selector];
}

}  // namespace

// Form byte % 8: small integers, 16-bit integers with and without a fraction, the special
// values, any double bit pattern, and 32- and 64-bit integers.
double read_number(Reader &in) {
    switch (in.byte() % 8) {
        case 0:
        case 7:
            // The cast gives the byte its sign: 0xFF reads as -1.
            return static_cast<int8_t>(in.byte());
        case 1:
            return static_cast<int16_t>(in.little_endian(2));
        case 2: {
            double whole = static_cast<int16_t>(in.little_endian(2));
            double fraction = in.byte() / 256.0;
            // The fraction moves the number away from zero: -3 with byte 128 gives -3.5, and 3
            // gives 3.5. A whole part of 0 counts as positive, so this form gives nothing strictly
            // between -1 and 0.
            return whole < 0 ? whole - fraction : whole + fraction;
        }
        case 3:
            // The index is taken modulo the size of the list, so adding or removing an entry
            // changes which number some saved inputs pick.
            return specials[in.byte() % specials.size()];
        case 4:
            return std::bit_cast<double>(in.little_endian(8));
        case 5:
            return static_cast<int32_t>(in.little_endian(4));
        default:
            // Beyond 2^53 the conversion rounds to a nearby double.
            return static_cast<double>(static_cast<int64_t>(in.little_endian(8)));
    }
}

std::string read_text(Reader &in) {
    size_t length = in.byte();
    // Bytes 0xE1 and 0x05 give 1 << 8 | 5 = 261; the largest, 0xFF twice, gives 8191, which is
    // max_text_length.
    if (length >= 0xE0) length = (length & 0x1F) << 8 | in.byte();
    std::string_view pattern = in.bytes(in.byte());
    // An empty pattern must leave here, since the loop below would append nothing and never end.
    if (pattern.empty()) return std::string(length, ' ');
    // The last repeat is cut to fit: pattern abc at length 7 gives abcabca. A pattern longer than
    // the text gives only its start.
    std::string text;
    text.reserve(length);
    while (text.size() < length) text.append(pattern.substr(0, length - text.size()));
    return text;
}

Call read_call(Reader &in) {
    Call call{&routine_for(static_cast<uint16_t>(in.little_endian(2))), {}};
    size_t count = in.byte() % (max_arguments + 1);
    std::vector<int> text_variables;  // earlier by-reference strings, for Kind::same_variable
    for (size_t i = 0; i < count; ++i) {
        uint8_t kind_byte = in.byte();
        Arg arg;
        arg.by_reference = (kind_byte & by_reference_bit) != 0;
        switch (kinds[kind_byte & 0x0F]) {
            case Kind::nil:
                break;
            case Kind::character:
                arg.start = Value::character(read_text(in));
                break;
            case Kind::memo:
                arg.start = Value::memo(read_text(in));
                break;
            case Kind::numeric:
                arg.start = Value::numeric(read_number(in));
                break;
            case Kind::logical:
                arg.start = Value::logical((in.byte() & 1) != 0);
                break;
            case Kind::date:
                arg.start = Value::date();
                break;
            case Kind::alias:
                arg.start = Value::alias();
                break;
            case Kind::array:
                arg.start = Value::array();
                break;
            case Kind::same_variable: {
                // Read even when there is no variable to repeat, so the bytes an argument takes up
                // do not depend on those before it.
                uint8_t pick = in.byte();
                // Overrides the kind byte's own bit: a repeat is by reference whenever there is
                // something to repeat. With text variables at 0 and 2, pick 5 gives 5 % 2 = 1,
                // argument index 2.
                arg.by_reference = !text_variables.empty();
                if (arg.by_reference) {
                    arg.same_as = text_variables[pick % text_variables.size()];
                    // The copy gives the repeat a start value of its own, which a target needs
                    // when it passes the argument in a separate variable.
                    arg.start = call.args[static_cast<size_t>(arg.same_as)].start;
                }
                break;
            }
        }
        // Repeats are left out, so same_as always names an argument that owns its variable, and
        // Frame follows one step, never a chain.
        if (arg.by_reference && arg.same_as < 0 && arg.start.is_text())
            text_variables.push_back(static_cast<int>(i));
        call.args.push_back(std::move(arg));
    }
    return call;
}

Frame::Frame(const Call &call) {
    variables.reserve(call.args.size());  // no reallocation: the arguments point into it
    // Every argument gets a slot, used or not, so that a variable has the same index as its
    // argument; check and Frame both rely on that.
    for (const Arg &arg : call.args)
        variables.push_back(arg.by_reference && arg.same_as < 0 ? arg.start : Value());
    arguments.reserve(call.args.size());
    for (size_t i = 0; i < call.args.size(); ++i) {
        const Arg &arg = call.args[i];
        if (!arg.by_reference)
            arguments.emplace_back(arg.start);
        else
            arguments.push_back(
                ref(variables[arg.same_as < 0 ? i : static_cast<size_t>(arg.same_as)]));
    }
}

// All four fields are compared whatever the type, so a character and a memo with the same text
// differ, and so do 0.0 and -0.0.
bool identical(const Value &a, const Value &b) {
    return a.type() == b.type() && a.text() == b.text() && a.truth() == b.truth() &&
           std::bit_cast<uint64_t>(a.number()) == std::bit_cast<uint64_t>(b.number());
}

namespace {

// The value as the runtime prints it, a text cut to its first 48 bytes and its length said.
std::string describe(const Value &v) {
    constexpr size_t shown = 48;
    std::ostringstream out;
    if (!v.is_text() || v.size() <= shown) {
        out << v;
        return out.str();
    }
    const std::string_view start = v.text().substr(0, shown);
    // The cut text is rebuilt in its own type, so a memo still prints as a memo; 300 bytes end in
    // ...[300 bytes].
    out << (v.type() == Type::memo ? Value::memo(start) : Value::character(start)) << "...["
        << v.size() << " bytes]";
    return out.str();
}

}  // namespace

std::string describe(const Call &call) {
    std::string out = std::string(call.routine->name) + "(";
    for (size_t i = 0; i < call.args.size(); ++i) {
        const Arg &arg = call.args[i];
        if (i > 0) out += ", ";
        // Indexes count from 0 and the message from 1: same_as 0 prints as @(argument 1).
        if (arg.same_as >= 0)
            out += "@(argument " + std::to_string(arg.same_as + 1) + ")";
        else
            out += (arg.by_reference ? "@" : "") + describe(arg.start);
    }
    return out + ")";
}

void trace(const Call &call) {
    // The environment is read once, at the first call traced; setting the variable later has no
    // effect.
    static const bool tracing = std::getenv("MORV_FUZZ_TRACE") != nullptr;
    if (tracing) std::fprintf(stderr, "call %s\n", describe(call).c_str());
}

void fail(std::string_view what, const Call &call) {
    // The precision bounds the print, because a string_view need not end in a NUL.
    std::fprintf(stderr, "fuzz check failed: %.*s\n  in %s\n", static_cast<int>(what.size()),
                 what.data(), describe(call).c_str());
    // Flushed first, because the trap ends the process without the cleanup of a normal exit.
    std::fflush(stderr);
    __builtin_trap();
}

const char *unterminated_setting() {
    using settings::store;
    // Each text field is its width and the byte after it, which is always a terminator.
    const auto terminated = []<typename Field>(const Field &field) {
        // The field arrives as a reference to an array, so sizeof is its full size and not that of
        // a pointer. Fields that are not arrays pass, which lets one test serve every row of the
        // list.
        if constexpr (std::is_array_v<Field>)
            return std::memchr(field, '\0', sizeof field) != nullptr;
        else
            return true;
    };
    if (!terminated(store.colour_code)) return "colour code";
// Routine rows expand to nothing and each setting row to one test, so the fields are tried in the
// order of the list and the first failure is the one named.
#define MORV_ROUTINE(xbase_name, c_name, writes)
#define MORV_SETTING(xbase_name, c_name, field, kind, width, at_load) \
    if (!terminated(store.field)) return #xbase_name;
#include <morv/routines.def>
#undef MORV_SETTING
#undef MORV_ROUTINE
    return nullptr;
}

}  // namespace morv::fuzz
