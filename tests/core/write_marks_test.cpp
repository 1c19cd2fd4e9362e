// The `writes` of each row of the routine table against what each routine does: called many times with
// random argument lists, every string passed by reference, a routine changes only the strings at
// the positions its row marks, never their length, and each marked position is written by at
// least one call, so that a stale mark is caught as well as a missing one.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <morv/routines.h>
#include <morv/runtime.h>

#include "settings/store.h"

namespace {

using morv::Value;

using Row = morv_routine;

// The rows of the routine table.
std::vector<Row> rows() {
    size_t count = 0;
    const morv_routine *table = morv_routines(&count);
    return {table, table + count};
}

}  // namespace

// A row shows as its routine's name in gtest's messages.
[[maybe_unused]] void PrintTo(const morv_routine &row, std::ostream *out) { *out << row.name; }

namespace {

constexpr int max_arguments = 14;
constexpr int calls_per_routine = 20000;

// The settings store as the program loaded it; every call starts from it, so that a failing
// call, as the message describes it, fails alone as well.
const morv::settings::Store load_state = morv::settings::store;

// The bytes that the routines look for: markers, blanks, NUL, line characters.
constexpr char special_bytes[] =
    "^<< \0\xB3\xBA\xC4\xCD\xC9\xD8\x07"
    "A";
constexpr std::string_view special(special_bytes, sizeof special_bytes - 1);

// Strings of every length that a routine treats apart (edge runs, strips, charts, images), with
// blanks, random bytes (NULs among them) and the bytes the routines look for; and colour codes
// in the form that the decode rewrites in place.
std::vector<std::string> text_pool(std::mt19937 &rng) {
    constexpr std::array<size_t, 24> lengths = {0,   1,   2,   3,   4,   6,    7,    8,
                                                15,  17,  18,  19,  80,  150,  152,  159,
                                                160, 161, 763, 768, 800, 2000, 4000, 4001};
    std::vector<std::string> pool;
    for (size_t length : lengths) {
        pool.emplace_back(length, ' ');
        std::string random(length, '\0'), marked(length, '\0');
        for (char &c : random) c = static_cast<char>(rng() & 0xFF);
        for (char &c : marked) c = special[rng() % special.size()];
        pool.push_back(random);
        pool.push_back(marked);
    }
    constexpr std::string_view code_characters = "0123456789ABCDEFPWY";
    for (int n = 0; n < 8; ++n) {
        std::string code = "PA";
        for (int i = 0; i < 5; ++i) code += code_characters[rng() % code_characters.size()];
        pool.push_back(code);
    }
    for (const char *literal : {"PA1234Y", "4>3>10Y", "x", "ab<<xy<<cd", "AB^CDE"})
        pool.emplace_back(literal);
    return pool;
}

constexpr std::array<double, 30> numbers = {
    0,   1,   -1,  2,   3,   4,    6,   7,    8,     14,     18,    80,    127, 128,  160,
    196, -60, 200, 255, 256, 1212, 212, 1020, 32767, -32768, 32768, 65539, 1.5, -2.7, 1e10};

// Any value: every type, numbers from the whole 16-bit range and beyond.
Value random_value(std::mt19937 &rng, const std::vector<std::string> &texts) {
    switch (rng() % 20) {
        case 0:
            return Value();
        case 1:
            return Value::logical(rng() % 2 == 1);
        case 2:
            return Value::date();
        case 3:
            return Value::array();
        case 4:
            return Value::memo(texts[rng() % texts.size()]);
        case 5:
        case 6:
        case 7:
            return Value::numeric(static_cast<double>(static_cast<int>(rng() % 80001) - 40000));
        case 8:
        case 9:
        case 10:
        case 11:
            return Value::numeric(numbers[rng() % numbers.size()]);
        default:
            return Value::character(texts[rng() % texts.size()]);
    }
}

// A string or a number in a routine's own terms: the numbers of one call are small counts and
// coordinates or one code of the bytes the strings hold, so that a call often names the same
// character twice (the two codes of a span marker, say).
Value value_in_terms(std::mt19937 &rng, const std::vector<std::string> &texts, double code) {
    constexpr std::array<double, 10> small = {0, 1, 2, 3, 4, 8, 18, 24, 79, 160};
    if (rng() % 2 == 0) return Value::character(texts[rng() % texts.size()]);
    return Value::numeric(rng() % 2 == 0 ? code : small[rng() % small.size()]);
}

// The arguments of one call: every other call in the routines' own terms, the rest anything at
// all.
std::vector<Value> random_arguments(std::mt19937 &rng, const std::vector<std::string> &texts,
                                    int call) {
    const auto count = static_cast<size_t>(rng() % (max_arguments + 1));
    const double code = static_cast<unsigned char>(special[rng() % special.size()]);
    std::vector<Value> values;
    for (size_t i = 0; i < count; ++i)
        values.push_back(call % 2 == 0 ? random_value(rng, texts)
                                       : value_in_terms(rng, texts, code));
    return values;
}

// A seed of the routine's own, so that a routine's calls are the same run alone or with all.
uint32_t seed_of(const Row &row) {
    uint32_t seed = 20260311u;
    for (const char *c = row.name; *c != '\0'; ++c)
        seed = (seed ^ static_cast<uint8_t>(*c)) * 16777619u;
    return seed;
}

// The call as xBase code would write it, its strings passed by reference or by value.
std::string describe(const Row &row, const std::vector<Value> &before, bool colour_screen,
                     bool by_reference = true) {
    std::string out = std::string(colour_screen ? "on a colour screen, " : "") + row.name + "(";
    for (size_t i = 0; i < before.size(); ++i) {
        const Value &v = before[i];
        if (i > 0) out += ", ";
        if (v.is_text())
            out += (by_reference ? "@(" : "(") + std::to_string(v.size()) + " bytes)";
        else if (v.type() == morv::Type::numeric)
            out += std::to_string(v.number());
        else
            out += "type " + std::to_string(static_cast<int>(v.type()));
    }
    return out + ")";
}

class WriteMarks : public testing::TestWithParam<Row> {};

TEST_P(WriteMarks, OnlyMarkedStringsChangeAndEveryMarkIsWritten) {
    const Row &row = GetParam();
    std::mt19937 rng(seed_of(row));
    const std::vector<std::string> texts = text_pool(rng);
    unsigned observed = 0;
    int failures = 0;

    for (int call = 0; call < calls_per_routine && failures < 5; ++call) {
        std::vector<Value> variables = random_arguments(rng, texts, call);
        const size_t count = variables.size();
        const std::vector<Value> before = variables;
        std::vector<morv::Argument> arguments;
        for (Value &v : variables)
            arguments.push_back(v.is_text() ? morv::ref(v) : morv::Argument(v));

        // From the load state, on a monochrome screen or (as ZISCOLOR sets it) a colour one: the
        // colour decode rewrites its argument only on a colour screen.
        morv::settings::store = load_state;
        const bool colour_screen = rng() % 2 == 0;
        if (colour_screen) morv::call("ZISCOLOR", {Value::logical(true)});
        morv::call(row.fn, arguments);

        for (size_t i = 0; i < count; ++i) {
            const int position = static_cast<int>(i) + 1;
            const Value &now = variables[i];
            if (!before[i].is_text()) continue;
            const bool marked = (row.writes & MORV_ARG(position)) != 0;
            // A write over the NUL behind the storage would lengthen the string as C code sees it.
            if (now.size() != before[i].size() || now.text().data()[now.size()] != '\0') {
                ADD_FAILURE() << "argument " << position << " changed its length in "
                              << describe(row, before, colour_screen);
                ++failures;
            } else if (now != before[i]) {
                if (marked) {
                    observed |= MORV_ARG(position);
                } else {
                    ADD_FAILURE() << "argument " << position
                                  << " is not marked as written, yet changed in "
                                  << describe(row, before, colour_screen);
                    ++failures;
                }
            }
        }
    }

    for (int position = 1; position <= 31; ++position) {
        if ((row.writes & MORV_ARG(position)) != 0 && (observed & MORV_ARG(position)) == 0)
            ADD_FAILURE() << "argument " << position << " is marked as written, yet no call of "
                          << calls_per_routine << " changed it";
    }
}

// The runtime copies a string passed by value only where the routine's row marks a write: every
// string passed by value still reaches the caller unchanged, the routine called by name or
// through its entry of the table, which the runtime resolves each its own way.
TEST_P(WriteMarks, StringsPassedByValueReachTheCallerUnchanged) {
    const Row &row = GetParam();
    std::mt19937 rng(seed_of(row) + 1);
    const std::vector<std::string> texts = text_pool(rng);
    int failures = 0;

    for (int call = 0; call < calls_per_routine / 4 && failures < 5; ++call) {
        const std::vector<Value> values = random_arguments(rng, texts, call);
        const std::vector<morv::Argument> arguments(values.begin(), values.end());
        morv::settings::store = load_state;
        const bool colour_screen = rng() % 2 == 0;
        if (colour_screen) morv::call("ZISCOLOR", {Value::logical(true)});
        if (call % 2 == 0)
            morv::call(row.name, arguments);
        else
            morv::call(row.fn, arguments);

        for (size_t i = 0; i < values.size(); ++i) {
            if (arguments[i].value() == values[i]) continue;
            ADD_FAILURE() << "argument " << i + 1 << " passed by value changed in "
                          << describe(row, values, colour_screen, false)
                          << (call % 2 == 0 ? ", called by name" : ", called through the table");
            ++failures;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Routines, WriteMarks, testing::ValuesIn(rows()),
                         [](const testing::TestParamInfo<Row> &instance) {
                             return std::string(instance.param.name);
                         });

}  // namespace
