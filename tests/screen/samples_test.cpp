// The graphics strip (SETGLIST) and the colour-combination chart (ZCCOMBOS).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <morv/runtime.h>

namespace {

using morv::ref;
using morv::Value;

Value number(double n) { return Value::numeric(n); }

// As a strip byte this is code 170, which a slot shows only for a current code from 151 to 188.
// The tests use none of those, so a slot left unwritten cannot pass for a written one.
constexpr char untouched = '\xAA';  // neither a square nor an attribute of the chart

// Reading one byte past size() relies on the value keeping a terminator there, so a write one
// position too far shows even though text() would still compare equal.
void expect_target(Value &target, const std::string &expected) {
    EXPECT_EQ(target.text(), expected);
    EXPECT_EQ(target.storage()[target.size()], '\0') << "the byte behind the string was written";
}

// The strip as the steps write it: slot k at byte 4k shows current - 18 + k when that is an
// offered code (127 to 254), else a space; byte 73 takes the highlight.
std::string strip_after(std::string strip, int current, int highlight) {
    // Slot 37 lands on byte 148, so the strip handed in must hold at least 149 bytes. Cases for
    // shorter strips build the full 150 bytes and cut the result.
    for (int k = 0; k < 38; ++k) {
        const int code = current - 18 + k;
        strip[static_cast<size_t>(4 * k)] =
            static_cast<char>(code >= 127 && code <= 254 ? code : ' ');
    }
    // Byte 73 is 4 * 18 + 1, directly behind slot 18, the slot that shows the current code itself.
    // It is no multiple of 4, so the highlight never collides with a slot.
    strip[73] = static_cast<char>(highlight);
    return strip;
}

TEST(Setglist, ShowsTheCodesAroundTheCurrentOne) {
    const std::string strip(150, untouched);
    struct Case {
        int current;
        // The pair 38, -1 is an empty range: no k satisfies both bounds, so every slot is expected
        // to be a space.
        int first_shown, last_shown;  // slots showing a code; the others show spaces
        const char *why;
    } cases[] = {
        {200, 0, 37, "182 to 219"},
        {127, 18, 37, "109 to 126 are spaces, then 127 to 146"},
        {254, 0, 18, "236 to 254, then spaces for 255 to 273"},
        {32, 38, -1, "every slot a space"},
        {145, 0, 37, "127 to 164: the first slot is the first offered code"},
        {-32768, 38, -1, "the most negative code"},
        {32767, 38, -1, "the largest code"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        Value image = Value::character(strip);
        morv::call("SETGLIST", {ref(image), number(c.current), number(0x70)});
        std::string expected = strip;
        // The expectation comes from the slot ranges in the table and not from strip_after, so the
        // range rule in that helper is not the only check on the routine.
        for (int k = 0; k < 38; ++k) {
            const bool shown = k >= c.first_shown && k <= c.last_shown;
            expected[static_cast<size_t>(4 * k)] =
                shown ? static_cast<char>(c.current - 18 + k) : ' ';
        }
        expected[73] = '\x70';
        expect_target(image, expected);
    }
}

TEST(Setglist, ASecondCallRewritesEverySlotAndTheHighlight) {
    std::string strip;
    // The fill changes from byte to byte, so a misplaced or shifted write shows where a constant
    // fill might hide it.
    for (int i = 0; i < 150; ++i) strip += static_cast<char>('0' + i % 40);
    Value image = Value::character(strip);
    morv::call("SETGLIST", {ref(image), number(200), number(0x70)});
    // Current 130 gives 112 to 149, so slots 0 to 14 must turn from the first call's codes 182 to
    // 196 into spaces. The highlight 256 + 0x1F keeps only its low byte, 0x1F.
    morv::call("SETGLIST", {ref(image), number(130), number(256 + 0x1F)});
    expect_target(image, strip_after(strip, 130, 0x1F));
}

TEST(Setglist, WritesOnlyInsideTheStrip) {
    struct Case {
        Value strip;
        Value expected;
        const char *why;
    } cases[] = {
        {Value::character(std::string(74, untouched)),
         Value::character(strip_after(std::string(150, untouched), 200, 0x70).substr(0, 74)),
         "74 bytes end with the highlight"},
        {Value::character(std::string(73, untouched)),
         Value::character(strip_after(std::string(150, untouched), 200, 0x70).substr(0, 73)),
         "73 bytes: no highlight, slots 0 to 18"},
        {Value::character(std::string(9, untouched)),
         Value::character(strip_after(std::string(150, untouched), 200, 0x70).substr(0, 9)),
         "9 bytes: slots 0 to 2"},
        {Value::character(""), Value::character(""), "an empty strip"},
        {number(1), number(1), "a strip that is not a string"},
        {Value(), Value(), "NIL for the strip"},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.why);
        morv::call("SETGLIST", {ref(c.strip), number(200), number(0x70)});
        EXPECT_EQ(c.strip, c.expected);
        // The comparison above covers values that are not strings; only text has a terminator to
        // check.
        if (c.strip.is_text()) expect_target(c.strip, std::string(c.expected.text()));
    }
    EXPECT_EQ(morv::call("SETGLIST"), Value()) << "no arguments: NIL";
}

TEST(Zccombos, WritesOneSquareForEachForegroundOnEachBackground) {
    Value chart = Value::character(std::string(768, untouched));
    morv::call("ZCCOMBOS", {ref(chart)});
    const std::string_view bytes = chart.text();

    // Fixed offsets check the layout apart from the formula below: background 7, foreground 15
    // gives 96 * 7 + 6 * 15 = 762 and attribute 16 * 7 + 15 = 0x7F.
    struct Cell {
        size_t offset;
        uint8_t attribute;
        const char *why;
    } named[] = {
        {0, 0x00, "row 0, column 0: black on black"},
        {90, 0x0F, "row 0, column 45: bright white on black"},
        {762, 0x7F, "row 7, column 45: bright white on light grey"},
    };
    for (const Cell &c : named) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(static_cast<uint8_t>(bytes[c.offset]), 0xFE);
        EXPECT_EQ(static_cast<uint8_t>(bytes[c.offset + 1]), c.attribute);
    }

