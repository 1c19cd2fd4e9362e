// The picture against pixels that do not depend on the font: lines that meet across cells,
// backgrounds, blocks and shades, whole cells.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <morv/runtime.h>
#include <morv/view.h>

#include "screen/box_strokes.h"

namespace {

using morv::view::Bit7;
using morv::view::cell_height;
using morv::view::cell_width;
using morv::view::Picture;
using morv::view::Rgb;
using morv::view::vga_palette;

constexpr uint8_t white_on_blue = 0x1F;
const Rgb white = vga_palette[15], blue = vga_palette[1];

// An image of `chars` (UTF-8, as they look), every cell white on blue.
std::string image_of(const std::string &chars) {
    std::string image;
    for (char c : morv::view::utf8_to_cp437(chars)) {
        image += c;
        image += static_cast<char>(white_on_blue);
    }
    return image;
}

// Which pixels along one edge of cell (row, column) are lit: its left or right column of
// pixels, top to bottom, or its top or bottom row, left to right.
enum class Edge { top, right, bottom, left };

std::vector<bool> edge(const Picture &p, int row, int column, Edge e) {
    std::vector<bool> lit;
    const int x0 = column * cell_width, y0 = row * cell_height;
    if (e == Edge::left || e == Edge::right)
        for (int y = 0; y < cell_height; ++y)
            lit.push_back(p.at(x0 + (e == Edge::left ? 0 : cell_width - 1), y0 + y) == white);
    else
        for (int x = 0; x < cell_width; ++x)
            lit.push_back(p.at(x0 + x, y0 + (e == Edge::top ? 0 : cell_height - 1)) == white);
    return lit;
}

// The runs of lit pixels along an edge.
int runs(const std::vector<bool> &lit) {
    int n = 0;
    for (size_t i = 0; i < lit.size(); ++i) n += lit[i] && (i == 0 || !lit[i - 1]);
    return n;
}

TEST(Picture, EveryBoxCharacterMeetsItsNeighboursPixelForPixel) {
    // The edges of ─ ═ │ ║ are the patterns of a single and a double stroke; every side of every
    // box-drawing character shows one of them, or nothing, by its stroke on that side. Two
    // characters side by side whose strokes agree so meet without gap or step.
    const Picture lines = morv::view::draw(image_of("─═│║"), {.width = 4});
    const std::vector<bool> none(cell_height, false), none_across(cell_width, false);
    const std::vector<bool> across[3] = {none, edge(lines, 0, 0, Edge::left),
                                         edge(lines, 0, 1, Edge::left)};
    const std::vector<bool> down[3] = {none_across, edge(lines, 0, 2, Edge::top),
                                       edge(lines, 0, 3, Edge::top)};
    ASSERT_EQ(runs(across[1]), 1);
    ASSERT_EQ(runs(across[2]), 2);
    ASSERT_EQ(runs(down[1]), 1);
    ASSERT_EQ(runs(down[2]), 2);

    std::string all;
    for (unsigned code = morv::screen::first_box_code; code <= morv::screen::last_box_code; ++code)
        all += static_cast<char>(code), all += static_cast<char>(white_on_blue);
    const Picture p = morv::view::draw(all, {.width = 40});
    for (int i = 0; i < 40; ++i) {
        const unsigned code = morv::screen::first_box_code + static_cast<unsigned>(i);
        const morv::screen::Strokes s = morv::screen::strokes_of(code);
        SCOPED_TRACE("code " + std::to_string(code));
        EXPECT_EQ(edge(p, 0, i, Edge::left), across[s.left]);
        EXPECT_EQ(edge(p, 0, i, Edge::right), across[s.right]);
        EXPECT_EQ(edge(p, 0, i, Edge::top), down[s.up]);
        EXPECT_EQ(edge(p, 0, i, Edge::bottom), down[s.down]);
    }
}

TEST(Picture, DoubleLinesAcrossAndDownRunUnbrokenThroughEveryCell) {
    // Five rows of nine cells: a double line across row 2, one down column 4, crossing at ╬.
    std::string chars;
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 9; ++column)
            chars += row == 2 && column == 4 ? "╬" : row == 2 ? "═" : column == 4 ? "║" : " ";
    const Picture p = morv::view::draw(image_of(chars), {.width = 9});
    const std::vector<bool> across = edge(p, 2, 0, Edge::left), down = edge(p, 0, 4, Edge::top);
    ASSERT_EQ(runs(across), 2);
    ASSERT_EQ(runs(down), 2);
    // Every lit row of the line is lit from the picture's left edge to its right, but for the
    // gap between the two lines down (and the other way round); nothing else is lit.
    const int cross_x = 4 * cell_width, cross_y = 2 * cell_height;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const bool in_across = y >= cross_y && y < cross_y + cell_height &&
                                   across[static_cast<size_t>(y - cross_y)];
            const bool in_down =
                x >= cross_x && x < cross_x + cell_width && down[static_cast<size_t>(x - cross_x)];
            const bool in_crossing = x >= cross_x && x < cross_x + cell_width && y >= cross_y &&
                                     y < cross_y + cell_height;
            if (!in_crossing) {
                ASSERT_EQ(p.at(x, y) == white, in_across || in_down) << "pixel " << x << "," << y;
            }
        }
    // In the crossing the four corners of ╬ join the lines: each arm's two lines reach the
    // cell's edge where its neighbours' lines do.
    EXPECT_EQ(edge(p, 2, 4, Edge::left), across);
    EXPECT_EQ(edge(p, 2, 4, Edge::right), across);
    EXPECT_EQ(edge(p, 2, 4, Edge::top), down);
    EXPECT_EQ(edge(p, 2, 4, Edge::bottom), down);
}

