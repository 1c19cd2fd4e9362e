// Every screen routine against its reference (testing/screen_reference.h), byte for byte, on generated
// calls: images of any length (odd, short, empty, past 32 768 bytes), NULs anywhere, counts and
// positions in and out of range, arguments of other types, and one variable passed twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <morv/host.h>
#include <morv/runtime.h>

#include "core/forms.h"
#include "screen/kernels.h"
#include "screen/strokes.h"
#include "testing/byte_steps.h"
#include "testing/screen_reference.h"

// Pages with no access, for the tests of what the kernels touch: where the system has mmap.
#if __has_include(<sys/mman.h>) && __has_include(<unistd.h>)
#include <sys/mman.h>
#include <unistd.h>
#define MORV_PAGES 1
#else
#define MORV_PAGES 0
#endif

namespace {

using morv::Value;

// What each argument of a routine is meant to be: S a string (passed by reference), N a number.
struct Signature {
    std::string_view routine;
    std::string_view args;
};
constexpr Signature signatures[] = {
    {"BT", "SNN"},        {"SSWITCH", "SNNNNNNNNNNNN"},
    {"BU", "SN"},         {"ZSCRTEXT", "SSN"},
    {"CA", "SSNN"},       {"QURSG", "SN"},
    {"ZSCRSAY", "NNNSS"}, {"ZSCRCHR", "SNNN"},
    {"ZEXTRACTS", "SSN"}, {"BS", "NNNNSSSS"},
    {"BL", "SNSNNNNS"},   {"ZSCRFRAME", "NNS"},
};
// ZCALCGRAPH, QURGG, SETGLIST and ZCCOMBOS read or write a fixed handful of cells with no fast
// form: they are their own reference (junctions_test and samples_test check them), but for
// ZCALCGRAPH's stroke classifier, checked below.

class Generator {
public:
    explicit Generator(uint32_t seed) : rng_(seed) {}

    uint32_t below(uint32_t n) { return static_cast<uint32_t>(rng_() % n); }
    bool one_in(uint32_t n) { return below(n) == 0; }
    int64_t up_to(int64_t n) { return static_cast<int64_t>(rng_() % static_cast<uint64_t>(n)); }

    // A string of screen-like bytes: text, box-drawing, graphics and any byte, with NULs at a
    // rate chosen for the whole string (none, rare or many).
    std::string string() {
        size_t length = below(8) == 0 ? below(4) : below(300);
        if (one_in(60)) length = 32760 + below(12000);  // past the reach of 16-bit offsets
        const uint32_t nul_rate = std::array<uint32_t, 3>{0, 200, 6}[below(3)];
        std::string s(length, ' ');
        for (char &c : s) {
            if (nul_rate != 0 && one_in(nul_rate)) {
                c = '\0';
                continue;
            }
            switch (below(4)) {
                case 0:
                    c = static_cast<char>('A' + below(26));
                    break;
                case 1:
                    c = static_cast<char>(0xB3 + below(40));
                    break;
                case 2:
                    c = static_cast<char>(0x80 + below(128));
                    break;
                default:
                    c = static_cast<char>(below(256));
                    break;
            }
        }
        return s;
    }

