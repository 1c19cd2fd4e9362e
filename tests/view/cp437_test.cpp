// Code page 437 as Unicode, against a table made by a second source (make_cp437_table.py).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <morv/view.h>

namespace {

struct Row {
    unsigned code;
    char32_t code_point;
    std::string utf8;
    std::string name;
};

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
        for (size_t i = 0; i < utf8_hex.size(); i += 2)
            row.utf8 += static_cast<char>(std::stoul(utf8_hex.substr(i, 2), nullptr, 16));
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
        ASSERT_EQ(row.code, static_cast<unsigned>(all_codes.size()));
        EXPECT_EQ(morv::view::cp437_code_point(static_cast<uint8_t>(row.code)), row.code_point);
        all_codes += static_cast<char>(row.code);
        all_glyphs += row.utf8;
    }
    EXPECT_EQ(morv::view::cp437_to_utf8(all_codes), all_glyphs);
}

TEST(Cp437, Utf8GoesBackToTheCodes) {
    std::string codes;
    for (int code = 1; code < 256; ++code)  // 0x00 shows a space and comes back as 0x20
        codes += static_cast<char>(code);
    EXPECT_EQ(morv::view::utf8_to_cp437(morv::view::cp437_to_utf8(codes)), codes);
    EXPECT_EQ(morv::view::utf8_to_cp437(morv::view::cp437_to_utf8(std::string(1, '\0'))), " ");

    struct Case {
        std::string utf8, cp437;
        const char *why;
    };
    const Case cases[] = {
        {"╔═╗", "\xC9\xCD\xBB", "box-drawing characters"},
        {"€", "?", "a character that code page 437 lacks"},
        {"a\xFF"
         "b",
         "a?b", "a byte that is not UTF-8"},
        {"\xE2\x95", "??", "a sequence cut short at the end: each byte"},
        {"\xE2\x95(", "?(", "a sequence broken by an ASCII byte, which is kept"},
        {"", "", "nothing"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(morv::view::utf8_to_cp437(c.utf8), c.cp437);
    }
}

}  // namespace
