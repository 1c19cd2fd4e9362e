// The colour-code codec: colour and monochrome decodes, the "PA" form, slot-only writes and
// the colour digits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/colour/colour_test_support.h"
#include "testing/load_state.h"

namespace {

using namespace colour_test;

// What a decode leaves: each colour string and attribute of the store.
struct Expected {
    const char *standard, *reverse, *screen_trim, *flashing, *qurtext, *window;
    int standard_attr, reverse_attr, window_border, screen_trim_attr, screen_back, qurtext_attr;
};

void expect_store(const Expected &e) {
    EXPECT_EQ(get_text("ZCDEFAULT"), e.standard);
    EXPECT_EQ(get_text("ZCREVERSE"), e.reverse);
    EXPECT_EQ(get_text("ZCSCRTRIM"), e.screen_trim);
    EXPECT_EQ(get_text("ZCFLASHING"), e.flashing);
    EXPECT_EQ(get_text("ZCQURTEXT"), e.qurtext);
    EXPECT_EQ(get_text("ZCWINDOWSB"), e.window);
    EXPECT_EQ(get_number("ZADEFAULT"), e.standard_attr);
    EXPECT_EQ(get_number("ZAREVERSE"), e.reverse_attr);
    EXPECT_EQ(get_number("ZAWBORDER"), e.window_border);
    EXPECT_EQ(get_number("ZASCRTRIM"), e.screen_trim_attr);
    EXPECT_EQ(get_number("ZASCRBACK"), e.screen_back);
    EXPECT_EQ(get_number("ZAQURTEXT"), e.qurtext_attr);
}

TEST(Codec, AtLoadReturnsTheCodeAndChangesNothing) {
    EXPECT_EQ(get_text("ZCOLSTRING"), "4>3>10Y");
    EXPECT_EQ(get("ZISCOLOR"), logical(false));
    expect_store({"   /   ,   /   ", "   /   ,   /   ", "   /   ,   /   ", "   /   ,   /   ",
                  "   /   ,   /   ", "   /   ,   /   ", 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(get("ZEXPLODE"), logical(false)) << "the stored code ends in Y, yet the flag is off";
}

// What the monochrome decode leaves for any code but the "PA" form.
const Expected monochrome_defaults = {"W+ /N,N  /W/   ",
                                      "N  /W,W  /N/   ",
                                      "N  /W  ,   /   ",
                                      "W* /N  ,   /   ",
                                      "W  /N  ,   /   ",
                                      "W  /N  ,   /   ",
                                      15,
                                      112,
                                      7,
                                      7,
                                      7,
                                      7};

TEST(Codec, MonochromeDecodeSetsTheDefaults) {
    EXPECT_EQ(decode("4>3>10Y"), "4>3>10Y");
    expect_store(monochrome_defaults);
    EXPECT_EQ(get_text("ZCOLSTRING"), "0?0707Y");
    EXPECT_EQ(get("ZEXPLODE"), logical(true));
}

TEST(Codec, ColourDecodeFillsSlotsAndAttributes) {
    set_colour_mode(true);
    EXPECT_EQ(decode("4>3>10Y"), "4>3>10Y");
    expect_store({"GR+/BG ,GR+/B  ", "GR+/B  ,GR+/BG ", "R  /B  ,   /   ", "GR+/B  ,GR+/BG ",
                  "N  /BG ,   /   ", "R  /BG ,   /   ", 62, 30, 52, 20, 65, 48});
    EXPECT_EQ(get_text("ZCOLSTRING"), "4>3>10Y");
    EXPECT_EQ(get("ZEXPLODE"), logical(true));
}

TEST(Codec, ExplodeFlagFollowsAnUpperCaseSeventhY) {
    set_colour_mode(true);
    struct Case {
        const char *code;
        const char *stored;
        bool explode;
    } cases[] = {
        {"4>3>10", "4>3>10", false},     {"4>3>10y", "4>3>10y", false},
        {"4>3>10Y", "4>3>10Y", true},    {"4>3>10N", "4>3>10N", false},
        {"4>3>10YXYZ", "4>3>10Y", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        decode(c.code);
        EXPECT_EQ(get_text("ZCOLSTRING"), c.stored);
        EXPECT_EQ(get("ZEXPLODE"), logical(c.explode));
    }
}

const Expected pa_decoded = {"B  /B  ,BG /BG ",
                             "BG /BG ,B  /B  ",
                             "W+ /BG ,   /   ",
                             "BG /BG ,B  /B  ",
                             "R  /B  ,   /   ",
                             "W+ /B  ,   /   ",
                             17,
                             51,
                             31,
                             63,
                             243,
                             20};

TEST(Codec, PaFormIsRewrittenInPlaceInColourMode) {
    set_colour_mode(true);
    Value code = text("PA1234Y");
    decode(code);
    EXPECT_EQ(code.text(), "P11334Y");
    EXPECT_EQ(get_text("ZCOLSTRING"), "P11334Y");
    expect_store(pa_decoded);

    decode(code);  // "P" reads as 15 too, so the rewritten code decodes the same
    EXPECT_EQ(code.text(), "P11334Y");
    expect_store(pa_decoded);
}

// The "PA" form in monochrome: the defaults, with standard and reverse strings of its own.
const Expected pa_monochrome = [] {
    Expected e = monochrome_defaults;
    e.standard = "N  /N,W  /W/   ";
    e.reverse = "W  /W,N  /N/   ";
    return e;
}();

// One decode from the load state: what the caller's code holds after it, the code stored, the
// explode flag and the store.
TEST(Codec, PaFormAndSeventhCharacterFollowTheScreen) {
    struct Case {
        bool colour_screen;
        const char *code;
        bool by_reference;
        const char *code_after, *stored;
        bool explode;
        const Expected &store;
        const char *why;
    } cases[] = {
        {true, "PA1234Y", false, "PA1234Y", "P11334Y", true, pa_decoded,
         "passed by value, the caller's code stays as it was"},
        {false, "PA1234Y", true, "PA1234Y", "007707Y", true, pa_monochrome,
         "never rewritten in monochrome mode, which selects its defaults"},
        {false, "PA1234N", true, "PA1234N", "007707N", false, pa_monochrome,
         "in monochrome mode the PA form stores its own seventh character"},
        {false, "1234567N", true, "1234567N", "0?0707Y", true, monochrome_defaults,
         "monochrome mode keeps the old seventh character"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        morv::load_state::restore_load_state();
        set_colour_mode(c.colour_screen);
        std::vector<morv::Argument> args;
        Value code = text(c.code);
        args.push_back(c.by_reference ? morv::ref(code) : morv::Argument(code));
        EXPECT_EQ(morv::call("ZCOLSTRING", args), text("4>3>10Y")) << "the code at load";
        EXPECT_EQ(args[0].value(), text(c.code_after));
        EXPECT_EQ(get_text("ZCOLSTRING"), c.stored);
        EXPECT_EQ(get("ZEXPLODE"), logical(c.explode));
        expect_store(c.store);
    }
}

TEST(Codec, DecodeWritesOnlySlots) {
    set_colour_mode(true);
    morv::call("ZCDEFAULT", {text("abcdefghijklmnopq")});
    decode("4>3>10Y");
    EXPECT_EQ(get_text("ZCDEFAULT"), "GR+dBG hGR+lB  ")
        << "the separators stay as the text left them";

    morv::call("ZCDEFAULT", {text("abc")});  // a terminator at position 4 ends the string
    decode("4>3>10Y");
    EXPECT_EQ(get_text("ZCDEFAULT"), "GR+");
}

TEST(Codec, ColourDecodeAfterMonochromeKeepsItsBlank) {
    decode("4>3>10Y");  // monochrome: "W+ /N,N  /W" over the first 11
    set_colour_mode(true);
    decode("4>3>10Y");
    EXPECT_EQ(get_text("ZCDEFAULT"), "GR+/BG  GR+/B  ");
    EXPECT_EQ(get_text("ZCREVERSE"), "GR+/B   GR+/BG ");
    EXPECT_EQ(get_text("ZCFLASHING"), "GR+/B   GR+/BG ") << "a copy of the reverse string";
}

TEST(Codec, ColourDigitsAreClampedSignedBytes) {
    set_colour_mode(true);
    struct Case {
        char digit;
        int colour;
    } cases[] = {
        {'0', 0},  {'9', 9},    {':', 10},   {';', 11},   {'<', 12},   {'=', 13},    {'>', 14},
        {'?', 15}, {'@', 15},   {'A', 15},   {'P', 15},   {'z', 15},   {'\x7f', 15}, {' ', 0},
        {'/', 0},  {'\x01', 0}, {'\xc4', 0}, {'\x80', 0}, {'\xff', 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c.digit)));
        // Digit 2 is the standard foreground, digit 3 its background.
        decode(std::string{'0', c.digit, '0', '0', '0', '0'});
        EXPECT_EQ(get_number("ZADEFAULT"), c.colour);
        decode(std::string{'0', '0', c.digit, '0', '0', '0'});
        EXPECT_EQ(get_number("ZADEFAULT"), 16 * c.colour);
    }
}

TEST(Codec, MissingPositionsReadAsColourZero) {
    set_colour_mode(true);
    decode("4>");
    EXPECT_EQ(get_text("ZCDEFAULT"), "GR+/N  ,N  /N  ");
    EXPECT_EQ(get_number("ZASCRBACK"), 64) << "d5 = 0 on d1 = 4";
    EXPECT_EQ(get_text("ZCOLSTRING"), "4>");
    decode("");
    EXPECT_EQ(get_text("ZCDEFAULT"), "N  /N  ,N  /N  ");
    EXPECT_EQ(get("ZEXPLODE"), logical(false));
}

TEST(Codec, ShortPaFormIsRewrittenOnlyInsideTheArgument) {
    set_colour_mode(true);
    struct Case {
        std::string_view code, rewritten;
    } cases[] = {
        {"PA", std::string_view("P\0", 2)},
        {"PA1", "P11"},
        {"PA12", std::string_view("P11\0", 4)},
        {"PA123", "P1133"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        Value code = text(c.code);
        decode(code);
        EXPECT_EQ(code.text(), c.rewritten);
        EXPECT_EQ(code.size(), c.code.size());
    }
}

TEST(Codec, NulInsideTheCodeReadsAsColourZeroAndEndsTheStoredCode) {
    set_colour_mode(true);
    decode(std::string_view("4>\0>10Y", 7));
    EXPECT_EQ(get_number("ZADEFAULT"), 14) << "d3 is the NUL";
    EXPECT_EQ(get_number("ZAREVERSE"), 14 + 16) << "positions after the NUL still count";
    EXPECT_EQ(get_text("ZCOLSTRING"), "4>");
    EXPECT_EQ(get("ZEXPLODE"), logical(false));
}

TEST(Codec, OtherArgumentCountsAndTypesChangeNothing) {
    set_colour_mode(true);
    const Value arguments[] = {Value(), number(12), logical(true), Value::date(), Value::array()};
    for (const Value &a : arguments) {
        SCOPED_TRACE(static_cast<int>(a.type()));
        EXPECT_EQ(morv::call("ZCOLSTRING", {a}).text(), "4>3>10Y");
    }
    EXPECT_EQ(morv::call("ZCOLSTRING", {text("1111111"), text("2222222")}).text(), "4>3>10Y");
    EXPECT_EQ(get_text("ZCOLSTRING"), "4>3>10Y");
    EXPECT_EQ(get_text("ZCDEFAULT"), "   /   ,   /   ");
    EXPECT_EQ(get("ZEXPLODE"), logical(false));

    morv::call("ZCOLSTRING", {Value::memo("1111111")});
    EXPECT_EQ(get_text("ZCOLSTRING"), "1111111") << "a memo is text";
}

TEST(Codec, ColourFlagIsReadAtEachDecode) {
    EXPECT_EQ(morv::call("ZISCOLOR", {logical(true)}), logical(false));
    EXPECT_EQ(get_text("ZCDEFAULT"), "   /   ,   /   ") << "setting the flag decodes nothing";
    decode("4>3>10Y");
    morv::call("ZISCOLOR", {logical(false)});
    EXPECT_EQ(get_text("ZCDEFAULT"), "GR+/BG ,GR+/B  ");
    EXPECT_EQ(morv::call("ZISCOLOR", {number(1)}), logical(false)) << "a numeric is not a flag";
    EXPECT_EQ(get("ZISCOLOR"), logical(false));
    EXPECT_EQ(morv::call("ZISCOLOR", {logical(true), logical(true)}), logical(false));
    EXPECT_EQ(get("ZISCOLOR"), logical(false));
}

// The code is read no further than its length, and one without storage as an empty code.
TEST(Decode, ReadsTheCodeNoFurtherThanItsLength) {
    struct Case {
        bool colour;
        const char *code;  // the bytes within the length
        size_t length;
        bool storage;
    } cases[] = {
        {true, "4>3", 3, true}, {false, "PA1", 3, true}, {true, "PA1234", 6, true},
        {true, "", 0, false},   {false, "", 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.colour ? " in colour" : " in monochrome"));
        morv::load_state::restore_load_state();
        set_colour_mode(c.colour);
        Value variable = text(c.code);
        const std::string previous = decode(variable);
        const morv::load_state::State expected = morv::load_state::now();

        morv::load_state::restore_load_state();
        set_colour_mode(c.colour);
        std::string storage = std::string(c.code) + "9?9?9?9Y";
        EXPECT_EQ(call_with("ZCOLSTRING", c.storage ? storage.data() : nullptr, c.length),
                  previous);
        EXPECT_TRUE(morv::load_state::now() == expected);
    }
}

}  // namespace