    // A number near the lengths and geometry the call's strings suggest, or anywhere.
    int64_t number(const std::vector<int64_t> &lengths) {
        const int64_t l =
            lengths.empty() ? 0 : lengths[below(static_cast<uint32_t>(lengths.size()))];
        switch (below(10)) {
            case 0:
                return l;
            case 1:
                return l + static_cast<int64_t>(below(5)) - 2;
            case 2:
                return l / 2 + static_cast<int64_t>(below(3)) - 1;
            case 3:
                return static_cast<int64_t>(below(3)) - 2;
            case 4:
                return std::array<int64_t, 4>{-32768, 32767, -1, 256 + 0xC4}[below(4)];
            case 5:
                return static_cast<int64_t>(below(65536)) - 32768;
            default:
                return below(24);
        }
    }

private:
    std::mt19937 rng_;
};

// One generated call: the variables its strings are, and its arguments.
struct Call {
    std::vector<Value> variables;
    std::vector<int> variable_of;  // per argument: its variable, or -1 for a value
    std::vector<Value> values;     // per argument passed by value
};

Call generate(const Signature &sig, Generator &g) {
    Call call;
    call.variables.reserve(sig.args.size());
    // The strings first, so that the numbers can be drawn near their lengths.
    std::vector<std::string> strings;
    std::vector<int64_t> lengths;
    for (char kind : sig.args)
        if (kind == 'S') {
            strings.push_back(g.string());
            lengths.push_back(static_cast<int64_t>(strings.back().size()));
        }
    size_t next_string = 0;
    for (char kind : sig.args) {
        const uint32_t odd = g.below(40);
        if (kind == 'S' && odd >= 3) {
            const std::string &s = strings[next_string++];
            if (!call.variables.empty() && g.one_in(12)) {
                // The same variable as an earlier argument.
                call.variable_of.push_back(
                    static_cast<int>(g.below(static_cast<uint32_t>(call.variables.size()))));
            } else {
                call.variables.push_back(g.one_in(10) ? Value::memo(s) : Value::character(s));
                call.variable_of.push_back(static_cast<int>(call.variables.size()) - 1);
            }
            call.values.emplace_back();
            continue;
        }
        if (kind == 'S') ++next_string;
        call.variable_of.push_back(-1);
        if (kind == 'N' && odd >= 3)
            call.values.push_back(Value::numeric(static_cast<double>(g.number(lengths))));
        else if (odd == 0)
            call.values.emplace_back();
        else if (odd == 1)
            call.values.push_back(Value::numeric(static_cast<double>(g.number(lengths)) + 0.5));
        else
            call.values.push_back(Value::character(g.string()));
    }
    return call;
}

// Runs the call on its own copy of the variables; gives the result and the variables after.
std::pair<Value, std::vector<Value>> run(morv_routine_fn fn, const Call &call) {
    std::vector<Value> variables = call.variables;
    std::vector<morv::Argument> args;
    for (size_t i = 0; i < call.variable_of.size(); ++i)
        if (call.variable_of[i] >= 0)
            args.push_back(morv::ref(variables[static_cast<size_t>(call.variable_of[i])]));
        else
            args.emplace_back(call.values[i]);
    Value result = morv::call(fn, args);
    return {result, variables};
}

std::string describe(const Signature &sig, const Call &call) {
    std::string out(sig.routine);
    out += "(";
    for (size_t i = 0; i < call.variable_of.size(); ++i) {
        if (i > 0) out += ", ";
        if (call.variable_of[i] >= 0) {
            const Value &v = call.variables[static_cast<size_t>(call.variable_of[i])];
            out +=
                "@v" + std::to_string(call.variable_of[i]) + "[" + std::to_string(v.size()) + "]";
        } else if (call.values[i].type() == morv::Type::numeric) {
            out += std::to_string(call.values[i].number());
        } else {
            out += "type " + std::to_string(static_cast<int>(call.values[i].type()));
        }
    }
    return out + ")";
}

// The routine and its reference on one call: the same result, the same bytes in every variable.
// Gives the routine's variables afterwards.
std::vector<Value> check_call(const Signature &sig, const Call &call) {
    const auto [fast_result, fast_variables] = run(morv::find_routine(sig.routine)->fn, call);
    const morv_routine_fn reference = morv::screen_reference::find(sig.routine);
    EXPECT_NE(reference, nullptr);
    if (reference == nullptr) return fast_variables;
    const auto [reference_result, reference_variables] = run(reference, call);
    EXPECT_EQ(fast_result, reference_result) << describe(sig, call);
    for (size_t v = 0; v < call.variables.size(); ++v)
        EXPECT_EQ(fast_variables[v], reference_variables[v])
            << describe(sig, call) << ": variable v" << v;
    return fast_variables;
}

// The routine and its reference on the same generated calls.
void check_routine(const Signature &sig) {
    SCOPED_TRACE(std::string(sig.routine));
    Generator g(static_cast<uint32_t>(7 + 131 * sig.routine.size() +
                                      static_cast<uint8_t>(sig.routine.back())));
    for (int trial = 0; trial < 3000; ++trial) {
        check_call(sig, generate(sig, g));
        if (::testing::Test::HasFailure()) return;
    }
}

// On x86 the build compiles the AVX2 and AVX-512 forms, so that a processor with them runs them
// (a build that lost a form would run a narrower one and pass every other test).
TEST(FastPaths, AnX86BuildHasTheWideForms) {
    using morv::Form, morv::screen::form_kernels;
    EXPECT_NE(form_kernels(Form::baseline), nullptr);
#if MORV_X86
    EXPECT_NE(form_kernels(Form::ssse3), nullptr);
    EXPECT_NE(form_kernels(Form::avx2), nullptr);
    EXPECT_NE(form_kernels(Form::avx512), nullptr);
#else
    EXPECT_EQ(form_kernels(Form::ssse3), nullptr);
    EXPECT_EQ(form_kernels(Form::avx2), nullptr);
    EXPECT_EQ(form_kernels(Form::avx512), nullptr);
#endif
}

// A form that this processor cannot run goes untested here: say so rather than pass quietly.
TEST(FastPaths, EveryFormRunsHere) {
    using namespace morv;
    const auto forms = supported_forms();
    for (Form form : {Form::ssse3, Form::avx2, Form::avx512})
        if (screen::form_kernels(form) != nullptr &&
            std::find(forms.begin(), forms.end(), form) == forms.end())
            GTEST_SKIP() << "this processor does not run the " << form_name(form)
                         << " form: make test-forms checks its kernels against the reference "
                            "over an emulation";
}

// Under each instruction set this processor runs: the kernels are built for every one.
TEST(FastPaths, MatchTheReferenceOnGeneratedCallsUnderEveryInstructionSet) {
    using namespace morv;
    const Form widest = current_form();
    for (Form form : supported_forms()) {
        SCOPED_TRACE(form_name(form));
        use_form(form);
        for (const Signature &sig : signatures) check_routine(sig);
    }
    use_form(widest);
}

// SSWITCH's kernels choose among compares, shared flips and look-up tables of several kinds by
// the pairs given. Generated pairs over images long enough for every way through the blocks:
// from values drawn from a few attributes the image holds (so that pairs share foregrounds,
// backgrounds and flips), given as their numbers or, for 0x80 to 0xFF, as signed bytes,
// repeated, naming NUL or no byte; to values anything; NULs in some images.
TEST(FastPaths, SswitchMatchesTheReferenceOnGeneratedPairsUnderEveryInstructionSet) {
    using namespace morv;
    const Form widest = current_form();
    const morv_routine_fn fast = morv::find_routine("SSWITCH")->fn;
    const morv_routine_fn reference = morv::screen_reference::find("SSWITCH");
    for (Form form : supported_forms()) {
        SCOPED_TRACE(form_name(form));
        use_form(form);
        std::mt19937 rng(77);
        for (int round = 0; round < 20000; ++round) {
            std::array<uint8_t, 8> pool{};
            for (uint8_t &b : pool) b = static_cast<uint8_t>(rng() % 4 == 0 ? rng() : rng() % 0x80);
            const size_t length = rng() % 700;
            std::string image(length, ' ');
            for (size_t i = 0; i < length; ++i)
                image[i] = static_cast<char>(
                    i % 2 == 1 && rng() % 8 != 0 ? pool[rng() % pool.size()] : 1 + rng() % 255);
            if (length > 0 && rng() % 3 == 0) image[rng() % length] = '\0';
            std::vector<int64_t> numbers;
            for (size_t pair = 0; pair < 6; ++pair) {
                const uint8_t byte = pool[rng() % pool.size()];
                const unsigned how = rng() % 16;
                int64_t from = byte;
                if (how == 0) from = 0;
                if (how == 1) from = 256 + byte;  // names no byte
                if (how < 6 && byte >= 0x80) from = static_cast<int8_t>(byte);
                const uint8_t other = pool[rng() % pool.size()];
                numbers.push_back(from);
                numbers.push_back(rng() % 3 == 0 ? static_cast<int64_t>(rng() % 512) - 256 : other);
            }
            SCOPED_TRACE("round " + std::to_string(round));
            Value got = Value::character(image), expected = got;
            const auto call = [&](morv_routine_fn fn, Value &variable) {
                std::vector<morv::Argument> args = {morv::ref(variable)};
                for (int64_t n : numbers) args.emplace_back(Value::numeric(static_cast<double>(n)));
                morv::call(fn, args);
            };
            call(fast, got);
            call(reference, expected);
            ASSERT_EQ(got, expected);
        }
    }
    use_form(widest);
}

// SSWITCH's kernels by the way each takes: six from values, found to take it, each changed
// into the next (the last into the first), so that an attribute switched twice, or one switched
// and one not, shows. The SSSE3 and AVX2 forms take one table of 16 slots by the low 4 bits, by
// those shifted, or hashed by the high 4 bits; the AVX-512 form takes one nibble table of a
// plain or mixed kind, else its permutes. The images hold those attributes most of all, are of
// every length to past two 64-byte vectors and a step of 128 bytes (the AVX-512 form's last
// vector overlaps the one before it), and have a NUL at every offset of one of them.
TEST(FastPaths, SswitchMatchesTheReferenceByEveryWayOfItsKernels) {
    using namespace morv;
    struct PairSet {
        std::string_view way;  // SSSE3 and AVX2; AVX-512
        std::array<uint8_t, 6> from;
    };
    constexpr PairSet sets[] = {
        {"the low 4 bits; the same", {0x5E, 0x16, 0x0F, 0x69, 0x02, 0x37}},
        {"shifted by 2, as a blinking attribute has its top bit; the low 4 bits",
         {0x5E, 0x96, 0x0F, 0xE9, 0x82, 0x37}},
        {"shifted by 1; the same", {0x79, 0x6C, 0x5F, 0x54, 0x77, 0x44}},
        {"shifted by 2; the same", {0x0E, 0x7E, 0x47, 0x30, 0x17, 0x2E}},
        {"shifted by 3; the same", {0x54, 0x07, 0x74, 0x15, 0x0F, 0x30}},
        {"shifted by 4; the same", {0xEF, 0x7E, 0x6C, 0x0B, 0xF7, 0xAC}},
        {"hashed, four high 4 bits; mixed with the byte shifted by 3",
         {0x74, 0x3E, 0x1F, 0x70, 0x30, 0x2E}},
        {"hashed, three high 4 bits; the permutes", {0x0E, 0x4E, 0x1F, 0x47, 0x4F, 0x17}},
        {"hashed, four high 4 bits; the permutes", {0x17, 0x1E, 0x4E, 0x0E, 0x70, 0x71}},
        {"hashed, two high 4 bits of blinking attributes; the permutes",
         {0x18, 0x88, 0x99, 0x80, 0x08, 0x89}},
        {"hashed, three high 4 bits, two blinking; the permutes",
         {0x89, 0x98, 0x18, 0x19, 0x99, 0x80}},
        {"hashed, a high 4 bits that moves off its own slots twice; the permutes",
         {0x10, 0x19, 0x18, 0x88, 0x99, 0x98}},
    };
    struct Shape {
        size_t length;
        int64_t nul;  // where the NUL goes, or -1 for none
    };
    std::vector<Shape> shapes;
    for (size_t length = 0; length <= 300; ++length) shapes.push_back({length, -1});
    for (int64_t nul = 0; nul < 300; ++nul) shapes.push_back({300, nul});
    for (size_t length : {size_t{4000}, size_t{4001}, size_t{32769}})
        shapes.push_back({length, -1});
    const morv_routine_fn fast = morv::find_routine("SSWITCH")->fn;
    const morv_routine_fn reference = morv::screen_reference::find("SSWITCH");
    const Form widest = current_form();
    for (Form form : supported_forms()) {
        SCOPED_TRACE(form_name(form));
        use_form(form);
        for (const PairSet &set : sets) {
            SCOPED_TRACE(std::string(set.way));
            std::vector<Value> numbers;
            for (size_t i = 0; i < set.from.size(); ++i) {
                numbers.push_back(Value::numeric(set.from[i]));
                numbers.push_back(Value::numeric(set.from[(i + 1) % set.from.size()]));
            }
            for (const Shape &shape : shapes) {
                SCOPED_TRACE("length " + std::to_string(shape.length) + ", NUL at " +
                             std::to_string(shape.nul));
                std::mt19937 rng(static_cast<uint32_t>(shape.length));
                std::string image(shape.length, ' ');
                for (size_t i = 0; i < shape.length; ++i)
                    image[i] = static_cast<char>(i % 2 == 1 && rng() % 4 != 0
                                                     ? set.from[rng() % set.from.size()]
                                                     : 1 + rng() % 255);
                if (shape.nul >= 0) image[static_cast<size_t>(shape.nul)] = '\0';
                Value got = Value::character(image), expected = got;
                const auto call = [&](morv_routine_fn fn, Value &variable) {
                    std::vector<morv::Argument> args = {morv::ref(variable)};
                    for (const Value &n : numbers) args.emplace_back(n);
                    morv::call(fn, args);
                };
                call(fast, got);
                call(reference, expected);
                ASSERT_EQ(got, expected);
            }
        }
    }
    use_form(widest);
}

// The box-drawing characters of code page 437 by their Unicode names (less "BOX DRAWINGS "): a
// statement of their strokes written apart from the library's table and the reference's sets.
struct NamedBox {
    uint8_t code;
    std::string_view name;
};
constexpr NamedBox named_boxes[] = {
    {0xB3, "LIGHT VERTICAL"},                         // │
    {0xB4, "LIGHT VERTICAL AND LEFT"},                // ┤
    {0xB5, "VERTICAL SINGLE AND LEFT DOUBLE"},        // ╡
    {0xB6, "VERTICAL DOUBLE AND LEFT SINGLE"},        // ╢
    {0xB7, "DOWN DOUBLE AND LEFT SINGLE"},            // ╖
    {0xB8, "DOWN SINGLE AND LEFT DOUBLE"},            // ╕
    {0xB9, "DOUBLE VERTICAL AND LEFT"},               // ╣
    {0xBA, "DOUBLE VERTICAL"},                        // ║
    {0xBB, "DOUBLE DOWN AND LEFT"},                   // ╗
    {0xBC, "DOUBLE UP AND LEFT"},                     // ╝
    {0xBD, "UP DOUBLE AND LEFT SINGLE"},              // ╜
    {0xBE, "UP SINGLE AND LEFT DOUBLE"},              // ╛
    {0xBF, "LIGHT DOWN AND LEFT"},                    // ┐
    {0xC0, "LIGHT UP AND RIGHT"},                     // └
    {0xC1, "LIGHT UP AND HORIZONTAL"},                // ┴
    {0xC2, "LIGHT DOWN AND HORIZONTAL"},              // ┬
    {0xC3, "LIGHT VERTICAL AND RIGHT"},               // ├
    {0xC4, "LIGHT HORIZONTAL"},                       // ─
    {0xC5, "LIGHT VERTICAL AND HORIZONTAL"},          // ┼
    {0xC6, "VERTICAL SINGLE AND RIGHT DOUBLE"},       // ╞
    {0xC7, "VERTICAL DOUBLE AND RIGHT SINGLE"},       // ╟
    {0xC8, "DOUBLE UP AND RIGHT"},                    // ╚
    {0xC9, "DOUBLE DOWN AND RIGHT"},                  // ╔
    {0xCA, "DOUBLE UP AND HORIZONTAL"},               // ╩
    {0xCB, "DOUBLE DOWN AND HORIZONTAL"},             // ╦
    {0xCC, "DOUBLE VERTICAL AND RIGHT"},              // ╠
    {0xCD, "DOUBLE HORIZONTAL"},                      // ═
    {0xCE, "DOUBLE VERTICAL AND HORIZONTAL"},         // ╬
    {0xCF, "UP SINGLE AND HORIZONTAL DOUBLE"},        // ╧
    {0xD0, "UP DOUBLE AND HORIZONTAL SINGLE"},        // ╨
    {0xD1, "DOWN SINGLE AND HORIZONTAL DOUBLE"},      // ╤
    {0xD2, "DOWN DOUBLE AND HORIZONTAL SINGLE"},      // ╥
    {0xD3, "UP DOUBLE AND RIGHT SINGLE"},             // ╙
    {0xD4, "UP SINGLE AND RIGHT DOUBLE"},             // ╘
    {0xD5, "DOWN SINGLE AND RIGHT DOUBLE"},           // ╒
    {0xD6, "DOWN DOUBLE AND RIGHT SINGLE"},           // ╓
    {0xD7, "VERTICAL DOUBLE AND HORIZONTAL SINGLE"},  // ╫
    {0xD8, "VERTICAL SINGLE AND HORIZONTAL DOUBLE"},  // ╪
    {0xD9, "LIGHT UP AND LEFT"},                      // ┘
    {0xDA, "LIGHT DOWN AND RIGHT"},                   // ┌
};

// The stroke on each side (up, right, down, left) that a name gives: "LIGHT DOWN AND RIGHT",
// "DOUBLE VERTICAL AND LEFT", "DOWN SINGLE AND LEFT DOUBLE". A weight (LIGHT or SINGLE 1, DOUBLE 2)
// before the first direction holds for every part; one after a direction, for its part.
std::array<int, 4> strokes_named(std::string_view name) {
    std::array<int, 4> strokes{};
    std::vector<std::string_view> words;
    for (size_t at = 0; at <= name.size();) {
        const size_t end = std::min(name.find(' ', at), name.size());
        words.push_back(name.substr(at, end - at));
        at = end + 1;
    }
    const auto weight = [](std::string_view w) {
        return w == "LIGHT" || w == "SINGLE" ? 1 : w == "DOUBLE" ? 2 : 0;
    };
    const int every = weight(words.front());
    std::vector<int> sides;  // of the part being read
    const auto close_part = [&](int w) {
        for (int side : sides) strokes[static_cast<size_t>(side)] = w != 0 ? w : every;
        sides.clear();
    };
    for (std::string_view w : words) {
        if (w == "UP") sides.push_back(0);
        if (w == "RIGHT") sides.push_back(1);
        if (w == "DOWN") sides.push_back(2);
        if (w == "LEFT") sides.push_back(3);
        if (w == "VERTICAL") sides.insert(sides.end(), {0, 2});
        if (w == "HORIZONTAL") sides.insert(sides.end(), {1, 3});
        if (w == "AND") close_part(0);
        if (weight(w) != 0 && !sides.empty()) close_part(weight(w));
    }
    close_part(0);
    return strokes;
}

TEST(FastPaths, StrokeClassifierMatchesTheReferenceOnEveryInput) {
    // The stroke that faces a neighbour above is the down one, and so on; any other direction
    // is to the left.
    std::array<std::array<char, 256>, 4> named{};
    for (auto &side : named) side.fill('0');
    for (const NamedBox &box : named_boxes) {
        const std::array<int, 4> s = strokes_named(box.name);
        const std::array<int, 4> facing = {s[2], s[3], s[0], s[1]};
        for (size_t d = 0; d < 4; ++d) named[d][box.code] = static_cast<char>('0' + facing[d]);
    }
    ASSERT_EQ(strokes_named("DOWN SINGLE AND LEFT DOUBLE"), (std::array<int, 4>{0, 0, 1, 2}));
    ASSERT_EQ(strokes_named("DOUBLE VERTICAL AND LEFT"), (std::array<int, 4>{2, 0, 2, 2}));
    for (int direction = -1; direction <= 6; ++direction)
        for (int character = INT16_MIN; character <= INT16_MAX; ++character) {
            const auto c = static_cast<int16_t>(character);
            const auto d = static_cast<int16_t>(direction);
            const size_t side =
                direction >= 1 && direction <= 3 ? static_cast<size_t>(direction - 1) : 3;
            const int got = morv::screen::graph_type(c, d);
            ASSERT_EQ(got, named[side][static_cast<uint8_t>(c)])
                << "character " << character << ", direction " << direction;
            ASSERT_EQ(got, morv::screen_reference::strokes::graph_type(c, d))
                << "character " << character << ", direction " << direction;
        }
}

// The routines that stop at a string's first NUL take that string in blocks of 32 bytes and
// finish with their plain steps at the block that holds the NUL. A NUL at every offset of the
// first blocks (character byte and attribute byte alike), strings of every length around a
// block's end, and none at all.
TEST(FastPaths, NulAtEveryOffsetOfABlockMatchesTheReference) {
    using namespace morv;
    const Form widest = current_form();
    const auto number = [](int64_t n) { return Value::numeric(static_cast<double>(n)); };
    // Screen-like bytes, none NUL: text, box-drawing and graphics with their attributes.
    const auto screen = [](size_t length, uint32_t seed) {
        std::mt19937 rng(seed);
        std::string s(length, ' ');
        // The attributes that the SSWITCH cases below name among them.
        constexpr std::array<uint8_t, 32> attributes = {
            0x1E, 0x70, 0x4F, 0x8F, 0x1F, 0x17, 0x07, 0x3E, 0x4E, 0x42, 0x7F,
            0xC3, 0x74, 0x79, 0x01, 0x10, 0x11, 0x90, 0x91, 0x18, 0xE8, 0x57,
            0xAF, 0xEB, 0xEE, 0x08, 0xDE, 0x99, 0x1B, 0x9F, 0x2E, 0x04};
        for (size_t i = 0; i < length; ++i)
            s[i] = static_cast<char>(i % 2 == 1 ? attributes[rng() % attributes.size()]
                                                : 1 + rng() % 255);
        return s;
    };
    struct Shape {
        size_t length;
        int64_t nul;  // where the NUL goes, or -1 for none
    };
    std::vector<Shape> shapes;
    for (int64_t nul = 0; nul < 100; ++nul) shapes.push_back({130, nul});
    for (size_t length = 0; length < 100; ++length) shapes.push_back({length, -1});
    // Blocks taken 128 bytes a test: a NUL in each of the second span's vectors, and lengths
    // that leave each count of blocks and bytes after the last span.
    for (int64_t nul = 128; nul < 300; nul += 5) shapes.push_back({300, nul});
    for (size_t length = 250; length < 400; length += 3) shapes.push_back({length, -1});
    shapes.push_back({4000, 3999});
    shapes.push_back({4001, -1});
    for (Form form : supported_forms()) {
        SCOPED_TRACE(form_name(form));
        use_form(form);
        for (const Shape &shape : shapes) {
            SCOPED_TRACE("length " + std::to_string(shape.length) + ", NUL at " +
                         std::to_string(shape.nul));
            std::string scanned = screen(shape.length, static_cast<uint32_t>(shape.length));
            if (shape.nul >= 0) scanned[static_cast<size_t>(shape.nul)] = '\0';
            const std::string other = screen(shape.length + 37, 5);
            // Each call names its variables by index: 0 the string with the NUL, 1 another.
            struct Case {
                std::string_view routine;
                std::vector<int> refs;  // per argument: a variable, or -1 for the number
                std::vector<int64_t> numbers;
            };
            // SSWITCH's image, then its twelve numbers.
            std::vector<int> sswitch_refs(13, -1);
            sswitch_refs[0] = 0;
            const std::vector<Case> cases = {
                {"QURSG", {0, -1}, {0, 0x4F}},
                {"SSWITCH",
                 sswitch_refs,
                 {0, 0x1E, 0x70, 0x70, 0x1E, -113, 0x3E, 0x4F, 0x4F, 0, 0x10, 0x1E, 1}},
                // Two kept pairs' bytes sharing their low 4 bits (0x1E, 0x2E).
                {"SSWITCH",
                 sswitch_refs,
                 {0, 0x1E, 0x70, 0x2E, 0x1E, 0x70, 0x2E, 0, 0, 0, 0, 0, 0}},
                // Six pairs sharing foregrounds, swapped: parted by the bits above the lowest.
                {"SSWITCH",
                 sswitch_refs,
                 {0, 0x1F, 0x17, 0x17, 0x1F, 0x07, 0x70, 0x70, 0x07, 0x4E, 0x3E, 0x3E, 0x4E}},
                // Six that no four bits of the byte part, but mixed ones do; six that neither do
                // (the SSSE3 and AVX2 forms hash both).
                {"SSWITCH",
                 sswitch_refs,
                 {0, 0x42, 0x1F, 0x1F, 0x7F, 0x7F, 0xC3, 0xC3, 0x74, 0x74, 0x79, 0x79, 0x42}},
                {"SSWITCH",
                 sswitch_refs,
                 {0, 0x01, 0x10, 0x10, 0x11, 0x11, 0x90, 0x90, 0x91, 0x91, 0x18, 0x18, 0x01}},
                // Three pairs with one flip (0x03) and a swap's two: two couples share theirs,
                // two pairs stay alone.
                {"SSWITCH",
                 sswitch_refs,
                 {0, 0x01, 0x02, 0x04, 0x07, 0x10, 0x13, 0x1E, 0x70, 0x70, 0x1E, 0x4F, 0x3E}},
                // Six that only four bits mixed from the byte and the byte shifted by 3, or by 4,
                // part in one table, blinking ones among them.
                {"SSWITCH",
                 sswitch_refs,
                 {0, 0xE8, 0x57, 0x57, 0xE8, 0xAF, 0xEB, 0xEB, 0xAF, 0xEE, 0x08, 0x08, 0xEE}},
                {"SSWITCH",
                 sswitch_refs,
                 {0, 0xDE, 0x99, 0x99, 0xAF, 0xAF, 0x90, 0x90, 0x1B, 0x1B, 0x9F, 0x9F, 0xDE}},
                {"CA", {0, 1, -1, -1}, {0, 0, 0x1E, 0x4F}},
                {"ZSCRSAY", {-1, -1, -1, 0, 1}, {0x1E, 0, 3, 0, 0}},
                {"ZSCRSAY", {-1, -1, -1, 0, 1}, {0x1E, 0, -5, 0, 0}},
                {"ZSCRSAY", {-1, -1, -1, 0, 1}, {0x1E, -1, 0, 0, 0}},
                {"BL", {1, -1, 0, -1, -1, -1, -1, 0}, {0, 20, 0, 0, 0, 4, 9, 0}},
                {"BL", {1, -1, 0, -1, -1, -1, -1, 0}, {0, 40, 0, 1, 2, 3, 16, 0}},
            };
            for (const Case &c : cases) {
                SCOPED_TRACE(std::string(c.routine));
                std::vector<Value> fast = {Value::character(scanned), Value::character(other)};
                std::vector<Value> expected = fast;
                const auto call = [&](morv_routine_fn fn, std::vector<Value> &variables) {
                    std::vector<morv::Argument> args;
                    for (size_t i = 0; i < c.refs.size(); ++i)
                        if (c.refs[i] >= 0)
                            args.push_back(morv::ref(variables[static_cast<size_t>(c.refs[i])]));
                        else
                            args.emplace_back(number(c.numbers[i]));
                    morv::call(fn, args);
                };
                call(morv::find_routine(c.routine)->fn, fast);
                call(morv::screen_reference::find(c.routine), expected);
                ASSERT_EQ(fast[0], expected[0]);
                ASSERT_EQ(fast[1], expected[1]);
            }
        }
    }
    use_form(widest);
}

// ---- The kernels' last steps ----------------------------------------------------------------
//
// The lengths on each side of every vector and block boundary the forms step by (16, 32, 64 and
// 128 bytes) and of a screen's 4 000 bytes: where the vector steps end and the last, overlapped
// or masked, step takes over.
std::vector<size_t> boundary_lengths() {
    std::vector<size_t> lengths;
    for (size_t boundary : {0u, 16u, 32u, 64u, 96u, 128u, 192u, 256u, 384u, 4000u, 4096u})
        for (size_t d = 0; d <= 6; ++d) {
            if (d <= boundary) lengths.push_back(boundary - d);
            if (d != 0) lengths.push_back(boundary + d);
        }
    std::sort(lengths.begin(), lengths.end());
    lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
    return lengths;
}

// Bytes 1 to 255, a third of them box-drawing codes and half of all graphics: the cells the
// kernels change.
std::string boundary_image(size_t length, uint32_t seed) {
    std::mt19937 rng(seed);
    std::string image(length, ' ');
    for (char &c : image)
        c = static_cast<char>(rng() % 3 == 0 ? 0xB3 + rng() % 40 : 1 + rng() % 255);
    return image;
}

// BU over each length, QURSG with no NUL or with one at each of the last 140 bytes (so in every
// vector of the last block, and in the bytes before it), and CA and ZSCRSAY with texts of each
// length so, against the reference.
TEST(FastPaths, LastStepsMatchTheReferenceAtEveryBoundaryUnderEveryInstructionSet) {
    using namespace morv;
    const Form widest = current_form();
    const std::vector<size_t> lengths = boundary_lengths();
    for (Form form : supported_forms()) {
        SCOPED_TRACE(form_name(form));
        use_form(form);
        for (size_t length : lengths) {
            SCOPED_TRACE("length " + std::to_string(length));
            const std::string image = boundary_image(length, static_cast<uint32_t>(length));
            const auto same = [&](std::string_view routine, const std::string &bytes,
                                  int64_t number) {
                Value fast = Value::character(bytes), expected = fast;
                const Value n = Value::numeric(static_cast<double>(number));
                morv::call(morv::find_routine(routine)->fn, {morv::ref(fast), n});
                morv::call(screen_reference::find(routine), {morv::ref(expected), n});
                ASSERT_EQ(fast, expected) << routine;
            };
            same("BU", image, static_cast<int64_t>(length));
            // The attribute 0 makes NULs of the bytes it writes: a step that read them back
            // would stop there.
            for (int64_t attribute : {0x4F, 0}) {
                same("QURSG", image, attribute);
                for (size_t nul = length > 140 ? length - 140 : 0; nul < length; ++nul) {
                    SCOPED_TRACE("NUL at " + std::to_string(nul));
                    std::string cut = image;
                    cut[nul] = '\0';
                    same("QURSG", cut, attribute);
                }
            }
            // The text's characters into an image with room for them all, from its first cell.
            const std::string room = boundary_image(2 * length + 2, 7);
            const auto said = [&](const std::string &text) {
                const auto number = [](int64_t n) {
                    return Value::numeric(static_cast<double>(n));
                };
                for (std::string_view routine : {"CA", "ZSCRSAY"}) {
                    Value fast_text = Value::character(text), fast = Value::character(room);
                    Value expected_text = fast_text, expected = fast;
                    const auto call = [&](morv_routine_fn fn, Value &t, Value &cells) {
                        if (routine == "CA")
                            morv::call(
                                fn, {morv::ref(t), morv::ref(cells), number(0x1E), number(0x4F)});
                        else
                            morv::call(fn, {number(0x1E), number(0), number(0), morv::ref(t),
                                            morv::ref(cells)});
                    };
                    call(morv::find_routine(routine)->fn, fast_text, fast);
                    call(screen_reference::find(routine), expected_text, expected);
                    ASSERT_EQ(fast, expected) << routine;
                }
            };
            said(image);
            for (size_t nul = length > 140 ? length - 140 : 0; nul < length; ++nul) {
                SCOPED_TRACE("text's NUL at " + std::to_string(nul));
                std::string cut = image;
                cut[nul] = '\0';
                said(cut);
            }
            if (HasFailure()) break;
        }
    }
    use_form(widest);
}

#if MORV_PAGES
// The kernels of BU and QURSG on images that end where a page ends, the next page unreadable:
// a last step that read or wrote a byte past the image, masked or not, would fault. The bytes
// before the image, in the same page, stay as they were.
TEST(FastPaths, LastStepsTouchNothingPastAnImageAtAPagesEnd) {
    using morv::screen::Kernels;
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void *const pages =
        mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    ASSERT_EQ(mprotect(static_cast<char *>(pages) + page, page, PROT_NONE), 0);
    char *const page_end = static_cast<char *>(pages) + page;
    std::vector<size_t> lengths;
    for (size_t length : boundary_lengths())
        if (length <= page) lengths.push_back(length);
    for (morv::Form form : morv::supported_forms()) {
        const Kernels *const forms = morv::screen::form_kernels(form);
        if (forms == nullptr) continue;
        SCOPED_TRACE(morv::form_name(form));
        for (size_t length : lengths)
            for (int64_t nul : {int64_t{-1}, static_cast<int64_t>(length) - 1,
                                static_cast<int64_t>(length) - 2}) {
                if (nul < -1) continue;
                SCOPED_TRACE("length " + std::to_string(length) + ", NUL at " +
                             std::to_string(nul));
                char *const image = page_end - length;
                std::string bytes = boundary_image(length, static_cast<uint32_t>(length) + 9);
                if (nul >= 0) bytes[static_cast<size_t>(nul)] = '\0';
                std::fill(static_cast<char *>(pages), image, '\xCD');
                std::copy(bytes.begin(), bytes.end(), image);
                const auto n = static_cast<int64_t>(length);
                // BU's conversion of whole cells.
                std::string want = bytes;
                for (size_t k = 0; k + 1 < length; k += 2)
                    want[k] = static_cast<char>(
                        morv::screen::single_lookup[static_cast<uint8_t>(want[k])]);
                forms->single_lines(image, n / 2);
                ASSERT_EQ(std::string(image, length), want) << "BU";
                // QURSG's attribute into the whole graphics cells before the NUL, as the routine
                // calls its kernels.
                std::copy(bytes.begin(), bytes.end(), image);
                want = bytes;
                const size_t before = nul >= 0 ? static_cast<size_t>(nul) : length;
                for (size_t k = 0; k + 1 < before; k += 2)
                    if (static_cast<uint8_t>(want[k]) >= 0x80) want[k + 1] = '\x4F';
                const int64_t done = forms->colour_graphics_blocks(image, n, 0x4F);
                ASSERT_LE(done, static_cast<int64_t>(before));
                forms->colour_graphics(image + done, (static_cast<int64_t>(before) - done) / 2,
                                       0x4F);
                ASSERT_EQ(std::string(image, length), want) << "QURSG";
                ASSERT_EQ(std::count(static_cast<char *>(pages), image, '\xCD'),
                          image - static_cast<char *>(pages));
            }
    }
    munmap(pages, 2 * page);
}
#endif

// ---- BS and BL: one harness, two oracles ----------------------------------------------------
//
// Generated calls of BS, BL and ZSCRFRAME in three shapes: boxes and frames placed in screens as
// callers place them (rows that follow each other, frames inside or crossing the screen's edges,
// sources with and without NULs), and blocks and frames within the reach of the steps as
// written, on buffers long enough for them. Every call is checked against the reference; the
// calls within the steps' reach also against the steps.

// The steps of BS as written, on buffers long enough for them: the second oracle, beside the
// reference, for the calls within their reach.
void reference_bs(int top, int bottom, int left, int right, std::string &image,
                  const std::string &edge, std::string &tmpl, const std::string &corners) {
    const int h = bottom - top + 1, p = 2 * (right - left) + 2;
    for (int o = 2; o <= p - 2; o += 2) tmpl[static_cast<size_t>(o)] = ' ';
    tmpl[static_cast<size_t>(p - 2)] = corners[3];
    image[0] = corners[0];
    morv::steps::copy_bounded(&image[2], edge.c_str(), static_cast<uint16_t>(p - 4));
    image[static_cast<size_t>(p - 2)] = corners[2];
    for (int r = 1; r <= h - 2; ++r)
        morv::steps::copy_bounded(&image[static_cast<size_t>(r * p)], tmpl.c_str(),
                                  static_cast<uint16_t>(p));
    image[static_cast<size_t>((h - 1) * p)] = corners[5];
    morv::steps::copy_bounded(&image[static_cast<size_t>((h - 1) * p + 2)], edge.c_str(),
                              static_cast<uint16_t>(p - 4));
    image[static_cast<size_t>(h * p - 2)] = corners[4];
}

// The steps of BL as written, on buffers long enough for them.
void reference_bl(std::string &result, int p, const std::string &source, int top, int left,
                  int bottom, int right, const std::string &base) {
    auto at = [](int o) { return static_cast<size_t>(o); };
    const int l = 2 * left, b = 2 * right - l + 2;
    const char a = source[1];
    auto cell = [&](int o, char character) {
        result[at(o)] = character;
        result[at(o + 1)] = a;
    };
    auto edge = [&](int o, char first, char last) {
        cell(o, first);
        if (b > 4)
            for (int x = o + 2; x <= o + b - 4; x += 2) cell(x, '\xCD');
        cell(o + b - 2, last);
    };
    morv::steps::copy_string(result.data(), base.c_str());
    edge(top * p + l, '\xC9', '\xBB');
    if (top + 1 < bottom)
        for (int r = top + 1; r <= bottom - 1; ++r) {
            const int o = r * p + l;
            cell(o, '\xBA');
            morv::steps::copy_bounded(&result[at(o + 2)], &source[at(o + 2)],
                                      static_cast<uint16_t>(b - 4));
            cell(o + b - 2, '\xBA');
        }
    edge((bottom > top ? bottom : top + 1) * p + l, '\xC8', '\xBC');
}

// Random bytes, about one in eight a NUL.
std::string random_bytes(Generator &g, size_t length) {
    std::string s(length, '\0');
    for (char &b : s) b = g.one_in(8) ? '\0' : static_cast<char>(g.below(256));
    return s;
}

int random_in(Generator &g, int low, int high) {
    return low + static_cast<int>(g.below(static_cast<uint32_t>(high - low + 1)));
}

constexpr Signature bs_signature = {"BS", "NNNNSSSS"}, bl_signature = {"BL", "SNSNNNNS"},
                    zscrframe_signature = {"ZSCRFRAME", "NNS"};

// A call with the given arguments: each string passed by reference is a variable of its own.
struct CallBuilder {
    Call call;
    CallBuilder &number(int64_t n) {
        call.variable_of.push_back(-1);
        call.values.push_back(Value::numeric(static_cast<double>(n)));
        return *this;
    }
    CallBuilder &by_value(const std::string &s) {
        call.variable_of.push_back(-1);
        call.values.push_back(Value::character(s));
        return *this;
    }
    CallBuilder &by_reference(const Value &v) {
        call.variables.push_back(v);
        call.variable_of.push_back(static_cast<int>(call.variables.size()) - 1);
        call.values.emplace_back();
        return *this;
    }
};

// BS on a block within the steps' reach: the image and the template as the steps leave them.
void check_bs_within_the_steps(Generator &g) {
    const int top = random_in(g, -20, 20), bottom = top + random_in(g, 0, 5);
    const int left = random_in(g, -20, 20), right = left + random_in(g, 1, 7);
    const auto p = static_cast<size_t>(2 * (right - left) + 2);
    const auto h = static_cast<size_t>(bottom - top + 1);
    std::string image = random_bytes(g, h * p + static_cast<size_t>(random_in(g, 0, 3)));
    const std::string edge =
        random_bytes(g, static_cast<size_t>(random_in(g, 0, static_cast<int>(p))));
    std::string tmpl = random_bytes(g, p + static_cast<size_t>(random_in(g, 0, 3)));
    const std::string corners = random_bytes(g, 6);
    CallBuilder b;
    b.number(top).number(bottom).number(left).number(right);
    b.by_reference(Value::character(image)).by_value(edge);
    b.by_reference(Value::character(tmpl)).by_value(corners);
    const std::vector<Value> after = check_call(bs_signature, b.call);
    reference_bs(top, bottom, left, right, image, edge, tmpl, corners);
    ASSERT_EQ(after[0].text(), image) << describe(bs_signature, b.call);
    ASSERT_EQ(after[1].text(), tmpl) << describe(bs_signature, b.call);
}

// BL on a frame within the steps' reach: the result as the steps leave it.
void check_bl_within_the_steps(Generator &g) {
    const int columns = random_in(g, 2, 8), rows = random_in(g, 2, 6), p = 2 * columns;
    const int left = random_in(g, 0, columns - 2);
    const int right = random_in(g, left + 1, columns - 1);
    const int top = random_in(g, 0, rows - 2), bottom = random_in(g, 0, rows - 1);
    const auto length = static_cast<size_t>(rows * p);
    const std::string source = random_bytes(g, length), base = random_bytes(g, length);
    std::string result = random_bytes(g, length + static_cast<size_t>(random_in(g, 0, 3)));
    CallBuilder b;
    b.by_reference(Value::character(result)).number(p).by_value(source);
    b.number(top).number(left).number(bottom).number(right).by_value(base);
    const std::vector<Value> after = check_call(bl_signature, b.call);
    result.push_back('\0');  // room for copy_string's NUL behind a base without one
    reference_bl(result, p, source, top, left, bottom, right, base);
    result.pop_back();
    ASSERT_EQ(after[0].text(), result) << describe(bl_signature, b.call);
}

// BL, BS and ZSCRFRAME on a screen, the box or frame near its edges half the time.
void check_on_a_screen(Generator &g) {
    const int64_t columns = 2 + g.up_to(60), rows = 1 + g.up_to(40);
    const int64_t size =
        2 * columns * rows + (g.one_in(4) ? g.up_to(5) : 0) - (g.one_in(4) ? g.up_to(5) : 0);
    const auto screen = [&] {
        std::string s = g.string();
        s.resize(static_cast<size_t>(std::max<int64_t>(size, 0)), 'x');
        return Value::character(s);
    };
    const auto near = [&](int64_t edge, int64_t anywhere) {
        return g.one_in(2) ? edge + g.up_to(3) - 1 : anywhere;
    };
    const int64_t top = near(0, g.up_to(rows + 2) - 1);
    const int64_t left = near(0, g.up_to(columns + 2) - 1);
    const int64_t bottom = near(rows - 1, top + g.up_to(rows + 1));
    const int64_t right = near(columns - 1, left + 1 + g.up_to(columns + 1));
    const int64_t row_bytes = 2 * columns + (g.one_in(3) ? g.up_to(4) : 0);
    const Value result = screen(), source = screen(), base = screen();
    const Value corners = Value::character(g.string());
    CallBuilder bl;
    bl.by_reference(result).number(row_bytes).by_reference(source).number(top).number(left);
    bl.number(bottom).number(right).by_reference(base);
    check_call(bl_signature, bl.call);
    CallBuilder bs;
    bs.number(top).number(bottom).number(left).number(right).by_reference(result);
    bs.by_reference(source).by_reference(base).by_reference(corners);
    check_call(bs_signature, bs.call);
    CallBuilder frame;
    frame.number(rows).number(columns).by_reference(result);
    check_call(zscrframe_signature, frame.call);
}

TEST(FastPaths, BoxesAndFramesMatchBothOraclesUnderEveryInstructionSet) {
    using namespace morv;
    const Form widest = current_form();
    for (Form form : supported_forms()) {
        SCOPED_TRACE(form_name(form));
        use_form(form);
        Generator g(11);
        for (int trial = 0; trial < 1500 && !HasFailure(); ++trial) {
            SCOPED_TRACE("trial " + std::to_string(trial));
            check_on_a_screen(g);
            if (trial < 400) {
                check_bs_within_the_steps(g);
                check_bl_within_the_steps(g);
            }
        }
    }
    use_form(widest);
}

}  // namespace
