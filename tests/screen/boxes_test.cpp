// BS, BL and ZSCRFRAME: boxes and double frames composed in screen images.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <morv/host.h>
#include <morv/runtime.h>

#include "tests/screen/box_images.h"

// The expected images below are written row under row, one string literal a row: keep them so.
// clang-format off
namespace {

using namespace std::string_literals;
using namespace box_images;
using morv::Value;

// An image of `count` cells: characters "ABC…", attributes "abc…", so that every cell shows
// whether it was written.
std::string lettered(size_t count) {
    std::string chars, attrs;
    for (size_t i = 0; i < count; ++i) {
        chars += static_cast<char>('A' + i);
        attrs += static_cast<char>('a' + i);
    }
    return cells(chars, attrs);
}

// ---- BS ----------------------------------------------------------------------------------

struct BoxStrings {
    // The image and the row template are passed by reference, so what BS writes is seen here after
    // the call; the edge run and the corner string go by value and are inputs.
    Value image, edge, row_template, corners;
};

void bs(int64_t top, int64_t bottom, int64_t left, int64_t right, BoxStrings &s) {
    morv::call("BS", {number(top), number(bottom), number(left), number(right), morv::ref(s.image),
                      s.edge, morv::ref(s.row_template), s.corners});
}

// The position decides the use, not the shape: 0 is top-left, 2 top-right, 3 the vertical line, 4
// bottom-right and 5 bottom-left. Position 1 is skipped, since the edge run supplies the
// horizontal edges.
const std::string single_corners = cp437("┌─┐│┘└");

// The fields chars and template_chars are written with UTF-8 glyphs and converted by
// run_box_cases, while corners must already be in code page 437. A field with a NUL in it needs
// the s suffix on its literal, or the string would end there.
struct BoxCase {
    int top, bottom, left, right;
    std::string edge, row_template, corners;
    std::string chars, attrs;  // the image afterwards, row after row
    std::string template_chars;
    const char *why;
};

void run_box_cases(const std::vector<BoxCase> &cases) {
    for (const BoxCase &c : cases) {
        SCOPED_TRACE(c.why);
        const std::string expected = cells(c.chars, c.attrs);
        // The starting image is as long as the expected one, whatever the block's size. For the
        // case of 65536 rows that is 24 bytes, and the block runs far past it.
        BoxStrings s{text(lettered(expected.size() / 2)), text(c.edge), text(c.row_template),
                     text(c.corners)};
        bs(c.top, c.bottom, c.left, c.right, s);
        EXPECT_EQ(s.image.text(), expected);
        EXPECT_EQ(characters(s.row_template.text()), cp437(c.template_chars));
        EXPECT_EQ(attributes(s.row_template.text()), attributes(c.row_template));
    }
}

TEST(Bs, ComposesTheBlock) {
    // Interleaved, the template is L R 1 S 2 T 3 U. BS keeps its left character, blanks the inner
    // ones, puts the vertical line in the last cell, and uses the completed row, attributes
    // included, for the middle rows.
    const std::string edge = cells("xy", "PQ"), tmpl = cells("L123", "RSTU");
    const std::string tmpl5 = cells("L1234", "RSTUV");
    // Both ends count, so 0 to 2 and 0 to 3 is three rows of four cells, and -7 to -5 with -3 to 0
    // is the same block. With two columns right - left is 1, which puts the vertical line at byte
    // 2 * 1 of the template.
    run_box_cases({
        {0, 2, 0, 3, edge, tmpl, single_corners,
         "┌xy┐" "L  │" "└xy┘", "aPQd" "RSTU" "iPQl", "L  │",
         "three rows: corners keep their attributes, edges from the run, middle from the template"},
        {-7, -5, -3, 0, edge, tmpl, single_corners,
         "┌xy┐" "L  │" "└xy┘", "aPQd" "RSTU" "iPQl", "L  │",
         "negative coordinates: only their differences count"},
        {4, 4, 0, 3, edge, tmpl, single_corners,
         "└xy┘", "aPQd", "L  │",
         "one row: the bottom row overwrites the top row"},
        {0, 1, 0, 3, edge, tmpl, single_corners,
         "┌xy┐" "└xy┘", "aPQd" "ePQh", "L  │",
         "two rows: no middle row, the template is still completed"},
        {0, 3, 0, 3, edge, tmpl, single_corners,
         "┌xy┐" "L  │" "L  │" "└xy┘", "aPQd" "RSTU" "RSTU" "mPQp", "L  │",
         "four rows: every middle row from the template"},
        {0, 2, 0, 1, edge, cells("L1", "RS"), single_corners,
         "┌┐" "L│" "└┘", "ab" "RS" "ef", "L│",
         "two columns: the edge run gives nothing, the vertical line goes to offset 2"},
        {0, 2, 0, 4, cells("x", "P"), tmpl5, single_corners,
         "┌x\0\0┐" "L   │" "└x\0\0┘"s, "aP\0\0e" "RSTUV" "kP\0\0o"s, "L   │",
         "an edge run shorter than the edge: the rest of the edge is NUL bytes"},
        {0, 2, 0, 4, "xP\0Qzw"s, tmpl5, single_corners,
         "┌x\0\0┐" "L   │" "└x\0\0┘"s, "aP\0\0e" "RSTUV" "kP\0\0o"s, "L   │",
         "a NUL inside the edge run ends it"},
        {0, 1, 0, 4, ""s, tmpl5, single_corners,
         "┌\0\0\0┐" "└\0\0\0┘"s, "a\0\0\0e" "f\0\0\0j"s, "L   │",
         "an empty edge run"},
        {0, 2, 0, 3, edge, "LR1\0" "2T3U"s, single_corners,
         "┌xy┐" "L \0\0" "└xy┘"s, "aPQd" "R\0\0\0" "iPQl"s, "L  │",
         "a NUL in a template attribute: the rest of every middle row is NUL bytes"},
        {0, 3, 0, 3, edge, "\0R1S2T3U"s, single_corners,
         "┌xy┐" "\0\0\0\0" "\0\0\0\0" "└xy┘"s, "aPQd" "\0\0\0\0" "\0\0\0\0" "mPQp"s, "\0  │"s,
         "a NUL as the template's left side: every middle row is NUL bytes"},
        {0, 2, 0, 3, edge, tmpl, cp437("╔#╗║╝╚"),
         "╔xy╗" "L  ║" "╚xy╝", "aPQd" "RSTU" "iPQl", "L  ║",
         "double corners; the horizontal line is never read, the sixth is bottom-left"},
    });
}

TEST(Bs, OutsideTheLimitsWritesOnlyInsideItsStrings) {
    const std::string edge = cells("xy", "PQ"), tmpl = cells("L123", "RSTU");
    // The last case spans 32767 + 32768 = 65535, which 16 bits would read as -1, a refused block.
    // Computed wide, the bottom edge lies 65535 rows down, outside the image, so the third row
    // shown is a middle row and not an edge.
    run_box_cases({
        {0, 2, 0, 3, edge, "L1"s, single_corners,
         "┌xy┐" "L\0\0\0" "└xy┘"s, "aPQd" "1\0\0\0" "iPQl"s, "L",
         "a template shorter than a row: completed inside itself, read up to its end"},
        {0, 2, 0, 3, edge, tmpl, cp437("┌"),
         "┌xy\0" "L  \0" "\0xy\0"s, "aPQd" "RST\0" "iPQl"s, "L  \0"s,
         "a short corner string: the corners it lacks are NUL"},
        {-32768, 32767, 0, 3, edge, tmpl, single_corners,
         "┌xy┐" "L  │" "L  │", "aPQd" "RSTU" "RSTU", "L  │",
         "65536 rows in 64-bit arithmetic: the rows past the image's end are not written"},
    });
}

TEST(Bs, ImageShorterThanTheBlockGetsOnlyItsOwnBytes) {
    BoxStrings full{text(lettered(12)), text(cells("xy", "PQ")), text(cells("L123", "RSTU")),
                    text(single_corners)};
    bs(0, 2, 0, 3, full);
    // The cuts fall at different places: 7 ends between the character and the attribute of the
    // top-right corner, 13 ends inside the middle row, and 23 lacks just the last attribute.
    for (size_t length : {0u, 1u, 7u, 13u, 23u}) {
        SCOPED_TRACE(length);
        BoxStrings s{text(lettered(12).substr(0, length)), text(cells("xy", "PQ")),
                     text(cells("L123", "RSTU")), text(single_corners)};
        bs(0, 2, 0, 3, s);
        EXPECT_EQ(s.image.text(), full.image.text().substr(0, length));
        // Comparing the texts cannot show a write one byte too far, so the terminating NUL is
        // looked at separately.
        EXPECT_TRUE(end_intact(s.image));
    }
}

TEST(Bs, MissingStringsOrNoBlockWriteNothing) {
    const Value image = text(lettered(12)), tmpl = text(cells("L123", "RSTU"));
    const Value edge = text(cells("xy", "PQ")), corners = text(single_corners);
    struct Case {
        int top, bottom, left, right;
        BoxStrings strings;
        const char *why;
    } cases[] = {
        {0, 2, 0, 3, {Value(), edge, tmpl, corners}, "image NIL"},
        {0, 2, 0, 3, {number(7), edge, tmpl, corners}, "image numeric"},
        {0, 2, 0, 3, {image, Value(), tmpl, corners}, "edge run NIL"},
        {0, 2, 0, 3, {image, edge, Value::logical(true), corners}, "template logical"},
        {0, 2, 0, 3, {image, edge, tmpl, number(1)}, "corner string numeric"},
        {2, 1, 0, 3, {image, edge, tmpl, corners}, "bottom above top"},
        {0, 2, 3, 3, {image, edge, tmpl, corners}, "one column"},
        {0, 2, 3, 0, {image, edge, tmpl, corners}, "right left of left"},
        {5, 0, 5, 0, {image, edge, tmpl, corners}, "both spans negative"},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.why);
        const BoxStrings before = c.strings;
        bs(c.top, c.bottom, c.left, c.right, c.strings);
        EXPECT_EQ(c.strings.image, before.image);
        // The template counts too: a one-row block completes it though no middle row is drawn, but
        // a refused call must leave even that undone.
        EXPECT_EQ(c.strings.row_template, before.row_template);
    }
}