// The colours of every pixel of cell `column` of row 0, by how often each occurs.
bool cell_is(const Picture &p, int column, Rgb colour) {
    for (int y = 0; y < cell_height; ++y)
        for (int x = 0; x < cell_width; ++x)
            if (!(p.at(column * cell_width + x, y) == colour)) return false;
    return true;
}

TEST(Picture, ACellsBackgroundIsItsAttributesColour) {
    std::string image;
    for (int attribute = 0; attribute < 256; ++attribute)
        image += ' ', image += static_cast<char>(attribute);
    const Picture blinking = morv::view::draw(image, {.width = 256});
    const Picture bright = morv::view::draw(image, {.width = 256, .bit7 = Bit7::bright_background});
    for (int attribute = 0; attribute < 256; ++attribute) {
        SCOPED_TRACE("attribute " + std::to_string(attribute));
        EXPECT_TRUE(
            cell_is(blinking, attribute, vga_palette[static_cast<size_t>((attribute >> 4) & 7)]));
        EXPECT_TRUE(cell_is(bright, attribute, vga_palette[static_cast<size_t>(attribute >> 4)]));
    }
}

TEST(Picture, TextIsDrawnInTheForegroundOverTheBackground) {
    using namespace std::string_literals;
    const Picture p = morv::view::draw(
        "W\x1E"
        "\x00\x1E"
        "\xFF\x1E"s,
        {.width = 3});
    EXPECT_EQ(p.at(0, 0), blue) << "the corner of W's cell";
    int lit = 0;
    for (int y = 0; y < cell_height; ++y)
        for (int x = 0; x < cell_width; ++x) {
            const Rgb c = p.at(x, y);
            lit += c == vga_palette[14];
            // Anti-aliased: each pixel lies between blue and yellow.
            EXPECT_LE(c.blue, blue.blue);
            EXPECT_GE(c.red, blue.red);
        }
    EXPECT_GT(lit, 10) << "W is drawn in yellow";
    EXPECT_TRUE(cell_is(p, 1, blue)) << "code 0 is blank";
    EXPECT_TRUE(cell_is(p, 2, blue)) << "code 255 is blank";
}

TEST(Picture, BlocksFillTheirPartOfTheCellAndShadesTheirShare) {
    const Picture p = morv::view::draw(image_of("█▀▄▌▐░▒▓■"), {.width = 9});
    struct Case {
        int column;
        int x0, y0, x1, y1;  // the lit part
        const char *why;
    };
    const Case blocks[] = {
        {0, 0, 0, cell_width, cell_height, "█ fills its cell"},
        {1, 0, 0, cell_width, cell_height / 2, "▀ the upper half"},
        {2, 0, cell_height / 2, cell_width, cell_height, "▄ the lower half"},
        {3, 0, 0, cell_width / 2, cell_height, "▌ the left half"},
        {4, cell_width / 2, 0, cell_width, cell_height, "▐ the right half"},
        {8, cell_width / 6, cell_height / 3, cell_width * 5 / 6, cell_height * 2 / 3,
         "■, the colour chart's swatch, a square in the middle"},
    };
    for (const Case &c : blocks) {
        SCOPED_TRACE(c.why);
        for (int y = 0; y < cell_height; ++y)
            for (int x = 0; x < cell_width; ++x) {
                const bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
                ASSERT_EQ(p.at(c.column * cell_width + x, y), inside ? white : blue)
                    << x << "," << y;
            }
    }
    for (int quarters = 1; quarters <= 3; ++quarters) {
        SCOPED_TRACE("shade of " + std::to_string(quarters) + " quarters");
        int lit = 0;
        for (int y = 0; y < cell_height; ++y)
            for (int x = 0; x < cell_width; ++x) {
                const Rgb c = p.at((4 + quarters) * cell_width + x, y);
                ASSERT_TRUE(c == white || c == blue);
                lit += c == white;
            }
        EXPECT_EQ(lit, quarters * cell_width * cell_height / 4);
    }
}

TEST(Picture, IsWholeCellsAndRefusesWhatIsNot) {
    const Picture p = morv::view::draw(std::string(2 * 3 * 5, ' '), {.width = 5});
    EXPECT_EQ(p.width, 5 * cell_width);
    EXPECT_EQ(p.height, 3 * cell_height);
    EXPECT_EQ(p.rgb.size(), 3u * static_cast<size_t>(p.width) * static_cast<size_t>(p.height));
    EXPECT_THROW(morv::view::draw("A\x07"
                                  "B",
                                  {.width = 1}),
                 std::invalid_argument);
    EXPECT_THROW(morv::view::draw("A\x07"
                                  "B\x07",
                                  {.width = 3}),
                 std::invalid_argument);
    EXPECT_THROW(morv::view::draw("", {}), std::invalid_argument);
    const int too_wide = morv::view::max_picture_side / cell_width + 1;
    EXPECT_THROW(
        morv::view::draw(std::string(2 * static_cast<size_t>(too_wide), ' '), {.width = too_wide}),
        std::invalid_argument);
}

TEST(Picture, TheStrokesAreTheJunctionRoutinesOwn) {
    // QURGG gives the character of each arm code: the picture's table of strokes agrees.
    for (unsigned code = morv::screen::first_box_code; code <= morv::screen::last_box_code;
         ++code) {
        const morv::screen::Strokes s = morv::screen::strokes_of(code);
        const int arm_code = 1000 * s.up + 100 * s.right + 10 * s.down + s.left;
        SCOPED_TRACE("arm code " + std::to_string(arm_code));
        EXPECT_EQ(morv::call("QURGG", {morv::Value::numeric(arm_code)}).number(),
                  static_cast<int>(code) - 256);
    }
}

}  // namespace
