// The showcase screen, composed call by call through the embedded runtime, as an xBase program
// would compose it. The routines write every cell; the program only makes the blank images they
// start from (Space(), Replicate()) and moves blocks between images with save and restore,
// which do to an image in a variable what SaveScreen() and RestScreen() do to the screen.
//
// examples/showcase.prg makes the same image with the same calls: change both together.
#include "cli/showcase.h"

#include <array>
#include <cstdio>
#include <cstring>

#include <morv/runtime.h>
#include <morv/view.h>

namespace morv::cli {
namespace {

using morv::call;
using morv::ref;
using morv::Value;

// Texts are written as they look and stored in code page 437, as the screen holds them.
Value text(std::string_view utf8) { return Value::character(morv::view::utf8_to_cp437(utf8)); }
Value bytes(const std::string &cp437) { return Value::character(cp437); }
Value number(int n) { return Value::numeric(n); }
int integer(const Value &v) { return static_cast<int>(v.number()); }

// Chr( code ): the low 8 bits, as QURGG's negative results need.
std::string chr(int code) { return std::string(1, static_cast<char>(code & 0xFF)); }

// Replicate( cells, count ).
std::string replicate(const std::string &cells, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += cells;
    return out;
}

constexpr size_t row_bytes = 2 * showcase_width;

// Where the colour chart lies: 8 rows of 16 swatches of 3 cells, each a foreground on a
// background.
constexpr int chart_top = 3, chart_left = 2, chart_rows = 8, chart_swatches = 16;
constexpr int chart_bottom = chart_top + chart_rows - 1;
constexpr int chart_right = chart_left + 3 * chart_swatches - 1;

// The boxes of the four line styles, side by side on rows 18 to 22, ten cells wide: BS's six
// characters (the corners and edges clockwise from the top left, the top edge second and the
// sides fourth), and the label written inside.
struct LineStyle {
    int left;
    std::string_view corners;
    std::string_view label;
    int label_column;
};
constexpr std::array<LineStyle, 4> line_styles = {{
    {3, "┌─┐│┘└", "single", 5},
    {14, "╔═╗║╝╚", "double", 16},
    {25, "╒═╕│╛╘", "═ + │", 28},
    {36, "╓─╖║╜╙", "─ + ║", 39},
}};

// SaveScreen( top, left, bottom, right ) on a full-screen image held in a variable.
Value save(const Value &screen, int top, int left, int bottom, int right) {
    std::string block;
    for (int row = top; row <= bottom; ++row)
        block += screen.text().substr(
            static_cast<size_t>(row) * row_bytes + 2 * static_cast<size_t>(left),
            2 * static_cast<size_t>(right - left + 1));
    return Value::character(block);
}

// RestScreen( top, left, bottom, right, block ) on a full-screen image held in a variable.
void restore(Value &screen, int top, int left, int bottom, int right, const Value &block) {
    const size_t width = 2 * static_cast<size_t>(right - left + 1);
    for (int row = top; row <= bottom; ++row)
        std::memcpy(
            screen.storage() + static_cast<size_t>(row) * row_bytes + 2 * static_cast<size_t>(left),
            block.text().data() + static_cast<size_t>(row - top) * width, width);
}

}  // namespace

std::string showcase_image() {
    // The colours: a colour screen, and the colour code decoded into every colour string and
    // attribute. Every colour below is one of these attributes.
    call("ZISCOLOR", {Value::logical(true)});
    call("ZCOLSTRING", {text("107?34Y")});
    const int standard = integer(call("ZADEFAULT"));  // N/W: black on grey
    const int reverse = integer(call("ZAREVERSE"));   // W+/BG
    const int border = integer(call("ZAWBORDER"));    // B/W
    const int trim = integer(call("ZASCRTRIM"));      // B/BG
    const int desktop = integer(call("ZASCRBACK"));   // BG/B
    const int qurtext = integer(call("ZAQURTEXT"));   // R/W

    // The desktop: a shade in every cell, every attribute the desktop's.
    Value screen = bytes(replicate(chr(0xB0) + chr(0), 2000));
    call("BT", {ref(screen), number(desktop), number(4000)});

    // The menu bar, row 0: text characters in the standard colour, graphics in the other.
    call("CA",
         {text(" ≡  File  Edit  Screen  Box  Line  Colour  Graphics  Generate   │  morv designer"),
          ref(screen), number(standard), number(qurtext)});

    // The windows: double frames over the desktop in the window-border colour (the first
    // attribute of the layer), their insides from the layer, blank in the standard colour.
    Value layer = bytes(replicate(" " + chr(0), 2000));
    call("BT", {ref(layer), number(standard), number(4000)});
    call("BT", {ref(layer), number(border), number(1)});
    call("BL",
         {ref(screen), number(160), layer, number(2), number(1), number(11), number(50), screen});
    call("BL",
         {ref(screen), number(160), layer, number(2), number(52), number(11), number(78), screen});
    call("BL",
         {ref(screen), number(160), layer, number(13), number(1), number(15), number(77), screen});
    call("BL",
         {ref(screen), number(160), layer, number(17), number(1), number(23), number(47), screen});
    call("ZSCRSAY",
         {number(border), number(2), number(3), text(" ZCCOMBOS: the colour chart "), ref(screen)});
    call("ZSCRSAY",
         {number(border), number(2), number(54), text(" ZCOLSTRING 107?34Y "), ref(screen)});
    call("ZSCRSAY", {number(border), number(13), number(3),
                     text(" SETGLIST: the graphics strip around ═ "), ref(screen)});
    call("ZSCRSAY",
         {number(border), number(17), number(3), text(" BS: the four line styles "), ref(screen)});

    // The colour code's sets, each in its own colours.
    call("ZSCRSAY", {number(standard), number(3), number(53),
                     bytes("Standard " + std::string(call("ZCDEFAULT").text())), ref(screen)});
    call("ZSCRSAY", {number(reverse), number(4), number(53),
                     bytes("Reverse  " + std::string(call("ZCREVERSE").text())), ref(screen)});
    call("ZSCRSAY", {number(reverse), number(5), number(53),
                     bytes("Flashing " + std::string(call("ZCFLASHING").text())), ref(screen)});
    call("ZSCRSAY", {number(border), number(6), number(53),
                     bytes("Window   " + std::string(call("ZCWINDOWSB").text())), ref(screen)});
    call("ZSCRSAY", {number(trim), number(7), number(53),
                     bytes("Trim     " + std::string(call("ZCSCRTRIM").text())), ref(screen)});
    call("ZSCRSAY", {number(qurtext), number(8), number(53),
                     bytes("QurText  " + std::string(call("ZCQURTEXT").text())), ref(screen)});
    call("ZSCRSAY", {number(desktop), number(9), number(53),
                     bytes("Desktop  attribute " + std::to_string(desktop) + "   "), ref(screen)});

    // The colour chart: every foreground on every background 0 to 7.
    Value chart = bytes(replicate(" " + chr(standard), 3 * chart_swatches * chart_rows));
    call("ZCCOMBOS", {ref(chart)});
    restore(screen, chart_top, chart_left, chart_bottom, chart_right, chart);

    // The graphics strip: the codes around ═ (205), the current one highlighted.
    Value strip = bytes(replicate(" " + chr(standard), 75));
    call("SETGLIST", {ref(strip), number(205), number(reverse)});
    restore(screen, 14, 2, 14, 76, strip);

    // Boxes in the four line styles: each composed in a block of its own, then restored, and
    // labelled.
    for (const LineStyle &style : line_styles) {
        const std::string corners = morv::view::utf8_to_cp437(style.corners);
        const std::string across = corners.substr(1, 1), down = corners.substr(3, 1);
        const int right = style.left + 9;
        Value box = bytes(replicate(" " + chr(border), 50));
        Value box_row = bytes(replicate(down + chr(border), 10));
        call("BS", {number(18), number(22), number(style.left), number(right), ref(box),
                    bytes(replicate(across + chr(border), 8)), ref(box_row), bytes(corners)});
        restore(screen, 18, style.left, 22, right, box);
        call("ZSCRSAY",
             {number(qurtext), number(20), number(style.label_column), text(style.label), ref(screen)});
    }

    // The junctions window: a block framed by ZSCRFRAME, in its fixed yellow on cyan.
    Value junctions = bytes(replicate(" " + chr(0), 210));
    call("BT", {ref(junctions), number(trim), number(420)});
    call("ZSCRFRAME", {number(7), number(30), ref(junctions)});
    restore(screen, 17, 49, 23, 78, junctions);
    call("ZSCRSAY", {number(62), number(17), number(51), text(" ZSCRFRAME "), ref(screen)});

    // A box, a double line that meets its side and a single one that meets its bottom edge.
    call("ZSCRSAY", {number(trim), number(18), number(53), text("┌──────┐"), ref(screen)});
    call("ZSCRSAY", {number(trim), number(19), number(50), text("═══│      │"), ref(screen)});
    call("ZSCRSAY", {number(trim), number(20), number(53), text("└──────┘"), ref(screen)});
    call("ZSCRSAY", {number(trim), number(21), number(56), text("│"), ref(screen)});
    call("ZSCRSAY", {number(trim), number(22), number(56), text("│"), ref(screen)});
    // Where each line meets the box: the arm code of the cell's neighbours, then its character.
    Value side = call("ZCALCGRAPH", {save(screen, 18, 52, 20, 54)});
    Value side_junction = call("QURGG", {number(std::stoi(std::string(side.text())))});
    call("ZSCRSAY",
         {number(trim), number(19), number(53), bytes(chr(integer(side_junction))), ref(screen)});
    Value bottom = call("ZCALCGRAPH", {save(screen, 19, 55, 21, 57)});
    Value bottom_junction = call("QURGG", {number(std::stoi(std::string(bottom.text())))});
    call("ZSCRSAY",
         {number(trim), number(20), number(56), bytes(chr(integer(bottom_junction))), ref(screen)});

    // A double box, and BU's single-line copy of it.
    Value framed = bytes(replicate(" " + chr(trim), 18));
    Value framed_row = bytes(replicate(chr(0xBA) + chr(trim), 6));
    call("BS", {number(18), number(20), number(62), number(67), ref(framed),
                bytes(replicate(chr(0xCD) + chr(trim), 4)), ref(framed_row), text("╔═╗║╝╚")});
    restore(screen, 18, 62, 20, 67, framed);
    call("BU", {ref(framed), number(36)});
    restore(screen, 18, 71, 20, 76, framed);
    call("ZSCRSAY", {number(trim), number(19), number(69), text("→"), ref(screen)});
    call("ZSCRSAY", {number(trim), number(21), number(68), text("BU"), ref(screen)});
    call("ZSCRSAY", {number(trim), number(22), number(58), text("ZCALCGRAPH, QURGG"), ref(screen)});

    // The status line.
    call("ZSCRSAY",
         {number(trim), number(24), number(0),
          text(" F1 Help  F2 Box  F3 Line  F4 Colour  F5 Graphics  F10 Menu          Esc Quit   "),
          ref(screen)});
    return std::string(screen.text());
}

std::string with_chart_numbers(std::string image) {
    for (int row = chart_top; row <= chart_bottom; ++row)
        for (int swatch = 0; swatch < chart_swatches; ++swatch) {
            const size_t cell = static_cast<size_t>(row) * row_bytes +
                                2 * static_cast<size_t>(chart_left + 3 * swatch);
            char number[4];  // " 1F": the background's digit, then the foreground's
            std::snprintf(number, sizeof number, " %02X", static_cast<uint8_t>(image[cell + 1]));
            for (size_t i = 0; i < 3; ++i) image[cell + 2 * i] = number[i];
        }
    return image;
}

// The legend below the screen, in lines that fit its 80 columns.
std::string showcase_legend(bool colour) {
    return "Every cell above was written by the library's routines, called by name:\n"
           "  colours       ZISCOLOR and ZCOLSTRING decode the colour code 107?34Y;\n"
           "                ZADEFAULT, ZAREVERSE, ZAWBORDER, ZASCRTRIM, ZASCRBACK and\n"
           "                ZAQURTEXT give every colour on the screen\n"
           "  desktop       BT fills every attribute; CA writes the menu bar, graphics in\n"
           "                their own colour\n"
           "  windows       BL draws each double frame, its inside from a layer; ZSCRSAY\n"
           "                writes the text\n"
           "  colour chart  ZCCOMBOS: each foreground on each background" +
           std::string(colour ? "; strip: SETGLIST\n"
                                "                around ═\n"
                              : ", shown without\n"
                                "                colour as each attribute in hex; strip: SETGLIST "
                                "around ═\n") +
           "  line styles   BS composes a box in each of the four styles\n"
           "  junctions     ZSCRFRAME frames the window; ZCALCGRAPH reads the cells round\n"
           "                each place where a line meets the box and QURGG picks the\n"
           "                character (╡, ┬); BU turns ╔═╗ into ┌─┐\n";
}

}  // namespace morv::cli