    // Each square owns two of its six bytes; the other four must keep the filler.
    std::string expected(768, untouched);
    for (int b = 0; b < 8; ++b)
        for (int f = 0; f < 16; ++f) {
            expected[static_cast<size_t>(96 * b + 6 * f)] = '\xFE';
            expected[static_cast<size_t>(96 * b + 6 * f + 1)] = static_cast<char>(16 * b + f);
        }
    expect_target(chart, expected);
}

TEST(Zccombos, WritesOnlyInsideTheChart) {
    std::string full(768, untouched);
    {
        // The routine's own full chart is the reference, so this test checks only where writing
        // stops; the layout is checked in the test above.
        Value chart = Value::character(full);
        morv::call("ZCCOMBOS", {ref(chart)});
        full = std::string(chart.text());
    }
    struct Case {
        Value chart;
        Value expected;
        const char *why;
    } cases[] = {
        {Value::character(std::string(100, untouched)), Value::character(full.substr(0, 100)),
         "row 0 and the first square of row 1"},
        {Value::character(std::string(91, untouched)), Value::character(full.substr(0, 91)),
         "the last square of row 0 without its attribute"},
        {Value::character(std::string(763, untouched)), Value::character(full.substr(0, 763)),
         "one byte short"},
        {Value::character(""), Value::character(""), "an empty chart"},
        {number(1), number(1), "a chart that is not a string"},
        {Value(), Value(), "NIL for the chart"},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.why);
        morv::call("ZCCOMBOS", {ref(c.chart)});
        EXPECT_EQ(c.chart, c.expected);
        if (c.chart.is_text()) expect_target(c.chart, std::string(c.expected.text()));
    }
    EXPECT_EQ(morv::call("ZCCOMBOS"), Value()) << "no arguments: NIL";
}

}  // namespace