// ---- BL ----------------------------------------------------------------------------------

// Images of 4 rows of 5 cells (P = 10). The source's top-left attribute '#' colours the frame.
constexpr int bl_row_bytes = 10;
// Base and source use opposite letter cases, so a copied byte tells its origin: G with g is cell 6
// of the base, g with G the same cell of the source. A cell starts at byte 10 * row + 2 * column.
const std::string bl_base =
    cells("ABCDE" "FGHIJ" "KLMNO" "PQRST", "abcde" "fghij" "klmno" "pqrst");
const std::string bl_source =
    cells("abcde" "fghij" "klmno" "pqrst", "#BCDE" "FGHIJ" "KLMNO" "PQRST");

void bl(Value &result, int64_t row_bytes, const Value &source, int64_t top, int64_t left,
        int64_t bottom, int64_t right, const Value &base) {
    morv::call("BL", {morv::ref(result), number(row_bytes), source, number(top), number(left),
                      number(bottom), number(right), base});
}

struct FrameCase {
    int top, left, bottom, right;
    std::string base;
    size_t result_length;      // the result starts as this many dots
    std::string chars, attrs;  // the result afterwards
    const char *why;
};

void run_frame_cases(const std::vector<FrameCase> &cases) {
    for (const FrameCase &c : cases) {
        SCOPED_TRACE(c.why);
        // Dots occur in neither the base nor the source, so a dot left in the result marks a byte
        // that BL did not write.
        Value result = text(std::string(c.result_length, '.'));
        bl(result, bl_row_bytes, text(bl_source), c.top, c.left, c.bottom, c.right, text(c.base));
        EXPECT_EQ(result.text(), cells(c.chars, c.attrs));
        EXPECT_TRUE(end_intact(result));
    }
}

