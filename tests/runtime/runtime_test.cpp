// The embedded runtime: values, by-value and by-reference arguments, the host operations and
// calls by name.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <morv/host.h>
#include <morv/runtime.h>

#include "core/host_calls.h"

namespace {

using morv::Argument;
using morv::Value;

// What a probe routine saw of its first argument.
struct Seen {
    int count, type, logical;
    int16_t number;
    size_t length;
    const char *string;
    bool nul_behind;
    bool has_string() const { return string != nullptr; }
    bool operator==(const Seen &) const = default;
};
// As the library's routines read it, from the records that the runtime hands over, and through
// the runtime's operations, which a routine of the caller's own reaches.
Seen seen, seen_by_operations;

void probe() {
    seen = {morv_param_count(),
            morv_param_type(1),
            morv_param_logical(1),
            morv_param_int(1),
            morv_param_length(1),
            morv_param_string(1),
            false};
    if (seen.string != nullptr) seen.nul_behind = seen.string[seen.length] == '\0';
    const morv_host *ops = morv_current_host();
    seen_by_operations = {ops->param_count(), ops->param_type(1),   ops->param_logical(1),
                          ops->param_int(1),  ops->param_length(1), ops->param_string(1),
                          seen.nul_behind};
}

Seen probe_with(std::initializer_list<Argument> args) {
    morv::call(probe, args);
    EXPECT_EQ(seen, seen_by_operations) << "the records give what the operations give";
    return seen;
}

TEST(ParamInt, TruncatesTowardZeroAndKeepsTheLow16Bits) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double number;
        int16_t expected;
        const char *why;
    } cases[] = {
        {0, 0, "zero"},
        {2.9, 2, "fraction dropped"},
        {-2.9, -2, "fraction dropped toward zero"},
        {32767, 32767, "largest positive"},
        {32768, -32768, "wraps to the low 16 bits"},
        {65535, -1, "all ones"},
        {65536, 0, "2^16"},
        {-32769, 32767, "negative wrap"},
        {200, 200, "attribute-sized"},
        {-60, -60, "negative character code"},
        {4294967296.0 + 5, 5, "beyond 32 bits"},
        {18446744073709551616.0 * 4 + 65536 * 3, 0, "beyond 64 bits, low bits zero"},
        {std::ldexp(1.0, 60) + 256, 256, "beyond 53 bits"},
        {std::ldexp(1.0, 66) + std::ldexp(1.0, 14), 16384, "beyond 64 bits, low bits kept"},
        {-std::ldexp(1.0, 66) - std::ldexp(1.0, 14), -16384, "beyond 64 bits, negative"},
        {std::ldexp(1.0, 1000), 0, "huge"},
        // Either side of 2^63, where the conversion through a wide integer gives way to fmod.
        {std::ldexp(1.0, 63) - 1024 * 3, -3072, "just below 2^63"},
        {-(std::ldexp(1.0, 63) - 1024 * 5), 5120, "just above -2^63"},
        {std::ldexp(1.0, 63), 0, "2^63"},
        {-std::ldexp(1.0, 63), 0, "-2^63"},
        {std::ldexp(1.0, 63) + 4096 * 3, 12288, "just beyond 2^63"},
        {-0.75, 0, "a fraction of a negative"},
        {std::nan(""), 0, "NaN"},
        {-std::nan(""), 0, "negative NaN"},
        {inf, 0, "infinity"},
        {-inf, 0, "negative infinity"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(probe_with({Value::numeric(c.number)}).number, c.expected);
    }
}

