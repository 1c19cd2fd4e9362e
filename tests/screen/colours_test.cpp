// Text and graphics colours: CA, QURSG, ZSCRSAY, ZSCRCHR and ZEXTRACTS.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include <morv/runtime.h>

// The expected images below are written row under row, one string literal a row: keep them so.
// clang-format off
namespace {

using morv::ref;
using morv::Value;

// Checks five screen routines by calling them by name through morv::call and comparing the string
// they changed with an expected one. Screen images hold two bytes a cell, character then
// attribute, while the map of ZSCRCHR and the text of ZEXTRACTS hold one. The tests walk tables of
// cases, hand the target over with ref so that the changes come back, and put the reason for the
// case into the failure trace. Expected strings are literals or copies patched by with;
// expect_target compares the bytes and then looks behind the string for an overrun. The tests
// share no changing state, so they can run in any order.
Value number(double n) { return Value::numeric(n); }

// `before` with the given bytes replaced.
std::string with(std::string before, std::initializer_list<std::pair<size_t, int>> writes) {
    // Offsets count bytes, not cells. at() throws on an offset outside the string, so a mistyped
    // expectation fails instead of writing elsewhere. The cast lets a byte above 127, such as
    // 0xC4, be given as a plain int.
    for (auto [offset, byte] : writes) before.at(offset) = static_cast<char>(byte);
    return before;
}

// The target string after a call: its bytes, and the NUL behind its storage still there.
void expect_target(Value &target, const std::string &expected) {
    EXPECT_EQ(target.text(), expected);
    // A write one byte too far leaves text() unchanged, so the comparison above cannot see it;
    // this one can.
    EXPECT_EQ(target.storage()[target.size()], '\0') << "the byte behind the string was written";
}

// 25 rows of 80 cells, every cell '.' with attribute 0x1E.
std::string full_screen() {
    std::string image;
    // Gives 4000 bytes, with the cell at row r, column c starting at byte 160 × r + 2 × c. Neither
    // '.' nor 0x1E is written by the ZSCRSAY cases, so an untouched byte can be told from a
    // written one.
    for (int cell = 0; cell < 25 * 80; ++cell) image += {'.', '\x1E'};
    return image;
}

TEST(Ca, TextCharactersAndGraphicsCharactersTakeTheirAttributes) {
    // Room for six cells, more than the longest text here fills. The dashes left over show where
    // CA stopped.
    const std::string blank_image(12, '-');
    struct Case {
        std::string text;
        // Doubles, as numeric Values take them, and deliberately outside a byte in the last case:
        // 256 + 7 leaves 7, and -225 + 256 leaves 31.
        double text_attribute, graphics_attribute;
        // The literals are split after an escape because a hex escape takes in all hex digits that
        // follow: "\x07B" would be the one character 0x7B, not 7 and then 'B'.
        std::string expected;
        const char *why;
    } cases[] = {
        {"", 7, 31, blank_image, "an empty text changes nothing"},
        {"AB\xC4", 7, 31, "A\x07" "B\x07" "\xC4\x1F" "------", "text, text, graphics"},
        {"\x7F\x80\xFF", 7, 31, "\x7F\x07" "\x80\x1F" "\xFF\x1F" "------", "127 is text, 128 and 255 graphics"},
        {std::string("A\0B", 3), 7, 31, "A\x07" "----------", "the text ends at its first NUL"},
        {"A\xC4", 256 + 7, -225, "A\x07" "\xC4\x1F" "--------", "the low byte of each attribute"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh image for each case, since CA writes into it through the reference.
        Value image = Value::character(blank_image);
        morv::call("CA", {Value::character(c.text), ref(image), number(c.text_attribute), number(c.graphics_attribute)});
        expect_target(image, c.expected);
    }
}

TEST(Ca, StopsAtTheEndOfTheImage) {
    struct Case {
        // A Value rather than a std::string, so that numbers and NIL fit in the same table. The
        // call changes this member itself.
        Value image;
        Value text;
        Value expected;
        const char *why;
    } cases[] = {
        {Value::character("----"), Value::character("ABC"), Value::character("A\x07" "B\x07"), "two cells of three"},
        {Value::character("---"), Value::character("ABC"), Value::character("A\x07" "B"), "the last cell without its attribute"},
        {Value::character(""), Value::character("ABC"), Value::character(""), "an empty image"},
        {number(5), Value::character("ABC"), number(5), "an image that is not a string"},
        {Value(), Value::character("ABC"), Value(), "NIL for the image"},
        {Value::character("----"), number(65), Value::character("----"), "a text that is not a string"},
    };
    // Not const, unlike the loop in the test above: ref needs a variable it can change.
    for (Case &c : cases) {
        SCOPED_TRACE(c.why);
        morv::call("CA", {c.text, ref(c.image), number(7), number(31)});
        EXPECT_EQ(c.image, c.expected);
        // A number or NIL has no string bytes to look behind, so for those the comparison above is
        // the whole check.
        if (c.image.is_text()) expect_target(c.image, std::string(c.expected.text()));
    }
    EXPECT_EQ(morv::call("CA"), Value()) << "no arguments: NIL";
}

TEST(Qursg, RecoloursGraphicsCellsUpToTheFirstNul) {
    // Eight graphics cells with attribute 1.
    std::string graphics;
    // Cell n has its character at byte 2n and its attribute at 2n + 1, which is why the expected
    // images change odd offsets only.
    for (int cell = 0; cell < 8; ++cell) graphics += {'\xDB', '\x01'};
    struct Case {
        std::string image;
        // The two NUL cases differ by where the scan stops. A NUL at byte 11 is the attribute of
        // cell 5 and is itself overwritten with 0x4F before the stop; a NUL at byte 10 is its
        // character, so byte 11 keeps 1. Cells 6 and 7 keep 1 in both.
        std::string expected;
        const char *why;
    } cases[] = {
        {graphics, with(graphics, {{1, 0x4F}, {3, 0x4F}, {5, 0x4F}, {7, 0x4F}, {9, 0x4F}, {11, 0x4F}, {13, 0x4F}, {15, 0x4F}}),
         "every cell"},
        {with(graphics, {{11, 0}}), with(graphics, {{1, 0x4F}, {3, 0x4F}, {5, 0x4F}, {7, 0x4F}, {9, 0x4F}, {11, 0x4F}}),
         "a NUL attribute in cell 5: cells 0 to 5"},
        {with(graphics, {{10, 0}}), with(graphics, {{1, 0x4F}, {3, 0x4F}, {5, 0x4F}, {7, 0x4F}, {9, 0x4F}, {10, 0}}),
         "a NUL character in cell 5: cells 0 to 4"},
        {"A\x01\x7F\x01\x80\x01\xFF\x01", "A\x01\x7F\x01\x80\x4F\xFF\x4F", "127 is text, 128 and 255 graphics"},
        {"", "", "an empty image"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        Value image = Value::character(c.image);
        // The extra 256 must drop out, leaving 0x4F as the attribute.
        morv::call("QURSG", {ref(image), number(256 + 0x4F)});
        expect_target(image, c.expected);
    }
}

TEST(Qursg, NeverWritesBehindItsImage) {
    // An odd length and no NUL: the last cell's attribute would be the byte behind the string.
    Value image = Value::character("\xDB\x01\xDB");
    morv::call("QURSG", {ref(image), number(0x4F)});
    // The graphics character at byte 2 would have its attribute at byte 3, which is the size of
    // the string. Only byte 1 may change.
    expect_target(image, "\xDB\x4F\xDB");

    Value not_text = number(3);
    morv::call("QURSG", {ref(not_text), number(0x4F)});
    EXPECT_EQ(not_text, number(3));
    EXPECT_EQ(morv::call("QURSG"), Value()) << "no arguments: NIL";
}

TEST(Zscrsay, WritesAtRowAndColumn) {
    const std::string screen = full_screen();
    struct Case {
        // Only the sum 160 × row + 2 × column has to fall inside the image; row and column are not
        // limited one by one. Column 80 of row -1 is therefore byte 0, and text that passes column
        // 79 runs on into the next row.
        double row, column;
        std::string text;
        // Where a box character is written, with names its character byte alone: 0xC4 goes to byte
        // 482 and byte 483 stays 0x1E.
        std::string expected;
        const char *why;
    } cases[] = {
        {1, 2, "Hi", with(screen, {{164, 'H'}, {165, 7}, {166, 'i'}, {167, 7}}), "row 1, column 2"},
        {0, 78, "ABCD", with(screen, {{156, 'A'}, {157, 7}, {158, 'B'}, {159, 7}, {160, 'C'}, {161, 7}, {162, 'D'}, {163, 7}}),
         "runs on at the start of the next row"},
        {3, 0, "a\xC4" "b", with(screen, {{480, 'a'}, {481, 7}, {482, 0xC4}, {484, 'b'}, {485, 7}}),
         "a box character keeps its cell's attribute"},
        {0, 0, "\x7F\x80", with(screen, {{0, 0x7F}, {1, 7}, {2, 0x80}}), "127 is text"},
        {0, 0, std::string("A\0B", 3), with(screen, {{0, 'A'}, {1, 7}}), "the text ends at its first NUL"},
        {-1, 80, "A", with(screen, {{0, 'A'}, {1, 7}}), "160 × -1 + 2 × 80 is byte 0"},
        {0, 0, "", screen, "an empty text"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        Value image = Value::character(screen);
        // The attribute comes first and the image last, unlike the other routines here, which take
        // their target first or second.
        morv::call("ZSCRSAY", {number(256 + 7), number(c.row), number(c.column), Value::character(c.text), ref(image)});
        expect_target(image, c.expected);
    }
}

TEST(Zscrsay, WritesOnlyInsideTheImage) {
    const std::string screen = full_screen();
    struct Case {
        Value image;
        // Several positions are chosen to land inside the image if the offset were cut to 16 bits.
        // 160 × 410 is 65600, which would become 64; 2 × 32767 is 65534, which would become -2 and
        // put the second character at byte 0; with both at -32768 the sum would become 0.
        double row, column;
        Value text;
        // The check is made for each byte, not for the text as a whole. From column -1, 'A' falls
        // at byte -2 and is dropped, while 'B' and 'C' go to bytes 0 and 2. In the three-byte
        // image 'A' fits at byte 2 but its attribute does not.
        Value expected;
        const char *why;
    } cases[] = {
        {Value::character(screen), 24, 79, Value::character("AB"), Value::character(with(screen, {{3998, 'A'}, {3999, 7}})),
         "stops at the end of the image"},
        {Value::character("...."), 0, 1, Value::character("AB"), Value::character("..A\x07"), "a short image"},
        {Value::character("..."), 0, 1, Value::character("AB"), Value::character("..A"), "the last attribute not there"},
        {Value::character(screen), 410, 0, Value::character("AB"), Value::character(screen),
         "160 × 410 is past the end, not byte 64"},
        {Value::character(screen), 0, 32767, Value::character("AB"), Value::character(screen), "2 × 32767 is past the end"},
        {Value::character(screen), -1, 0, Value::character("AB"), Value::character(screen), "a negative row"},
        {Value::character(screen), 0, -1, Value::character("ABC"), Value::character(with(screen, {{0, 'B'}, {1, 7}, {2, 'C'}, {3, 7}})),
         "a cell before the start is skipped, the rest written"},
        {Value::character(screen), -32768, -32768, Value::character("AB"), Value::character(screen), "the most negative"},
        {number(1), 0, 0, Value::character("AB"), number(1), "an image that is not a string"},
        {Value(), 0, 0, Value::character("AB"), Value(), "NIL for the image"},
        {Value::character(screen), 0, 0, number(65), Value::character(screen), "a text that is not a string"},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.why);
        morv::call("ZSCRSAY", {number(7), number(c.row), number(c.column), c.text, ref(c.image)});
        EXPECT_EQ(c.image, c.expected);
        if (c.image.is_text()) expect_target(c.image, std::string(c.expected.text()));
    }
    EXPECT_EQ(morv::call("ZSCRSAY"), Value()) << "no arguments: NIL";
}

TEST(Zscrchr, PutsOneCharacterIntoTheMap) {
    // One byte a cell and no attributes, so the offset is 80 × row + column and the valid bytes
    // are 0 to 1999.
    const std::string map(25 * 80, '.');
    struct Case {
        Value map;
        // The code is cut to its low byte, but the position is not cut: 0x1C4 writes 0xC4, while
        // row 820 gives 65600 and writes nothing, though its low 16 bits would be 64.
        double code, row, column;
        Value expected;
        const char *why;
    } cases[] = {
        {Value::character(map), 'X', 1, 0, Value::character(with(map, {{80, 'X'}})), "row 1, column 0 is byte 80"},
        {Value::character(map), 'X', 0, 0, Value::character(with(map, {{0, 'X'}})), "the first byte"},
        {Value::character(map), 'X', 24, 79, Value::character(with(map, {{1999, 'X'}})), "the last byte"},
        {Value::character(map), 0x1C4, 0, 5, Value::character(with(map, {{5, 0xC4}})), "the low byte of the code"},
        {Value::character(map), -1, 0, 5, Value::character(with(map, {{5, 0xFF}})), "-1 is 255"},
        {Value::character(map), 'X', -1, 81, Value::character(with(map, {{1, 'X'}})), "80 × -1 + 81 is byte 1"},
        {Value::character(map), 'X', 25, 0, Value::character(map), "just past the end"},
        {Value::character(map), 'X', 820, 0, Value::character(map), "80 × 820 is past the end, not byte 64"},
        {Value::character(map), 'X', 0, -1, Value::character(map), "before the start"},
        {Value::character(""), 'X', 0, 0, Value::character(""), "an empty map"},
        {number(9), 'X', 0, 0, number(9), "a map that is not a string"},
        {Value(), 'X', 0, 0, Value(), "NIL for the map"},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.why);
        morv::call("ZSCRCHR", {ref(c.map), number(c.code), number(c.row), number(c.column)});
        EXPECT_EQ(c.map, c.expected);
        if (c.map.is_text()) expect_target(c.map, std::string(c.expected.text()));
    }
    EXPECT_EQ(morv::call("ZSCRCHR"), Value()) << "no arguments: NIL";
}

TEST(Zextracts, CopiesTheCharactersOfCells) {
    // Four cells for a count of three, so that copying too many would bring the 'Z' into the text.
    const std::string image = "H\x07i\x07!\x07" "Z\x07";
    struct Case {
        Value text;
        Value image;
        // Counts cells: character n is read from byte 2n of the image and put at byte n of the
        // text. Three cells need bytes 0, 2 and 4, so five bytes of image are enough. The copy
        // also ends where either string does, and zero or less copies nothing.
        double count;
        Value expected;
        const char *why;
    } cases[] = {
        {Value::character("-----"), Value::character(image), 3, Value::character("Hi!--"), "three cells, no terminator"},
        {Value::character("-----"), Value::character(image), 0, Value::character("-----"), "a count of 0"},
        {Value::character("-----"), Value::character(image), -3, Value::character("-----"), "a negative count"},
        {Value::character("-----"), Value::character(std::string("H\x07\0\x07!\x07", 6)), 3, Value::character(std::string("H\0!--", 5)),
         "NULs are copied like any character"},
        {Value::character("-----"), Value::character("H\x07i\x07!"), 3, Value::character("Hi!--"),
         "an image of 2 × count - 1 bytes is enough"},
        {Value::character("--"), Value::character(image), 3, Value::character("Hi"), "stops at the end of the text"},
        {Value::character("-----"), Value::character("H\x07i"), 3, Value::character("Hi---"), "stops at the end of the image"},
        {Value::character("-----"), Value::character(""), 3, Value::character("-----"), "an empty image"},
        {Value::character("-----"), number(1), 3, Value::character("-----"), "an image that is not a string"},
        {number(1), Value::character(image), 3, number(1), "a text that is not a string"},
        {Value(), Value::character(image), 3, Value(), "NIL for the text"},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.why);
        // The image goes by value because it is only read; the text is the target and needs the
        // reference.
        morv::call("ZEXTRACTS", {ref(c.text), c.image, number(c.count)});
        EXPECT_EQ(c.text, c.expected);
        if (c.text.is_text()) expect_target(c.text, std::string(c.expected.text()));
    }
    EXPECT_EQ(morv::call("ZEXTRACTS"), Value()) << "no arguments: NIL";
}

}  // namespace
// clang-format on