TEST(Bl, FramesACopyOfTheBase) {
    std::string base_with_nul = bl_base;
    // Byte 12 is the character of row 1, column 1, the base's G. Bytes 0 to 12 are copied and byte
    // 13 keeps its dot; the frame on rows 2 and 3 is still drawn in full.
    base_with_nul[12] = '\0';
    // Offsets are plain sums that may leave their row. With left at -1, row 0 starts at byte -2
    // and its corner is dropped, but row 1 starts at 10 - 2 = 8, so its bottom-left corner shows
    // in the last cell of row 0. The colour is the source's first attribute wherever the frame
    // starts: at row 1, column 1 it is # and not G.
    run_frame_cases({
        {0, 0, 3, 4, bl_base, 40,
         "╔═══╗" "║ghi║" "║lmn║" "╚═══╝", "#####" "#GHI#" "#LMN#" "#####",
         "the whole image: the interior from the source, the colour from its top-left cell"},
        {1, 1, 2, 3, bl_base, 40,
         "ABCDE" "F╔═╗J" "K╚═╝O" "PQRST", "abcde" "f###j" "k###o" "pqrst",
         "bottom = top + 1: edges on adjacent rows, the rest of the base kept"},
        {1, 0, 0, 4, bl_base, 40,
         "ABCDE" "╔═══╗" "╚═══╝" "PQRST", "abcde" "#####" "#####" "pqrst",
         "bottom above top: the bottom edge goes on the row under the top edge"},
        {2, 0, 2, 4, bl_base, 40,
         "ABCDE" "FGHIJ" "╔═══╗" "╚═══╝", "abcde" "fghij" "#####" "#####",
         "bottom = top: likewise"},
        {0, 3, 3, 4, bl_base, 40,
         "ABC╔╗" "FGH║║" "KLM║║" "PQR╚╝", "abc##" "fgh##" "klm##" "pqr##",
         "right = left + 1: corners only and nothing copied between the sides"},
        {2, 0, 3, 4, base_with_nul, 40,
         "ABCDE" "F\0..." "╔═══╗" "╚═══╝"s, "abcde" "f...." "#####" "#####",
         "a NUL in the base: copied up to and including it, the result keeps the rest"},
        {2, 0, 3, 4, bl_base, 44,
         "ABCDE" "FGHIJ" "╔═══╗" "╚═══╝" "\0."s, "abcde" "fghij" "#####" "#####" "..",
         "a result longer than the base gets the base's NUL behind it"},
        {-1, 0, 1, 4, bl_base, 40,
         "║bcd║" "╚═══╝" "KLMNO" "PQRST", "#BCD#" "#####" "klmno" "pqrst",
         "top edge above the image: only the rows inside are written"},
        {0, -1, 1, 1, bl_base, 40,
         "═╗CD╚" "═╝HIJ" "KLMNO" "PQRST", "##cd#" "##hij" "klmno" "pqrst",
         "left of the image: the cells before its first byte are dropped, the offsets unchanged"},
    });
}