TEST(ParamType, ReportsEveryTypeAndByReference) {
    Value variable = Value::numeric(1);
    struct Case {
        Value value;
        int type;
    } cases[] = {
        {Value(), 0},           {Value::character("a"), 1},
        {Value::numeric(1), 2}, {Value::logical(true), 4},
        {Value::date(), 8},     {Value::alias(), 16},
        {Value::memo("m"), 65}, {Value::array(), 512},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.value.type()));
        EXPECT_EQ(probe_with({c.value}).type, c.type);
        Value var = c.value;
        EXPECT_EQ(probe_with({morv::ref(var)}).type, c.type + 32);
    }
    EXPECT_EQ(probe_with({}).type, 0) << "a position beyond the count is NIL";
    EXPECT_EQ(probe_with({}).count, 0);
    EXPECT_EQ(probe_with({Value(), Value(), morv::ref(variable)}).count, 3);
}

TEST(ParamAccessors, AreDefinedOnlyForTheirOwnTypes) {
    Seen s = probe_with({Value::logical(true)});
    EXPECT_EQ(s.logical, 1);
    EXPECT_FALSE(s.has_string());
    EXPECT_EQ(s.length, 0u);
    EXPECT_EQ(s.number, 0) << "param_int of a logical";

    s = probe_with({Value::character("12")});
    EXPECT_EQ(s.number, 0) << "param_int of a character";
    EXPECT_EQ(s.logical, 0);
    EXPECT_TRUE(s.has_string());

    s = probe_with({Value::numeric(1)});
    EXPECT_EQ(s.logical, 0) << "param_logical of a numeric";
    EXPECT_FALSE(s.has_string());
}

TEST(Strings, HaveTheirLengthWithNulsInsideAndANulBehind) {
    for (std::string_view text :
         {std::string_view(""), std::string_view("abc"), std::string_view("a\0b\0", 4)}) {
        Seen s = probe_with({Value::character(text)});
        EXPECT_EQ(s.length, text.size());
        EXPECT_TRUE(s.nul_behind);
        Value memo = Value::memo(text);
        s = probe_with({morv::ref(memo)});
        EXPECT_EQ(s.length, text.size());
        EXPECT_TRUE(s.nul_behind);
    }
}

void overwrite_first() {
    if (char *first = morv_param_string(1)) first[0] = 'X';
    if (char *second = morv_param_string(2)) second[0] = 'Y';
}

TEST(Strings, ByValueIsACopyAndByReferenceIsTheVariable) {
    Value by_value = Value::character("abc");
    Value by_reference = Value::character(std::string_view("de\0f", 4));
    morv::call(overwrite_first, {by_value, morv::ref(by_reference)});
    EXPECT_EQ(by_value.text(), "abc");
    EXPECT_EQ(by_reference.text(), std::string_view("Ye\0f", 4));
}

// The last of many arguments, and a string passed by value among them, written by the routine.
void write_last() {
    const int last = morv_param_count();
    morv_return_int(static_cast<int16_t>(morv_param_type(last)));
    if (char *s = morv_param_string(last)) s[0] = '!';
}

TEST(Strings, ReachTheRoutineFromAnyPositionOfALongArgumentList) {
    Value variable = Value::character("abc");
    std::vector<Argument> args(11, Value::numeric(1));
    args[9] = Value::character("by value");
    args[10] = morv::ref(variable);
    EXPECT_EQ(morv::call(write_last, args), Value::numeric(33));
    EXPECT_EQ(variable.text(), "!bc");
    args.pop_back();
    EXPECT_EQ(morv::call(write_last, args), Value::numeric(1));
    EXPECT_EQ(args[9].value().text(), "by value") << "the caller's value is not written";
}

void return_each() {
    switch (morv_param_int(1)) {
        case 1:
            morv_return_int(-40);
            break;
        case 2:
            morv_return_string("ab\0cd");
            break;
        case 3:
            morv_return_logical(1);
            break;
        case 4:
            morv_return_int(7);
            morv_return_nil();
            break;  // return_nil keeps a result already set
        default:
            morv_return_nil();
            break;
    }
}

