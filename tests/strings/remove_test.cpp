// ZSTRRCHAR and ZSTRRSTR: the worked examples, the choices made where the steps would not end or
// would leave the text, the arguments, and the one-pass routines against the literal steps on
// generated texts, through every scan that the processor has.
#include "strings/remove.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <morv/runtime.h>

#include "core/forms.h"
#include "testing/literal_remove.h"

namespace morv::literal {
void PrintTo(End end, std::ostream *out) {
    *out << (end == End::finished ? "finished" : end == End::step_cap ? "step cap" : "outside");
}
}  // namespace morv::literal

namespace morv {
void PrintTo(Form form, std::ostream *out) { *out << form_name(form); }
}  // namespace morv

namespace {

using namespace std::literals;
using morv::Value;
using morv::literal::End;

constexpr int caret = '^';
constexpr int less = '<';
constexpr int space = ' ';

// Calls a routine on a by-reference copy of `text` and gives what became of the variable.
std::string edit(std::string_view routine, std::string_view text, double code1, double code2) {
    Value variable = Value::character(text);
    Value result =
        morv::call(routine, {morv::ref(variable), Value::numeric(code1), Value::numeric(code2)});
    EXPECT_EQ(result, Value()) << "the result is NIL";
    return std::string(variable.text());
}

std::string zstrrchar(std::string_view text, double code, double n) {
    return edit("ZSTRRCHAR", text, code, n);
}
std::string zstrrstr(std::string_view text, double code1, double code2) {
    return edit("ZSTRRSTR", text, code1, code2);
}

std::string spaces(int64_t n) { return std::string(static_cast<size_t>(n), ' '); }

struct Case {
    std::string_view text;
    int code1, code2;  // ZSTRRCHAR: code and n
    std::string_view expected;
    const char *why;
};

// Rows within the routines' limits: the literal steps end, and give the same text.
TEST(Zstrrchar, RemovesEachOccurrenceWithTheCharactersAfterIt) {
    const Case cases[] = {
        {"AB^CDE", caret, 1, "ABDE  ", "one occurrence takes one character with it"},
        {"A^^B", caret, 0, "AB  ", "occurrences next to each other"},
        {"^^A", caret, 1, "A  ", "an occurrence among the n after another is removed with it"},
        {"x^^^y", caret, 1, "x    ", "the third occurrence starts a removal of its own"},
        {"^^^^", caret, 0, "    ", "nothing but occurrences"},
        {"ab^", caret, 0, "ab ", "an occurrence at the very end"},
        {"ab^c", caret, 1, "ab  ", "an occurrence with exactly n characters after it"},
        {"^123456789X", caret, 9, "X          ", "the largest count the fill text covers"},
        {"", caret, 0, "", "an empty text"},
        {"ABC", caret, 1, "ABC", "no occurrence"},
        {"a^b\0^c"sv, caret, 0, "ab \0^c"sv, "nothing behind an embedded NUL is scanned or moved"},
        {"\0^a"sv, caret, 0, "\0^a"sv, "a text that starts with its NUL"},
        {"a b", 0, 0, "a b", "code 0 matches nothing"},
        {"a\xC4"
         "b",
         196, 0,
         "a\xC4"
         "b",
         "196 matches nothing: bytes are signed"},
        {"a\xC4"
         "b",
         -60, 0, "ab ", "-60 matches 0xC4"},
        {"\x80\x7F", -128, 0, "\x7F ", "the smallest signed byte"},
        {"\x80\x7F", 127, 0, "\x80 ", "the largest"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(zstrrchar(c.text, c.code1, c.code2), c.expected);
        morv::literal::Outcome steps = morv::literal::zstrrchar(c.text, c.code1, c.code2);
        EXPECT_EQ(steps.end, End::finished);
        EXPECT_EQ(steps.storage, c.expected) << "the literal steps agree";
    }
}

TEST(Zstrrstr, RemovesEachSpanFromMarkerToMarker) {
    const Case cases[] = {
        {"ab<<xy<<cd", less, less, "abcd      ", "one span, both markers included"},
        {"<<<<", less, less, "    ", "two markers next to each other"},
        {"<<<", less, less, "<<<", "the closing marker may not share a character"},
        {"a<<b", less, less, "a<<b", "an opening marker without a closing one stays"},
        {"<<a<<<<b<<c", less, less, "c          ", "spans that follow one another"},
        {"<<<x<<", less, less, "      ", "an overlapping candidate that is no marker"},
        {"<<a<<b<<", less, less, "b<<     ", "a third marker left without a partner"},
        {"a{}b{}c", '{', '}', "ac     ", "two different codes"},
        {"}{a}{", '{', '}', "}{a}{", "the codes in the other order are no marker"},
        {"x x x", 'x', space, "x    ", "an opening marker ending in a space owed to the end"},
        {"x x x ax", 'x', space, "        ", "a closing marker ending in a space owed to the end"},
        {"a<", less, 0, "a<", "code2 = 0 removes nothing"},
        {"<<a\0<<"sv, less, less, "<<a\0<<"sv, "a closing marker behind a NUL is not seen"},
        {"<<a<<\0<<b<<"sv, less, less, "     \0<<b<<"sv, "nothing behind a NUL moves"},
        {"", less, less, "", "an empty text"},
        {"\xC4\xC4x\xC4\xC4y", -60, -60, "y     ", "-60 matches 0xC4"},
        {"\xC4\xC4x\xC4\xC4y", 196, 196, "\xC4\xC4x\xC4\xC4y", "196 matches nothing"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(zstrrstr(c.text, c.code1, c.code2), c.expected);
        morv::literal::Outcome steps = morv::literal::zstrrstr(c.text, c.code1, c.code2);
        EXPECT_EQ(steps.end, End::finished);
        EXPECT_EQ(steps.storage, c.expected) << "the literal steps agree";
    }
}

// Rows where the literal steps would not end, would leave the text, or would write NULs into
// it: the routine's result, and what the steps come to in its place.
TEST(Removal, EndsSoundlyWhereTheStepsWouldNot) {
    struct Decision {
        std::string_view routine, text;
        int code1, code2;
        std::string expected;
        End steps;
        std::string_view steps_text;  // the text the steps end with or keep rewriting
        const char *why;
    };
    const std::string twenty = spaces(20);
    const Decision cases[] = {
        {"ZSTRRCHAR", "a b c", space, 0, "abc  ", End::step_cap, "abc  ",
         "the code of the space: the text the steps keep rewriting"},
        {"ZSTRRCHAR", "a b c", space, 1, "a    ", End::step_cap, "a    ", "the space with a count"},
        {"ZSTRRCHAR",
         "ab^c",
         caret,
         3,
         "ab  ",
         End::outside,
         {},
         "too near the end: the rest of the text goes"},
        {"ZSTRRCHAR", "^", caret, 1, " ", End::outside, {}, "a one-character text"},
        {"ZSTRRCHAR",
         "^ab\0xyz"sv,
         caret,
         5,
         "   \0xyz"s,
         End::outside,
         {},
         "the rest ends at the embedded NUL"},
        {"ZSTRRCHAR", "x^y", caret, 32767, "x  ", End::outside, {}, "the largest count"},
        {"ZSTRRCHAR", "^0123456789AB", caret, 10, "AB           ", End::finished,
         "AB          \0"sv, "a count of 10: spaces, not the NUL the ten-space fill leaves"},
        {"ZSTRRCHAR", "^0123456789ABCDEFGHIx", caret, 19, "x" + twenty, End::finished,
         "x          \0\0\0\0\0\0\0\0\0\0"sv, "a count of 19"},
        {"ZSTRRCHAR", "a^b", caret, -1, "a^b", End::step_cap, "a^b",
         "a count of -1 removes nothing"},
        {"ZSTRRCHAR",
         "a^bcd",
         caret,
         -3,
         "a^bcd",
         End::outside,
         {},
         "a count below -1 removes nothing"},
        {"ZSTRRSTR", "a  b  c", space, space, "ac     ", End::step_cap, "ac     ",
         "both codes the space"},
        {"ZSTRRSTR", "<<a  b  ", space, space, "<<a     ", End::step_cap, "<<a     ",
         "both the space, a span up to the end"},
        {"ZSTRRSTR", "ab  ", space, space, "ab  ", End::finished, "ab  ",
         "both the space, one marker only"},
        {"ZSTRRSTR", "    ", space, space, "    ", End::step_cap, "    ",
         "both the space, nothing but spaces"},
    };
    for (const Decision &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(edit(c.routine, c.text, c.code1, c.code2), c.expected);
        morv::literal::Outcome steps = c.routine == "ZSTRRCHAR"
                                           ? morv::literal::zstrrchar(c.text, c.code1, c.code2)
                                           : morv::literal::zstrrstr(c.text, c.code1, c.code2);
        EXPECT_EQ(steps.end, c.steps);
        if (c.steps != End::outside) {
            EXPECT_EQ(steps.storage, c.steps_text);
        }
    }
}

TEST(Removal, EditsOnlyACharacterVariableAndOnlyInPlace) {
    for (std::string_view routine : {"ZSTRRCHAR"sv, "ZSTRRSTR"sv}) {
        SCOPED_TRACE(routine);
        Value by_value = Value::character("<<^x<<");
        EXPECT_EQ(morv::call(routine, {by_value, Value::numeric(less), Value::numeric(less)}),
                  Value());
        EXPECT_EQ(by_value.text(), "<<^x<<") << "a by-value argument: the caller sees no change";

        Value memo = Value::memo("<<^x<<");
        morv::call(routine, {morv::ref(memo), Value::numeric(less), Value::numeric(less)});
        EXPECT_EQ(memo.text(), "      ") << "a memo is a character value";

        // No text, or one of another type: nothing happens and the call returns NIL.
        EXPECT_EQ(morv::call(routine), Value());
        for (Value other : {Value::numeric(60), Value::logical(true), Value(), Value::array()}) {
            EXPECT_EQ(
                morv::call(routine, {morv::ref(other), Value::numeric(less), Value::numeric(less)}),
                Value());
            EXPECT_EQ(other.text(), "");
        }

        Value codes_missing = Value::character("a\0b"sv);
        morv::call(routine, {morv::ref(codes_missing)});
        EXPECT_EQ(codes_missing.text(), "a\0b"sv)
            << "missing codes count as 0, which matches nothing";
    }
    Value code_as_text = Value::character("a^b");
    morv::call("ZSTRRCHAR", {morv::ref(code_as_text), Value::character("^"), Value::numeric(0)});
    EXPECT_EQ(code_as_text.text(), "a^b") << "a code of another type counts as 0";
    EXPECT_EQ(zstrrchar("a^b", caret + 65536, 0), "ab ") << "codes keep their low 16 bits";
}

// Generated texts: short, drawn from an alphabet rich in the bytes under test, so that markers
// stand next to each other, overlap, end the text and meet NULs.
class Generator {
public:
    std::string text(const std::vector<char> &alphabet) {
        std::string t(next(25), '\0');
        for (char &c : t) c = alphabet[next(alphabet.size())];
        return t;
    }
    size_t next(size_t bound) { return static_cast<size_t>(rng_() % bound); }
    int code() { return static_cast<int>(next(384)) - 128; }

private:
    std::mt19937 rng_{20240611};  // fixed: every run sees the same texts
};

char byte_of(int code) { return static_cast<char>(static_cast<uint8_t>(code & 0xFF)); }

std::vector<char> alphabet_for(int code1, int code2) {
    char b1 = byte_of(code1), b2 = byte_of(code2);
    return {b1, b1, b1, b2, b2, 'a', ' ', ' ', '\0', '\xC4', '^'};
}

TEST(Zstrrchar, MatchesTheLiteralStepsOnGeneratedTexts) {
    Generator generate;
    std::map<std::string, int> rules;
    for (int code = -128; code <= 255; ++code) {
        std::vector<char> alphabet = alphabet_for(code, code);
        for (int i = 0; i < 60; ++i) {
            std::string text = generate.text(alphabet);
            int n = static_cast<int>(generate.next(16)) - 3;  // -3 to 12
            auto [expected, rule] = morv::literal::expected_zstrrchar(text, code, n);
            ++rules[rule];
            ASSERT_NE(rule, "the steps leave the text");
            ASSERT_EQ(zstrrchar(text, code, n), expected)
                << "code " << code << ", n " << n << ", " << rule << ", text \"" << text << '"';
        }
    }
    for (const char *rule :
         {"the steps end", "the steps converge", "too near the end",
          "count of 10 or more, spaces: the steps end", "count below 0: unchanged"})
        EXPECT_GT(rules[rule], 0) << "the texts reach the rule: " << rule;
}

TEST(Zstrrstr, MatchesTheLiteralStepsOnGeneratedTexts) {
    Generator generate;
    std::map<std::string, int> rules;
    for (int code = -128; code <= 255; ++code) {
        for (auto [code1, code2] : {std::pair{code, code}, std::pair{code, generate.code()},
                                    std::pair{generate.code(), code}, std::pair{code, 0}}) {
            std::vector<char> alphabet = alphabet_for(code1, code2);
            for (int i = 0; i < 30; ++i) {
                std::string text = generate.text(alphabet);
                auto [expected, rule] = morv::literal::expected_zstrrstr(text, code1, code2);
                ++rules[rule];
                ASSERT_NE(rule, "the steps leave the text");
                ASSERT_EQ(zstrrstr(text, code1, code2), expected)
                    << "codes " << code1 << ", " << code2 << ", text \"" << text << '"';
            }
        }
    }
    EXPECT_GT(rules["the steps end"], 0);
    EXPECT_GT(rules["the steps converge"], 0) << "both codes the space";
}

// Longer texts through each form: long enough for the wide scan's blocks and for runs that are
// copied a chunk at a time and by memmove, with NULs, markers at both ends, markers next to and
// overlapping each other, and counts around and beyond the text's length.
class Scans : public ::testing::TestWithParam<morv::Form> {
protected:
    void SetUp() override {
        const auto forms = morv::supported_forms();
        if (std::find(forms.begin(), forms.end(), GetParam()) == forms.end())
            GTEST_SKIP() << "the processor lacks it";
        morv::use_form(GetParam());
    }
    void TearDown() override { morv::use_form(morv::supported_forms().back()); }

    // What the scan leaves of `storage`: its text is the bytes before the first NUL.
    template <class Edit>
    static std::string edited(std::string storage, Edit edit) {
        const auto length = static_cast<int64_t>(std::min(storage.find('\0'), storage.size()));
        edit(storage.data(), length);
        return storage;
    }

    // A text of `length` bytes in which each byte is one of `marks` with the given chance,
    // a letter otherwise, and now and then a NUL; `marks` stand at both ends as often as not.
    std::string text(size_t length, const std::string &marks, double chance) {
        std::string t(length, ' ');
        for (char &c : t) {
            const double draw = real_(rng_);
            c = draw < chance           ? marks[next(marks.size())]
                : draw < chance + 0.002 ? '\0'
                                        : static_cast<char>('a' + next(26));
        }
        if (length >= marks.size() && next(2) == 0) t.replace(0, marks.size(), marks);
        if (length >= marks.size() && next(2) == 0)
            t.replace(length - marks.size(), marks.size(), marks);
        return t;
    }
    size_t length() {
        static constexpr size_t bounds[] = {8, 70, 700};
        return next(bounds[next(3)] + 1);
    }
    double chance() {
        static constexpr double chances[] = {0.005, 0.03, 0.3};
        return chances[next(3)];
    }
    size_t next(size_t bound) { return static_cast<size_t>(rng_() % bound); }

private:
    std::mt19937 rng_{20240612};  // fixed: every run sees the same texts
    std::uniform_real_distribution<double> real_{0.0, 1.0};
};

TEST_P(Scans, ZstrrcharMatchesTheLiteralSteps) {
    struct Code {
        int code;
        std::string marks;  // the bytes the texts are rich in
    };
    const Code codes[] = {{caret, "^"}, {caret, "^^^ "}, {-60, "\xC4^"}, {space, " ^"}};
    for (const Code &c : codes) {
        for (int i = 0; i < 400; ++i) {
            const std::string start = text(length(), c.marks, chance());
            const auto size = static_cast<int>(start.size());
            const int counts[] = {static_cast<int>(next(12)) - 2, size - 1, size, size + 3};
            for (int n : counts) {
                auto [expected, rule] = morv::literal::expected_zstrrchar(start, c.code, n);
                ASSERT_NE(rule, "the steps leave the text");
                ASSERT_EQ(edited(start,
                                 [&](char *t, int64_t length) {
                                     morv::strings::removals().remove_characters(t, length, c.code,
                                                                                 n);
                                 }),
                          expected)
                    << "code " << c.code << ", n " << n << ", " << rule << ", text \"" << start
                    << '"';
            }
        }
    }
    // The largest count, where the literal steps would need a fill of 32 768 spaces.
    const std::string start = text(700, "^", 0.01);
    const auto length = static_cast<int64_t>(std::min(start.find('\0'), start.size()));
    const size_t first = start.find('^');
    std::string expected = start;
    if (first < static_cast<size_t>(length))
        std::fill(expected.begin() + static_cast<ptrdiff_t>(first),
                  expected.begin() + static_cast<ptrdiff_t>(length), ' ');
    EXPECT_EQ(edited(start,
                     [&](char *t, int64_t n) {
                         morv::strings::removals().remove_characters(t, n, caret, 32767);
                     }),
              expected)
        << "the first occurrence takes the rest of the text";
}

TEST_P(Scans, ZstrrstrMatchesTheLiteralSteps) {
    struct Codes {
        int code1, code2;
        std::string marks;
    };
    const Codes codes[] = {
        {less, less, "<<"}, {less, less, "<"},   {'{', '}', "{}"},    {'{', '}', "{}}{"},
        {less, 0, "<"},     {space, space, " "}, {space, less, " <"}, {less, space, "< "},
        {-60, -60, "\xC4"}, {space, 0, " "},
    };
    for (const Codes &c : codes) {
        for (int i = 0; i < 600; ++i) {
            const std::string start = text(length(), c.marks, chance());
            auto [expected, rule] = morv::literal::expected_zstrrstr(start, c.code1, c.code2);
            ASSERT_NE(rule, "the steps leave the text");
            ASSERT_EQ(edited(start,
                             [&](char *t, int64_t length) {
                                 morv::strings::removals().remove_spans(t, length, c.code1,
                                                                        c.code2);
                             }),
                      expected)
                << "codes " << c.code1 << ", " << c.code2 << ", " << rule << ", text \"" << start
                << '"';
        }
    }
}

// The block edges of the wide form: a span removed early (0 to 12 bytes), then an opening
// marker at every offset across two 64-byte blocks, closed near it, far from it, or never (its
// bytes must reach the end untouched), and occurrences that take characters across an edge.
TEST_P(Scans, MarkersAndTakesAcrossBlockEdges) {
    const std::string letters = [] {
        std::string t(300, ' ');
        for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<char>('a' + i % 26);
        return t;
    }();
    for (size_t removed = 0; removed <= 12; ++removed) {
        for (size_t opening = 20; opening < 150; ++opening) {
            for (size_t closing : {opening + 2, opening + 5, opening + 70, size_t{0}}) {
                std::string start = letters;
                if (removed >= 4) start.replace(1, 2, "{}").replace(removed - 1, 2, "{}");
                start.replace(opening, 2, "{}");
                if (closing != 0) start.replace(closing, 2, "{}");
                auto [expected, rule] = morv::literal::expected_zstrrstr(start, '{', '}');
                ASSERT_EQ(edited(start,
                                 [&](char *t, int64_t length) {
                                     morv::strings::removals().remove_spans(t, length, '{', '}');
                                 }),
                          expected)
                    << rule << ", text \"" << start << '"';
            }
        }
    }
    for (int count : {0, 3, 7, 8, 31, 62, 63, 64, 65, 130}) {
        for (size_t at = 0; at < 140; ++at) {
            std::string start = letters;
            start[at] = '^';
            start[at + 1 + static_cast<size_t>(count) / 2] = '^';
            start[at + 70] = '^';
            auto [expected, rule] = morv::literal::expected_zstrrchar(start, caret, count);
            ASSERT_EQ(edited(start,
                             [&](char *t, int64_t length) {
                                 morv::strings::removals().remove_characters(t, length, caret,
                                                                             count);
                             }),
                      expected)
                << "count " << count << ", " << rule << ", text \"" << start << '"';
        }
    }
}

// Texts of some thousand bytes, rich or poor in marks, handed over whole: each form finds the NUL
// itself (in the wide forms, in the same pass as the marks), far enough into the text for the
// edits that need 64 bytes removed behind them, and writes nothing at or behind it.
TEST_P(Scans, LongTextsEndAtTheirNul) {
    auto whole = [](std::string storage, auto edit) {
        edit(storage.data(), static_cast<int64_t>(storage.size()));
        return storage;
    };
    for (double chance : {0.0005, 0.004, 0.02, 0.1, 0.4}) {
        for (int i = 0; i < 40; ++i) {
            std::string start = text(1000 + next(3000), "^<", chance);
            // A NUL anywhere, or none: the bytes are drawn without NULs here.
            std::replace(start.begin(), start.end(), '\0', 'z');
            if (next(3) != 0) start[next(start.size())] = '\0';
            const int n = static_cast<int>(next(12));
            auto [characters, rule] = morv::literal::expected_zstrrchar(start, caret, n);
            ASSERT_NE(rule, "the steps leave the text");
            ASSERT_EQ(whole(start,
                            [&](char *t, int64_t size) {
                                morv::strings::removals().remove_characters(t, size, caret, n);
                            }),
                      characters)
                << "chance " << chance << ", n " << n << ", " << rule;
            for (const int code2 : {caret, less}) {
                const int code1 = less;
                auto [spans, span_rule] = morv::literal::expected_zstrrstr(start, code1, code2);
                ASSERT_EQ(whole(start,
                                [&](char *t, int64_t size) {
                                    morv::strings::removals().remove_spans(t, size, code1, code2);
                                }),
                          spans)
                    << "chance " << chance << ", codes " << code1 << ", " << code2 << ", "
                    << span_rule;
            }
        }
    }
}

// A NUL at each offset across the first blocks, behind marks that the blocks remove before it.
TEST_P(Scans, TheNulEndsTheTextAtEveryOffset) {
    std::string letters(400, ' ');
    for (size_t i = 0; i < letters.size(); ++i) letters[i] = static_cast<char>('a' + i % 26);
    for (size_t at = 0; at < 260; ++at) {
        std::string start = letters;
        for (size_t mark = 3; mark < start.size(); mark += 37) start.replace(mark, 2, "<<");
        start[at] = '\0';
        const auto size = static_cast<int64_t>(start.size());
        std::string characters = start, spans = start;
        morv::strings::removals().remove_characters(characters.data(), size, less, 2);
        morv::strings::removals().remove_spans(spans.data(), size, less, less);
        EXPECT_EQ(characters, morv::literal::expected_zstrrchar(start, less, 2).storage) << at;
        EXPECT_EQ(spans, morv::literal::expected_zstrrstr(start, less, less).storage) << at;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryForm, Scans,
                         ::testing::Values(morv::Form::baseline, morv::Form::avx2,
                                           morv::Form::avx512),
                         [](const auto &param_info) { return morv::form_name(param_info.param); });

// On x86 the build compiles an AVX2 form, so that a processor with AVX2 runs it.
TEST(Removals, AnX86BuildHasTheAvx2Form) {
    EXPECT_NE(morv::strings::form_removals(morv::Form::baseline), nullptr);
#if MORV_X86
    EXPECT_NE(morv::strings::form_removals(morv::Form::avx2), nullptr);
#else
    EXPECT_EQ(morv::strings::form_removals(morv::Form::avx2), nullptr);
#endif
}

}  // namespace
