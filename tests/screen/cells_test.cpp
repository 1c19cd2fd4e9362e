// BT, SSWITCH, BU and ZSCRTEXT: one byte of every cell rewritten in place.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <morv/host.h>
#include <morv/runtime.h>

#include "core/bytes.h"
#include "core/forms.h"
#include "screen/kernels.h"
#include "tests/screen/box_images.h"

namespace {

using namespace std::string_literals;
using namespace box_images;
using morv::Value;

// ---- BT ----------------------------------------------------------------------------------

TEST(Bt, SetsTheAttributeBytesUpToTheCount) {
    struct Case {
        int count, attribute;
        std::string attrs;
        const char *why;
    } cases[] = {
        {0, 'X', "123", "count 0 changes nothing"},
        {-5, 'X', "123", "a negative count changes nothing"},
        {1, 'X', "X23", "count 1: the first cell only"},
        {2, 'X', "X23", "count 2: still the first cell only"},
        {3, 'X', "XX3", "count 3: two cells"},
        {6, 'X', "XXX", "the image's length: every cell"},
        {6, 0x100 + 'X', "XXX", "the attribute's low 8 bits"},
        {6, -1, "\xFF\xFF\xFF", "a negative attribute: its low 8 bits"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        Value image = text(cells("abc", "123"));
        morv::call("BT", {morv::ref(image), number(c.attribute), number(c.count)});
        EXPECT_EQ(image.text(), cells("abc", c.attrs));
    }
}

TEST(Bt, StopsAtTheImagesEnd) {
    struct Case {
        std::string image;
        int count;
        std::string expected;
        const char *why;
    } cases[] = {
        {"a1b2c3", 100, "aXbXcX", "a count past the end"},
        {"a1b2c3", 32767, "aXbXcX", "the largest count"},
        {"a1b2c", 5, "aXbXc", "an odd length: the last byte is a character"},
        {"a", 1, "a", "a single byte"},
        {"", 1, "", "an empty image"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        Value image = text(c.image);
        morv::call("BT", {morv::ref(image), number('X'), number(c.count)});
        EXPECT_EQ(image.text(), c.expected);
        EXPECT_TRUE(end_intact(image));
    }
    Value not_text = number(4);
    morv::call("BT", {morv::ref(not_text), number('X'), number(6)});
    EXPECT_EQ(not_text, number(4));
    EXPECT_EQ(morv::call("BT", {Value(), number('X'), number(6)}), Value()) << "NIL for the image";
}

// ---- SSWITCH -----------------------------------------------------------------------------

// SSWITCH with up to six (from, to) pairs; the pairs not given are (0, 0), which is what
// missing numbers read as.
void sswitch(Value &image, const std::vector<std::pair<int, int>> &pairs) {
    std::vector<morv::Argument> args{morv::ref(image)};
    for (size_t i = 0; i < 6; ++i) {
        const std::pair<int, int> pair = i < pairs.size() ? pairs[i] : std::pair<int, int>{0, 0};
        args.emplace_back(number(pair.first));
        args.emplace_back(number(pair.second));
    }
    morv::call("SSWITCH", args);
}

struct SwitchCase {
    std::string image;
    std::vector<std::pair<int, int>> pairs;
    std::string expected;
    const char *why;
};

void run_switch_cases(const std::vector<SwitchCase> &cases) {
    for (const SwitchCase &c : cases) {
        SCOPED_TRACE(c.why);
        Value image = text(c.image);
        sswitch(image, c.pairs);
        EXPECT_EQ(image.text(), c.expected);
        EXPECT_TRUE(end_intact(image));
    }
}

TEST(Sswitch, SubstitutesByTheFirstMatchingPair) {
    const std::string image = cells("abcdef", "ABABCD");
    run_switch_cases({
        {image, {{'A', 'B'}, {'B', 'A'}}, cells("abcdef", "BABACD"), "swapping two attributes"},
        {image, {{'A', 'B'}, {'A', 'C'}}, cells("abcdef", "BBBBCD"), "the earlier pair wins"},
        {image, {{'A', 'B'}, {'B', 'C'}}, cells("abcdef", "BCBCCD"), "pairs do not chain"},
        {image, {{'A', 'A'}, {'A', 'B'}}, image, "from = to keeps the attribute"},
        {image,
         {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {'D', 'Z'}},
         cells("abcdef", "ABABCZ"),
         "the sixth pair counts"},
        {image,
         {{'A', 0x100 + 'q'}, {'B', -1}},
         cells("abcdef",
               "q\xFFq\xFF"
               "CD"),
         "the to values' low 8 bits"},
        {cells("ABAB", "ABAB"),
         {{'A', 'x'}, {'B', 'y'}},
         cells("ABAB", "xyxy"),
         "characters equal to a from value stay"},
        {"aAbB\0CcD"s,
         {{'A', 'x'}, {'B', 'y'}, {'C', 'z'}, {'D', 'w'}},
         "axby\0CcD"s,
         "a NUL character ends the pass"},
        {"aAb\0cAdA"s, {{'A', 'x'}}, "axb\0cAdA"s, "a NUL attribute ends the pass"},
        {"\0AbAcA"s, {{'A', 'x'}}, "\0AbAcA"s, "a first character 0 changes nothing"},
        {"aAbAc"s, {{'A', 'x'}}, "axbxc"s, "an odd length without a NUL: up to the end"},
    });
}

TEST(Sswitch, BlinkingAttributesMatchTheirNumberAndItsSignedForm) {
    const std::string image = cells("abcd", "\x8F\x0F\x8F\x05");
    run_switch_cases({
        {image, {{143, 'x'}}, cells("abcd", "x\x0Fx\x05"), "143 names 0x8F"},
        {image, {{-113, 'x'}}, cells("abcd", "x\x0Fx\x05"), "-113, 0x8F as a signed byte, too"},
        {image, {{399, 'x'}}, image, "399 has the low 8 bits 0x8F but names no attribute"},
        {image,
         {{15, 'x'}},
         cells("abcd",
               "\x8F"
               "x\x8F\x05"),
         "15 names 0x0F only"},
        {image, {{-241, 'x'}, {261, 'y'}}, image, "below 0x80 the comparison is plain equality"},
        {image,
         {{'x', 'y'}, {143, 'z'}, {-113, 'w'}},
         cells("abcd", "z\x0Fz\x05"),
         "the first pair naming it wins"},
    });
}

TEST(Sswitch, MissingImageChangesNothing) {
    Value not_text = number(65);
    sswitch(not_text, {{65, 66}});
    EXPECT_EQ(not_text, number(65));
    Value empty = text("");
    sswitch(empty, {{0, 66}});
    EXPECT_EQ(empty.text(), "");
    EXPECT_TRUE(end_intact(empty));
}

TEST(Sswitch, SwitchesAnImageOf32768BytesOrMoreWhole) {
    // 40 000 bytes: 16-bit offsets would wrap, and the length read as 16 bits is negative, so
    // 16-bit steps would change nothing.
    const std::string chars(20000, 'a');
    Value image = text(cells(chars, std::string(20000, 'A')));
    sswitch(image, {{'A', 'B'}});
    EXPECT_EQ(image.text(), cells(chars, std::string(20000, 'B')));
    EXPECT_TRUE(end_intact(image));
}

TEST(Sswitch, MatchesItsStepsOnGeneratedImages) {
    std::mt19937 rng(31);
    for (int trial = 0; trial < 400; ++trial) {
        std::string image(rng() % 40, '\0');
        for (char &b : image) b = rng() % 20 == 0 ? '\0' : static_cast<char>(rng() % 256);
        std::vector<std::pair<int, int>> pairs;
        for (int i = 0; i < 6; ++i)  // from values of -128 to 127 name a byte read as signed
            pairs.emplace_back(static_cast<int>(rng() % 256) - 128,
                               static_cast<int>(rng() % 65536) - 32768);

        Value routine_image = text(image);
        sswitch(routine_image, pairs);
        const size_t length = morv::string_length(image.c_str());
        for (size_t k = 1; k < length; k += 2)
            for (const auto &[from, to] : pairs)
                if (static_cast<signed char>(image[k]) == from) {
                    image[k] = static_cast<char>(to);
                    break;
                }
        SCOPED_TRACE(trial);
        ASSERT_EQ(routine_image.text(), image);
    }
}

// ---- BU ----------------------------------------------------------------------------------

// Every box-drawing character with a double stroke, and what BU makes of it.
constexpr std::string_view double_strokes = "╡╢╖╕╣║╗╝╜╛╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪";
constexpr std::string_view their_singles = "┤┤┐┐┤│┐┘┘┘├├└┌┴┬├─┼┴┴┬┬└└┌┌┼┼";
constexpr std::string_view single_lines = "│┤┐└┴┬├─┼┘┌";

void bu(Value &image, int64_t count) { morv::call("BU", {morv::ref(image), number(count)}); }

TEST(Bu, TurnsDoubleStrokesIntoSingleLines) {
    struct Case {
        std::string_view before, after;
        const char *why;
    } cases[] = {
        {double_strokes, their_singles, "every double and mixed character"},
        {"╔═╗║╚╝", "┌─┐│└┘", "a double frame"},
        {"╒╕╘╛╓╖╙╜", "┌┐└┘┌┐└┘", "mixed corners"},
        {"╞╡╟╢╤╧╥╨╪╫╬", "├┤├┤┬┴┬┴┼┼┼", "mixed junctions and the double cross"},
        {single_lines, single_lines, "single lines unchanged"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const std::string chars = cp437(c.before);
        const std::string attrs(chars.size(), '\xC9');  // ╔ as an attribute stays
        Value image = text(cells(c.before, attrs));
        bu(image, static_cast<int64_t>(image.size()));
        EXPECT_EQ(image.text(), cells(c.after, attrs));
    }
}

TEST(Bu, LeavesEveryOtherByte) {
    std::string chars, attrs;
    for (int c = 0; c < 256; ++c) chars += static_cast<char>(c);
    attrs = chars;
    Value image = text(cells(chars, attrs));
    bu(image, static_cast<int64_t>(image.size()));

    const std::string doubles = cp437(double_strokes), singles = cp437(their_singles);
    std::string expected = chars;
    for (size_t i = 0; i < doubles.size(); ++i)
        expected[static_cast<uint8_t>(doubles[i])] = singles[i];
    EXPECT_EQ(characters(image.text()), expected);
    EXPECT_EQ(attributes(image.text()), attrs);
    for (char c : characters(image.text())) {
        const bool box = static_cast<uint8_t>(c) >= 0xB3 && static_cast<uint8_t>(c) <= 0xDA;
        EXPECT_TRUE(!box || cp437(single_lines).find(c) != std::string::npos)
            << "a double stroke is left";
    }
}

TEST(Bu, ConvertsTheCharactersBelowTheCount) {
    struct Case {
        int count;
        std::string_view chars;
        const char *why;
    } cases[] = {
        {0, "╔═╗", "count 0 changes nothing"},
        {-1, "╔═╗", "a negative count changes nothing"},
        {1, "┌═╗", "count 1: the first character"},
        {3, "┌─╗", "count 3: two characters"},
        {5, "┌─┐", "count 5: all three"},
        {1000, "┌─┐", "a count past the end stops there"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        Value image = text(cells("╔═╗", "\xBA\xCD\xC9"));
        bu(image, c.count);
        EXPECT_EQ(image.text(), cells(c.chars, "\xBA\xCD\xC9"));
        EXPECT_TRUE(end_intact(image));
    }
    Value odd = text(cp437("╔a╗"));
    bu(odd, 3);
    EXPECT_EQ(odd.text(), cp437("┌a┐")) << "an odd length: the last byte is a character";
    Value not_text = Value::logical(true);
    bu(not_text, 10);
    EXPECT_EQ(not_text, Value::logical(true));
}

// Each form's kernel over every count of cells up to 100 and a few long ones, so that its
// vector steps, its overlapped last step and its cell-by-cell ends all run: the codes at the edges
// of the changing runs and of the box-drawing range, NULs, attribute bytes that are changing codes,
// and in guard bytes around the cells (═, a changing code) nothing written.
TEST(Bu, EveryFormConvertsEveryCountOfCellsAndNothingElse) {
    const std::string doubles = cp437(double_strokes), singles = cp437(their_singles);
    std::array<char, 256> expected{};
    for (int c = 0; c < 256; ++c) expected[static_cast<size_t>(c)] = static_cast<char>(c);
    for (size_t i = 0; i < doubles.size(); ++i)
        expected[static_cast<uint8_t>(doubles[i])] = singles[i];
    constexpr uint8_t edges[] = {0x00, 0x41, 0xB2, 0xB3, 0xB4, 0xB5, 0xBA, 0xBE,
                                 0xBF, 0xC4, 0xC5, 0xC6, 0xC9, 0xCA, 0xCD, 0xCE,
                                 0xCF, 0xD8, 0xD9, 0xDA, 0xDB, 0xE3, 0xE4, 0xFF};
    std::vector<int64_t> counts;
    for (int64_t n = 0; n <= 100; ++n) counts.push_back(n);
    counts.insert(counts.end(), {127, 128, 129, 2000, 2001, 16000 + 13});
    constexpr size_t guard = 64;
    std::mt19937 rng(20);
    for (morv::Form form : morv::supported_forms()) {
        const morv::screen::Kernels *forms = morv::screen::form_kernels(form);
        if (forms == nullptr) continue;
        SCOPED_TRACE(morv::form_name(form));
        for (int64_t n : counts)
            for (int shape = 0; shape < 4; ++shape) {
                SCOPED_TRACE("cells " + std::to_string(n) + ", shape " + std::to_string(shape));
                const auto bytes = static_cast<size_t>(2 * n);
                std::string buffer(guard + bytes + guard, '\xCD');
                for (size_t k = 0; k < bytes; ++k) {
                    uint8_t b = 0;
                    switch (shape) {
                        case 0:  // every edge code in turn, at every position over the counts
                            b = edges[(k + static_cast<size_t>(n)) % std::size(edges)];
                            break;
                        case 1:  // any byte
                            b = static_cast<uint8_t>(rng());
                            break;
                        case 2:  // double lines with a rare junction now and then
                            b = rng() % 8 == 0 ? edges[rng() % std::size(edges)] : 0xCD;
                            break;
                        default:  // text with a changing code now and then
                            b = rng() % 16 == 0 ? static_cast<uint8_t>(0xB5 + rng() % 36) : 'a';
                            break;
                    }
                    buffer[guard + k] = static_cast<char>(b);
                }
                std::string want = buffer;
                for (size_t k = 0; k < bytes; k += 2)
                    want[guard + k] = expected[static_cast<uint8_t>(want[guard + k])];
                forms->single_lines(buffer.data() + guard, n);
                ASSERT_EQ(buffer, want);
            }
    }
}

// ---- ZSCRTEXT ----------------------------------------------------------------------------

TEST(Zscrtext, WritesTheTextIntoTheCharacterBytes) {
    struct Case {
        Value text;
        int count;
        std::string chars;
        const char *why;
    } cases[] = {
        {text("xyz"), 0, "....", "count 0 changes nothing"},
        {text("xyz"), -3, "....", "a negative count changes nothing"},
        {text("xyz"), 3, "xyz.", "count 3: three characters, the attributes kept"},
        {text("xyz"), 2, "xy..", "fewer than the text"},
        {text("x\0z"s), 3, "x\0z."s, "a NUL is copied like any other byte"},
        {text("xyz"), 5, "xyz.", "a count past the text's end takes only its bytes"},
        {text("wxyzv"), 5, "wxyz", "a count past the image's end stops there"},
        {Value(), 3, "....", "a missing text"},
        {number(120), 3, "....", "a text of another type"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        Value image = text(cells("....", "abcd"));
        morv::call("ZSCRTEXT", {morv::ref(image), c.text, number(c.count)});
        EXPECT_EQ(image.text(), cells(c.chars, "abcd"));
        EXPECT_TRUE(end_intact(image));
    }
    Value odd = text(".a.b.");
    morv::call("ZSCRTEXT", {morv::ref(odd), text("xyz"), number(3)});
    EXPECT_EQ(odd.text(), "xaybz") << "an odd length: the last byte is a character";
    Value not_text = number(1);
    morv::call("ZSCRTEXT", {morv::ref(not_text), text("xyz"), number(3)});
    EXPECT_EQ(not_text, number(1));
}

}  // namespace