TEST(Results, AreOneValueOfTheirType) {
    auto result = [](int which) { return morv::call(return_each, {Value::numeric(which)}); };
    EXPECT_EQ(result(1), Value::numeric(-40));
    EXPECT_EQ(result(2), Value::character("ab")) << "copied up to the first NUL";
    EXPECT_EQ(result(3), Value::logical(true));
    EXPECT_EQ(result(4), Value::numeric(7));
    EXPECT_EQ(result(0), Value());
}

// Returns its first argument's text as the result.
void echo() { morv_return_string(morv_param_string(1)); }

TEST(Results, AreTheSameValueWhateverTheTextLength) {
    // Short results live inside the value and long ones on the heap: either side of the
    // boundary of libstdc++ (15) and of libc++ (22).
    for (size_t length : {0u, 1u, 15u, 16u, 22u, 23u, 200u}) {
        SCOPED_TRACE(length);
        const std::string text(length, 'r');
        Value result = morv::call(echo, {Value::character(text)});
        EXPECT_EQ(result, Value::character(text));
        EXPECT_EQ(result.size(), length);
        const char *storage = result.storage();
        ASSERT_NE(storage, nullptr);
        EXPECT_EQ(storage[length], '\0');

        Value copy = result;
        EXPECT_EQ(copy, result);
        char *bytes = copy.storage();
        ASSERT_NE(bytes, nullptr);
        if (length > 0) {
            bytes[0] = 'c';
            EXPECT_EQ(result.text(), text) << "a copy has storage of its own";
        }

        Value moved = std::move(result);
        EXPECT_EQ(moved.text(), text);
        moved = Value::numeric(2);
        EXPECT_EQ(moved, Value::numeric(2)) << "assigning over text";
        moved = copy;
        EXPECT_EQ(moved, copy);
    }
}

// Writes 'A' into its first argument's first byte, then gives its second argument's first byte.
void write_then_read() {
    char *first = morv_param_string(1);
    const char *second = morv_param_string(2);
    if (first != nullptr && second != nullptr) {
        first[0] = 'A';
        morv_return_int(second[0]);
    }
}

// Writes 'Q' into its first argument's first byte, then throws.
void write_then_throw() {
    if (char *first = morv_param_string(1)) first[0] = 'Q';
    throw std::runtime_error("thrown by the routine");
}

// A short variable's text reaches the routine as a copy of the call's own, a long one as its own
// storage: neither shows in what the routine and the caller see.
TEST(Strings, AVariableIsOneStorageWhateverItsLength) {
    for (size_t length : {1u, 3u, 15u, 16u, 40u, 4000u}) {
        SCOPED_TRACE(length);
        Value variable = Value::character(std::string(length, 'x'));
        EXPECT_EQ(morv::call(write_then_read, {morv::ref(variable), morv::ref(variable)}),
                  Value::numeric('A'))
            << "passed twice, it is one storage";
        EXPECT_EQ(variable.text(), "A" + std::string(length - 1, 'x'));

        Value other = Value::character(std::string(length, 'y'));
        EXPECT_EQ(morv::call(write_then_read, {morv::ref(other), morv::ref(variable)}),
                  Value::numeric('A'));
        EXPECT_EQ(other.text(), "A" + std::string(length - 1, 'y'));

        EXPECT_THROW(morv::call(write_then_throw, {morv::ref(variable)}), std::runtime_error);
        EXPECT_EQ(variable.text(), "Q" + std::string(length - 1, 'x'))
            << "a write before an exception reaches the variable";
        EXPECT_EQ(variable.size(), length);
    }
}

TEST(Results, PassedBackByReferenceAreWrittenInPlace) {
    Value variable = morv::call(echo, {Value::character("abc")});
    morv::call(overwrite_first, {Value::character("z"), morv::ref(variable)});
    EXPECT_EQ(variable.text(), "Ybc");
    EXPECT_EQ(morv::call(echo, {morv::ref(variable)}), Value::character("Ybc"));
}