TEST(Bl, ResultShorterThanTheFrameGetsOnlyItsOwnBytes) {
    Value full = text(std::string(40, '.'));
    bl(full, bl_row_bytes, text(bl_source), 0, 0, 3, 4, text(bl_base));
    for (size_t length : {0u, 1u, 9u, 15u, 39u}) {
        SCOPED_TRACE(length);
        Value result = text(std::string(length, '.'));
        bl(result, bl_row_bytes, text(bl_source), 0, 0, 3, 4, text(bl_base));
        EXPECT_EQ(result.text(), full.text().substr(0, length));
        EXPECT_TRUE(end_intact(result));
    }
}

TEST(Bl, SourceShorterThanTheFrameGivesNulInterior) {
    Value result = text(std::string(40, '.'));
    // The source has just its first cell. Byte 1 still gives the colour #, but the interior starts
    // at byte 12, past the source's end, and comes out as NUL characters and attributes.
    bl(result, bl_row_bytes, text("x#"), 0, 0, 3, 4, text(bl_base));
    EXPECT_EQ(result.text(), cells("╔═══╗" "║\0\0\0║" "║\0\0\0║" "╚═══╝"s,
                                   "#####" "#\0\0\0#" "#\0\0\0#" "#####"s));
}

TEST(Bl, MissingStringsOrNarrowFramesWriteNothing) {
    const Value source = text(bl_source), base = text(bl_base);
    // The rows are fixed at 0 and 3, and left and right vary. Unlike BS, BL does not refuse a
    // bottom at or above the top, as the frame cases show; what it refuses is a right side that is
    // not beyond the left.
    struct Case {
        Value result, source, base;
        int left, right;
        const char *why;
    } cases[] = {
        {Value(), source, base, 0, 4, "result NIL"},
        {number(3), source, base, 0, 4, "result numeric"},
        {text(std::string(40, '.')), Value(), base, 0, 4, "source NIL"},
        {text(std::string(40, '.')), source, Value::logical(false), 0, 4, "base logical"},
        {text(std::string(40, '.')), source, base, 2, 2, "one column"},
        {text(std::string(40, '.')), source, base, 3, 1, "right left of left"},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.why);
        const Value before = c.result;
        bl(c.result, bl_row_bytes, c.source, 0, c.left, 3, c.right, c.base);
        EXPECT_EQ(c.result, before);
    }
}

