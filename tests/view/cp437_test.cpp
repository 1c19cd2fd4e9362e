// Code page 437 as Unicode, against a table made by a second source (make_cp437_table.py).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <morv/view.h>

namespace {

// Checks the conversions between code page 437 and UTF-8 in both directions, and the escaping of
// text for a terminal. The table named by MORV_CP437_TABLE is parsed into one Row per code, and
// the first test holds the library to those rows, code by code and then as one long string. The
// other tests need no file: they rely on a round trip and on literal cases, whose `why` names the
// case that failed.
struct Row {
    unsigned code;
    char32_t code_point;
    std::string utf8;
    std::string name;
};

// A line holds the code, the code point and the UTF-8 bytes, all in hex, then the name. A file
// that cannot be opened yields no rows, which the caller's size check reports; a field that is not
// hex makes std::stoul throw.
std::vector<Row> table() {
    std::ifstream in(MORV_CP437_TABLE);
    std::vector<Row> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string code, code_point, utf8_hex;
        fields >> code >> code_point >> utf8_hex;
        Row row{static_cast<unsigned>(std::stoul(code, nullptr, 16)),
                static_cast<char32_t>(std::stoul(code_point, nullptr, 16)), "", ""};
        // Two hex digits make one byte: E29594 becomes E2, 95, 94, which is ╔.
        for (size_t i = 0; i < utf8_hex.size(); i += 2)
            row.utf8 += static_cast<char>(std::stoul(utf8_hex.substr(i, 2), nullptr, 16));
        // The name may contain spaces, so the rest of the line is taken whole, once std::ws has
        // dropped the blanks before it.
        std::getline(fields >> std::ws, row.name);
        rows.push_back(row);
    }
    return rows;
}

TEST(Cp437, EveryCodeShowsItsGlyph) {
    const std::vector<Row> rows = table();
    ASSERT_EQ(rows.size(), 256u) << "cannot read " << MORV_CP437_TABLE;
    std::string all_codes, all_glyphs;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // all_codes has grown by one byte per row so far, so its size is the code due next. The
        // table must therefore run from 00 to FF in order, with no gap or duplicate.
        ASSERT_EQ(row.code, static_cast<unsigned>(all_codes.size()));
        EXPECT_EQ(morv::view::cp437_code_point(static_cast<uint8_t>(row.code)), row.code_point);
        all_codes += static_cast<char>(row.code);
        all_glyphs += row.utf8;
    }
    // The string begins with code 0, so this also shows that the conversion goes by length and
    // does not stop at a NUL.
    EXPECT_EQ(morv::view::cp437_to_utf8(all_codes), all_glyphs);
}

TEST(Cp437, Utf8GoesBackToTheCodes) {
    std::string codes;
    for (int code = 1; code < 256; ++code)  // 0x00 shows a space and comes back as 0x20
        codes += static_cast<char>(code);
    // This holds only if no two of these codes share a glyph, since both would come back as the
    // same code.
    EXPECT_EQ(morv::view::utf8_to_cp437(morv::view::cp437_to_utf8(codes)), codes);
    EXPECT_EQ(morv::view::utf8_to_cp437(morv::view::cp437_to_utf8(std::string(1, '\0'))), " ");

    struct Case {
        std::string utf8, cp437;
        const char *why;
    };
    // One '?' for each maximal ill-formed part: the longest start of a well-formed sequence,
    // or else one byte.
    const Case cases[] = {
        {"╔═╗", "\xC9\xCD\xBB", "box-drawing characters"},
        {"€", "?", "a character that code page 437 lacks"},
        {"", "", "nothing"},
        {"a\xFF" "b", "a?b", "a byte that begins no sequence"},
        {"\x80\xBF", "??", "two continuation bytes, each on its own"},
        {"\xC1\x81", "??", "an overlong 'A' in two bytes: C1 begins nothing"},
        {"\xC0\xAE", "??", "an overlong '.'"},
        {"\xE0\x81\x81", "???", "an overlong 'A' in three bytes: E0 wants A0-BF next"},
        {"\xF0\x80\x81\x81", "????", "an overlong 'A' in four bytes: F0 wants 90-BF next"},
        {"\xED\xA0\x80", "???", "a surrogate, U+D800"},
        {"\xF4\x90\x80\x80", "????", "past U+10FFFF"},
        {"\xF5\x80", "??", "F5 begins nothing"},
        {"\xE2\x94", "?", "a sequence cut short at the end: one part"},
        {"\xE2\x94" "A", "?A", "the same before a byte: one part, the byte kept"},
        {"\xE2\x95(", "?(", "a sequence broken by an ASCII byte, which is kept"},
        {"\xF0\x9F\x98", "?", "four bytes cut short after three"},
        {"\xE2\x94\x80\x80", "\xC4?", "─, then a stray continuation byte"},
        {"a\xF1\x80\x80\xE1\x80\xC2" "b\x80" "c\x80\xBF" "d", "a???b?c??d",
         "the Unicode standard's own example of maximal parts"},
        {"\xEF\xBF\xBD", "?", "U+FFFD itself, well formed, which no code shows"},
        {"\xF4\x8F\xBF\xBF", "?", "U+10FFFF, the last code point"},
        {"\xC2\xA0", "\xFF", "U+00A0 at the top of the range of C2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(morv::view::utf8_to_cp437(c.utf8), c.cp437);
    }
}

TEST(Cp437, TerminalSafeEscapesControlsAndIllFormedBytes) {
    struct Case {
        std::string text, shown;
        const char *why;
    };
    // Literals such as "\x9B" "31m" are split because a hex escape takes in every hex digit that
    // follows: unsplit, the 31 would join the 9B.
    const Case cases[] = {
        {"screen.bin", "screen.bin", "a plain name"},
        {"écran ╔═╗.bin", "écran ╔═╗.bin", "UTF-8 is kept"},
        {"x\x1B]0;pwned\x07", "x\\e]0;pwned\\x07", "a title sequence: ESC and BEL escaped"},
        {"a\tb\nc\rd", "a\\tb\\nc\\rd", "tab, newline, return"},
        {"\x7F", "\\x7F", "DEL"},
        {"\xC2\x9B" "31m", "\\xC2\\x9B31m", "CSI as the C1 control U+009B"},
        {"\x9B" "31m", "\\x9B31m", "a lone C1 byte, ill-formed"},
        {"\xFF\xE2\x94", "\\xFF\\xE2\\x94", "ill-formed bytes, each escaped"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(morv::view::terminal_safe(c.text), c.shown);
    }
}

}  // namespace