#if defined(__SANITIZE_ADDRESS__)
#define MORV_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORV_ASAN 1
#endif
#endif

#ifdef MORV_ASAN
// Reads the byte after the NUL behind its first argument's text.
void read_past_end() {
    const volatile char *s = morv_param_string(1);
    (void)s[morv_param_length(1) + 1];
}

// Every string a routine reaches ends where its storage ends, a short result passed back by
// reference too, so that the sanitizer stops a routine that strays past it.
TEST(StringsDeathTest, EndWhereTheirStorageEnds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Value result = morv::call(echo, {Value::character("abc")});
    Value variable = Value::character("abc");
    EXPECT_DEATH(morv::call(read_past_end, {Value::character("abc")}), "heap-buffer-overflow");
    EXPECT_DEATH(morv::call(read_past_end, {morv::ref(variable)}), "heap-buffer-overflow");
    // A short variable's copy in storage that an earlier call on the thread gave back.
    morv::call(echo, {morv::ref(variable)});
    EXPECT_DEATH(morv::call(read_past_end, {morv::ref(variable)}), "heap-buffer-overflow");
    EXPECT_DEATH(morv::call(read_past_end, {morv::ref(result)}), "heap-buffer-overflow");
    EXPECT_DEATH(morv::call(read_past_end, {result}), "heap-buffer-overflow");
    // A routine of the table reads a string passed by value in the argument's own storage.
    const Argument moved(morv::call(echo, {Value::character("abc")}));
    EXPECT_DEATH((void)static_cast<const volatile char *>(moved.text_storage())[4],
                 "heap-buffer-overflow");
}
#endif

TEST(Values, PrintAsXbaseCodeWritesThem) {
    struct Case {
        Value value;
        const char *expected;
    } cases[] = {
        {Value(), "NIL"},
        {Value::logical(true), ".T."},
        {Value::logical(false), ".F."},
        {Value::numeric(-40), "-40"},
        {Value::numeric(2.5), "2.5"},
        {Value::numeric(1e10), "1e+10"},
        {Value::character("P11334Y"), "\"P11334Y\""},
        {Value::character(std::string_view("a\"b\\\0\xB3", 6)), "\"a\\\"b\\\\\\x00\\xB3\""},
        {Value::memo("m"), "memo \"m\""},
        {Value::date(), "date"},
        {Value::alias(), "alias"},
        {Value::array(), "array"},
    };
    for (const Case &c : cases) {
        std::ostringstream out;
        out << c.value;
        EXPECT_EQ(out.str(), c.expected);
    }
    EXPECT_EQ(testing::PrintToString(Value::numeric(7)), "7") << "what a failed EXPECT_EQ shows";
}

TEST(CallByName, IsCaseInsensitiveAndRejectsUnknownNames) {
    ASSERT_NE(morv::find_routine("zcolstring"), nullptr);
    EXPECT_EQ(morv::find_routine("ZColString"), morv::find_routine("ZCOLSTRING"));
    EXPECT_EQ(morv::find_routine("ZCOLSTRIN"), nullptr);
    EXPECT_EQ(morv::find_routine(std::string_view("ZFADE\0", 6)), nullptr) << "a NUL is no letter";
    EXPECT_EQ(morv::find_routine("ZFADEZFADEZFADEZFADE"), nullptr) << "longer than any name";
    EXPECT_EQ(morv::find_routine(""), nullptr);
    EXPECT_THROW(morv::call("NO_SUCH_ROUTINE"), std::invalid_argument);
}

TEST(RoutineTable, NamesEveryRoutineOnce) {
    size_t count = 0;
    const morv_routine *table = morv_routines(&count);
    std::set<std::string> names;
    for (size_t i = 0; i < count; ++i) {
        EXPECT_TRUE(names.insert(table[i].name).second) << table[i].name;
        EXPECT_EQ(morv::find_routine(table[i].name), &table[i]);
    }
}

}  // namespace