// ---- ZSCRFRAME ---------------------------------------------------------------------------

TEST(Zscrframe, FramesTheOutermostCells) {
    // ZSCRFRAME is passed no colour; the > in attrs is the attribute it writes by itself. Where
    // edges fall together the cases fix who wins, bottom over top and right over left, so a single
    // cell ends as the bottom-right corner.
    struct Case {
        int rows, columns;
        std::string chars, attrs;
        const char *why;
    } cases[] = {
        {3, 4, "╔══╗" "║FG║" "╚══╝", ">>>>" ">fg>" ">>>>", "three rows: the inside untouched"},
        {4, 5, "╔═══╗" "║GHI║" "║LMN║" "╚═══╝", ">>>>>" ">ghi>" ">lmn>" ">>>>>", "four rows"},
        {2, 4, "╔══╗" "╚══╝", ">>>>" ">>>>", "two rows: no side rows"},
        {1, 4, "╚══╝", ">>>>", "one row: the bottom row overwrites the top"},
        {3, 1, "╗" "║" "╝", ">>>", "one column: the right-hand corners win"},
        {3, 2, "╔╗" "║║" "╚╝", ">>" ">>" ">>", "two columns"},
        {1, 1, "╝", ">", "one cell"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        Value image = text(lettered(static_cast<size_t>(c.rows * c.columns)));
        morv::call("ZSCRFRAME", {number(c.rows), number(c.columns), morv::ref(image)});
        EXPECT_EQ(image.text(), cells(c.chars, c.attrs));
    }
}

TEST(Zscrframe, WritesOnlyInsideTheImage) {
    Value full = text(lettered(12));
    morv::call("ZSCRFRAME", {number(3), number(4), morv::ref(full)});
    for (size_t length : {0u, 1u, 9u, 17u, 23u}) {
        SCOPED_TRACE(length);
        Value image = text(lettered(12).substr(0, length));
        morv::call("ZSCRFRAME", {number(3), number(4), morv::ref(image)});
        EXPECT_EQ(image.text(), full.text().substr(0, length));
        EXPECT_TRUE(end_intact(image));
    }

    Value longer = text(lettered(14));
    morv::call("ZSCRFRAME", {number(3), number(4), morv::ref(longer)});
    // The frame takes 3 * 4 * 2 = 24 of the 28 bytes; the last two cells, M with m and N with n,
    // must survive.
    EXPECT_EQ(longer.text(), std::string(full.text()) + lettered(14).substr(24))
        << "the bytes past the frame's rows are untouched";

    // The pair of negative sizes matters because -3 * -4 is 12, exactly the number of cells in the
    // image: a check of the product alone would let it through.
    struct Case {
        int rows, columns;
        const char *why;
    } nothing[] = {{0, 4, "no rows"}, {3, 0, "no columns"}, {-3, 4, "negative rows"},
                   {-3, -4, "negative rows and columns"}};
    for (const Case &c : nothing) {
        SCOPED_TRACE(c.why);
        Value image = text(lettered(12));
        morv::call("ZSCRFRAME", {number(c.rows), number(c.columns), morv::ref(image)});
        EXPECT_EQ(image.text(), lettered(12));
    }
    Value not_text = number(5);
    morv::call("ZSCRFRAME", {number(3), number(4), morv::ref(not_text)});
    EXPECT_EQ(not_text, number(5));
}

}  // namespace
// clang-format on
