// Line junctions: the arm code of a cell's neighbours, the junction character of an arm code,
// and the stroke classifier behind them.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>

#include <morv/runtime.h>

#include "screen/strokes.h"

namespace {

using morv::Value;

// Every box-drawing character with its arm code (up, right, down, left; 0 none, 1 single,
// 2 double), typed independently of the library's tables.
struct Row {
    // Written without leading zeros, since C++ would read 0021 as octal 17. ╖ has arms 0, 0, 2, 1
    // and so stands as 21; a digit is taken out by dividing by its decimal place, and the missing
    // places come out as 0.
    int arm_code;
    // The unsigned code, 0 to 255. QURGG returns the same byte as a signed number, so tests
    // compare against this value minus 256.
    int character;
};
// The codes run without a gap from 0xB3 to 0xDA. No row has fewer than two arms, and none mixes
// single and double along one axis, which is why codes such as 1000 or 1020 have no character.
constexpr Row box_characters[] = {
    {1010, 0xB3},  // │
    {1011, 0xB4},  // ┤
    {1012, 0xB5},  // ╡
    {2021, 0xB6},  // ╢
    {21, 0xB7},    // ╖
    {12, 0xB8},    // ╕
    {2022, 0xB9},  // ╣
    {2020, 0xBA},  // ║
    {22, 0xBB},    // ╗
    {2002, 0xBC},  // ╝
    {2001, 0xBD},  // ╜
    {1002, 0xBE},  // ╛
    {11, 0xBF},    // ┐
    {1100, 0xC0},  // └
    {1101, 0xC1},  // ┴
    {111, 0xC2},   // ┬
    {1110, 0xC3},  // ├
    {101, 0xC4},   // ─
    {1111, 0xC5},  // ┼
    {1210, 0xC6},  // ╞
    {2120, 0xC7},  // ╟
    {2200, 0xC8},  // ╚
    {220, 0xC9},   // ╔
    {2202, 0xCA},  // ╩
    {222, 0xCB},   // ╦
    {2220, 0xCC},  // ╠
    {202, 0xCD},   // ═
    {2222, 0xCE},  // ╬
    {1202, 0xCF},  // ╧
    {2101, 0xD0},  // ╨
    {212, 0xD1},   // ╤
    {121, 0xD2},   // ╥
    {2100, 0xD3},  // ╙
    {1200, 0xD4},  // ╘
    {210, 0xD5},   // ╒
    {120, 0xD6},   // ╓
    {2121, 0xD7},  // ╫
    {1212, 0xD8},  // ╪
    {1001, 0xD9},  // ┘
    {110, 0xDA},   // ┌
};
// Guards against a dropped row: the exhaustive tests below treat whatever is not listed as having
// no stroke and no character, so a gap here would turn into a wrong expectation.
static_assert(std::size(box_characters) == 40);

constexpr char blank = ' ';

// A 3 × 3 image of blanks (attribute 7) with the given characters around the centre.
std::string around(char up, char right, char down, char left, char centre = blank) {
    // Cells lie row by row, two bytes each, character first and attribute second, so cell n has
    // its character at byte 2n. Above is cell 1 (byte 2), left cell 3 (byte 6), the centre cell 4
    // (byte 8), right cell 5 (byte 10) and below cell 7 (byte 14), in 18 bytes altogether.
    std::string image;
    for (int cell = 0; cell < 9; ++cell) image += {blank, '\x07'};
    image[2] = up;
    image[10] = right;
    image[14] = down;
    image[6] = left;
    image[8] = centre;
    return image;
}

// Takes a raw argument list so that tests can pass NIL, numbers, references or nothing at all. The
// text is copied into a string before the temporary result of the call is destroyed.
std::string calc_graph(std::initializer_list<morv::Argument> args) {
    return std::string(morv::call("ZCALCGRAPH", args).text());
}
std::string calc_graph(const std::string &image) { return calc_graph({Value::character(image)}); }

// The parameter is a double so that fractions and values beyond 16 bits reach the function
// unaltered.
double qurgg(double arm_code) { return morv::call("QURGG", {Value::numeric(arm_code)}).number(); }

TEST(Junctions, ArmCodeAndCharacter) {
    // Each image is checked in two steps: its arm code, then the character for that code.
    // Characters are signed bytes, so ╪ is 0xD8 = 216 and 216 - 256 = -40, while 32 is the blank
    // returned when no character fits.
    struct Case {
        std::string image;
        const char *arm_code;
        double character;
        const char *why;
    } cases[] = {
        {around('\xB3', '\xCD', '\xB3', '\xCD'), "1212", -40,
         "single vertical across double horizontal: ╪"},
        {around(blank, '\xCD', '\xB3', '\xCD'), "0212", -47,
         "single line ending on a double edge from below: ╤"},
        {around(blank, '\xC4', '\xB3', blank), "0110", -38, "corner: ┌"},
        {around('\xB3', blank, '\xBA', blank), "1020", 32,
         "single up, double down: no such character"},
        {around(blank, blank, blank, blank), "0000", 32, "no box characters"},
        {around('\xB3', blank, blank, blank), "1000", 32, "single arm up: no half lines"},
        {around(blank, '\xC4', blank, blank), "0100", 32, "single arm right"},
        {around(blank, blank, '\xB3', blank), "0010", 32, "single arm down"},
        {around(blank, blank, blank, '\xC4'), "0001", 32, "single arm left"},
        {around('\xB3', blank, '\xBA', '\xC4'), "1021", 32, "single up, double down, single left"},
        {around(blank, '\xC4', blank, '\xCD'), "0102", 32, "single right, double left"},
        {around(blank, '\xC4', blank, '\xC4', '\xC5'), "0101", -60,
         "the centre (┼ here) does not matter: ─"},
        {around('\xC0', blank, blank, blank), "0000", 32, "└ above has no down stroke"},
        {around('\xC5', '\xC5', '\xC5', '\xC5'), "1111", -59, "┼ on every side: ┼"},
        {around('\xCE', '\xCE', '\xCE', '\xCE'), "2222", -50, "╬ on every side: ╬"},
        {around('\xBA', '\xC4', '\xBA', blank), "2120", -57, "╟"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(calc_graph(c.image), c.arm_code);
        // stoi reads base 10 even with a leading zero, so "0212" becomes 212 and matches the
        // table's form.
        EXPECT_EQ(qurgg(std::stoi(c.arm_code)), c.character);
    }
}

TEST(Junctions, OnlyTheFourNeighbourCharacterBytesCount) {
    // Box characters in the corners and in every attribute byte, blanks in the neighbours.
    std::string image = around(blank, blank, blank, blank, '\xC5');
    for (size_t attribute = 1; attribute < image.size(); attribute += 2) image[attribute] = '\xC4';
    // Bytes of the four diagonal cells. ┼ has a stroke on every side, so reading a corner in place
    // of a neighbour would show up as a 1.
    for (size_t corner : {0u, 4u, 12u, 16u}) image[corner] = '\xC5';
    EXPECT_EQ(calc_graph(image), "0000");

    // NULs elsewhere in the image do not end it: the four bytes are read where they lie.
    std::string with_nuls = around('\xB3', '\xC4', '\xB3', '\xC4');
    // Bytes 0 and 1 come before every neighbour and byte 8 lies between left and right, so code
    // that treated the image as a NUL-terminated string would lose arms here.
    with_nuls[0] = with_nuls[1] = with_nuls[8] = '\0';
    EXPECT_EQ(calc_graph(with_nuls), "1111");
}

TEST(Junctions, ShadesAndBlocksHaveNoStroke) {
    for (int code : {0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF}) {
        SCOPED_TRACE(code);
        const char c = static_cast<char>(code);
        EXPECT_EQ(calc_graph(around(c, c, c, c, c)), "0000");
    }
}

// Every character code alone on every side: a box character gives the digit of its arm that
// faces the cell, every other code no stroke.
TEST(Junctions, EveryCharacterOnEverySide) {
    // Listed in the digit order of the arm code, since the index also selects the expected digit.
    // For └ (1100) placed below, 1100 / 1000 % 10 = 1 gives "0010"; placed above, 1100 / 10 % 10 =
    // 0 gives "0000".
    struct Side {
        size_t byte;
        int facing_place;  // the neighbour's arm toward the cell, as a decimal place of its arm code
    } sides[] = {{2, 10},
                 {10, 1},
                 {14, 1000},
                 {6, 100}};  // above: down; right: left; below: up; left: right
    for (int code = 0; code < 256; ++code)
        for (size_t arm = 0; arm < 4; ++arm) {
            // Stays 0 for a code that is not in the table.
            int digit = 0;
            for (const Row &row : box_characters)
                if (row.character == code) digit = row.arm_code / sides[arm].facing_place % 10;
            std::string image = around(blank, blank, blank, blank);
            image[sides[arm].byte] = static_cast<char>(code);
            std::string expected = "0000";
            expected[arm] = static_cast<char>('0' + digit);
            SCOPED_TRACE(testing::Message() << "code " << code << ", arm " << arm);
            EXPECT_EQ(calc_graph(image), expected);
        }
}

TEST(Junctions, EveryArmCodeOfTheTableAndNoOther) {
    for (const Row &row : box_characters) {
        SCOPED_TRACE(row.arm_code);
        EXPECT_EQ(qurgg(row.arm_code), row.character - 256);
    }
    // The counter is an int because an int16_t could never exceed INT16_MAX, and the loop would
    // not end.
    for (int value = INT16_MIN; value <= INT16_MAX; ++value) {
        bool listed = false;
        for (const Row &row : box_characters) listed = listed || row.arm_code == value;
        if (!listed && qurgg(value) != 32) ADD_FAILURE() << value << " gives " << qurgg(value);
    }
}

// Rounding 1111.9 would give 1112, which has no character, so -59 proves truncation. 65536 + 1111
// keeps 1111 in its low 16 bits.
TEST(Junctions, QurggTakesItsArgumentAs16Bits) {
    struct Case {
        Value argument;
        double expected;
        const char *why;
    } cases[] = {
        {Value::numeric(1111.9), -59, "fraction dropped"},
        {Value::numeric(65536 + 1111), -59, "low 16 bits"},
        {Value::numeric(-59), 32, "a character value is not an arm code"},
        {Value::character("1111"), 32, "not numeric: reads as 0"},
        {Value(), 32, "NIL"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(morv::call("QURGG", {c.argument}).number(), c.expected);
    }
    EXPECT_EQ(morv::call("QURGG").number(), 32) << "no argument";
}

TEST(Junctions, ANeighbourWhoseByteIsNotThereHasNoStroke) {
    // A neighbour counts once the string is longer than its byte offset: up needs 3 bytes, left 7,
    // right 11 and down 15. The lengths below sit on both sides of the limits for right and down.
    const std::string full = around('\xB3', '\xC4', '\xB3', '\xC4');
    struct Case {
        Value image;
        const char *expected;
        const char *why;
    } cases[] = {
        {Value::character(full.substr(0, 15)), "1111", "15 bytes hold all four neighbours"},
        {Value::character(full.substr(0, 14)), "1101", "14 bytes: no cell below"},
        {Value::character(full.substr(0, 11)), "1101", "11 bytes: right, but not below"},
        {Value::character(full.substr(0, 10)), "1001", "10 bytes: up and left only"},
        {Value::character(full.substr(0, 3)), "1000", "3 bytes: up only"},
        {Value::character(""), "0000", "empty"},
        {Value::memo(full), "1111", "a memo is a string too"},
        {Value::numeric(1111), "0000", "not a string"},
        {Value(), "0000", "NIL"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(calc_graph({c.image}), c.expected);
    }
    // Empty braces select the initializer_list overload, so this is a call with zero arguments and
    // not one with an empty string.
    EXPECT_EQ(calc_graph({}), "0000") << "no argument";
}

TEST(Junctions, ImageIsNotChanged) {
    Value image = Value::character(around('\xB3', '\xCD', '\xB3', '\xCD'));
    const Value before = image;
    // Passing by reference gives the function access to the caller's own variable, so a write to
    // the image would show in the comparison that follows.
    EXPECT_EQ(calc_graph({morv::ref(image)}), "1212");
    EXPECT_EQ(image, before);
}

// The classifier's results: a digit character for the stroke, every direction outside 1 to 3
// meaning to the left, and only the low 8 bits of the character counting.
TEST(Strokes, ClassifierResults) {
    using namespace morv::screen;

    // The code is an int so that the table can hold values outside one byte: 0xD8 - 256 = -40 and
    // 0xD8 + 256 = 472 both have 0xD8 as their low 8 bits. The stroke reported is the arm facing
    // the cell, so └ counts when below but not when above.
    struct Case {
        int code;
        int16_t direction;
        int expected;
        const char *why;
    } cases[] = {
        {0xB3, 1, '1', "│ above"},
        {0xBA, 1, '2', "║ above"},
        {0xC4, 1, '0', "─ above"},
        {0xC4, 2, '1', "─ to the right"},
        {0xCD, 2, '2', "═ to the right"},
        {0xC0, 3, '1', "└ below"},
        {0xC0, 1, '0', "└ above"},
        {0xC8, 3, '2', "╚ below"},
        {0xDA, 4, '1', "┌ to the left"},
        {0xD5, 4, '2', "╒ to the left"},
        {0xDA, 0, '1', "direction 0 is to the left"},
        {0xDA, 5, '1', "direction 5 is to the left"},
        {0xDA, -1, '1', "direction -1 is to the left"},
        {0xDA, INT16_MAX, '1', "direction 32767 is to the left"},
        {0xD8 - 256, 1, '1', "sign-extended ╪ above"},
        {0xD8 + 256, 2, '2', "only the low 8 bits count"},
        {'A', 1, '0', "a letter"},
        {0, 4, '0', "NUL"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(graph_type(static_cast<int16_t>(c.code), c.direction), c.expected);
    }
}

}  // namespace
