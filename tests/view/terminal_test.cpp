// The terminal renderer against exact bytes: UTF-8 glyphs, SGR colours, the image's geometry.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <morv/view.h>

namespace {

using namespace std::string_literals;
using morv::view::Bit7;
using morv::view::render_terminal;

// Two rows of three cells: ╔═☺ in yellow on blue, then A B in two colours and a blinking ⌂.
const std::string image =
    "\xC9\x1E"
    "\xCD\x1E"
    "\x01\x1E"
    "A\x07"
    "B\x4F"
    "\x7F\x87"s;

// Holds the renderer to whole output strings, so that a stray escape or newline fails too. The
// image carries no row length: the same six cells make two rows at width 3 and one at width 6.
TEST(Terminal, PlainIsUtf8WithoutEscapes) {
    EXPECT_EQ(render_terminal(image, {.width = 3, .colour = false}), "╔═☺\nAB⌂\n");
    EXPECT_EQ(render_terminal(image, {.width = 6, .colour = false}), "╔═☺AB⌂\n");
    // The s suffix keeps the leading NUL; as a plain C string this image would be empty.
    EXPECT_EQ(render_terminal("\0\x07 \x07"s, {.width = 2, .colour = false}), "  \n")
        << "a NUL character shows as a blank";
}

TEST(Terminal, ColourSetsSgrWhereTheAttributeChangesAndResetsAtEachLineEnd) {
    // The first three cells share attribute 1E and so one sequence. Each sequence starts with 0,
    // which clears what the last one set, blinking included.
    EXPECT_EQ(render_terminal(image, {.width = 3}),
              "\x1b[0;93;44m╔═☺\x1b[0m\n"
              "\x1b[0;37;40mA\x1b[0;97;41mB\x1b[0;37;40;5m⌂\x1b[0m\n");
    // Only the last cell, 87, has bit 7 set, so only its sequence changes: background 0 with blink
    // becomes background 8, SGR 100.
    EXPECT_EQ(render_terminal(image, {.width = 3, .bit7 = Bit7::bright_background}),
              "\x1b[0;93;44m╔═☺\x1b[0m\n"
              "\x1b[0;37;40mA\x1b[0;97;41mB\x1b[0;37;100m⌂\x1b[0m\n");
}

// PC colours count blue as 1 and red as 4, ANSI the reverse, so those bits swap places. For 9A
// with bright backgrounds, foreground 10 is bright green, 92, and background 9 is bright blue,
// 104.
TEST(Terminal, SgrMapsThePcColoursToAnsi) {
    struct Case {
        uint8_t attribute;
        Bit7 bit7;
        const char *sgr;
        const char *why;
    };
    const Case cases[] = {
        {0x00, Bit7::blink, "\x1b[0;30;40m", "black on black"},
        {0x01, Bit7::blink, "\x1b[0;34;40m", "PC 1 is blue, ANSI 4"},
        {0x04, Bit7::blink, "\x1b[0;31;40m", "PC 4 is red, ANSI 1"},
        {0x06, Bit7::blink, "\x1b[0;33;40m", "PC 6 is brown, ANSI 3"},
        {0x3E, Bit7::blink, "\x1b[0;93;46m", "yellow on cyan: bright foreground 90-97"},
        {0x70, Bit7::blink, "\x1b[0;30;47m", "black on grey"},
        {0xFF, Bit7::blink, "\x1b[0;97;47;5m", "bit 7 blinks over the background of bits 4-6"},
        {0xFF, Bit7::bright_background, "\x1b[0;97;107m", "or is the bright background"},
        {0x9A, Bit7::bright_background, "\x1b[0;92;104m", "bright green on bright blue"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(morv::view::sgr(c.attribute, c.bit7), c.sgr);
    }
}

TEST(Terminal, AnImageThatIsNotWholeRowsOfCellsIsRefused) {
    struct Case {
        std::string image;
        int width;
        std::string fault;
    };
    // "A\x07" and "B" are separate literals because B is a hex digit and would join the escape.
    // The 4000 blanks are 2000 cells, 25 rows of 80.
    const Case cases[] = {
        {"", 80, "is empty"},
        {"A", 80, "holds 1 byte, not whole cells of 2 bytes"},
        {"A\x07"
         "B\x07"
         "C",
         1, "holds 5 bytes, not whole cells of 2 bytes"},
        {"A\x07"
         "B\x07"
         "C\x07",
         2, "holds 3 cells, not whole rows of 2 cells"},
        {"A\x07", 1, ""},
        {"A\x07"
         "B\x07"
         "C\x07",
         3, ""},
        {"A\x07", 0, "has rows of 0 cells: a row holds at least one cell"},
        {"A\x07"
         "B\x07",
         2, ""},
        {std::string(4000, ' '), 80, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        EXPECT_EQ(morv::view::image_fault(c.image, c.width), c.fault);
        // An empty fault means a valid image, so rendering must throw in just the cases where
        // image_fault has something to say.
        if (c.fault.empty())
            EXPECT_NO_THROW(render_terminal(c.image, {.width = c.width}));
        else
            EXPECT_THROW(render_terminal(c.image, {.width = c.width}), std::invalid_argument);
    }
}

}  // namespace
