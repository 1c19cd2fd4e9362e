// The view's coloured text as a console without virtual-terminal processing shows it: the SGR
// sequences that render_terminal writes turned into the console's attributes.
#include "cli/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <morv/view.h>

namespace {

using morv::cli::console_runs;

std::string runs_of(std::string_view text, uint16_t initial = 0x07) {
    std::string out;
    for (const morv::cli::ConsoleRun &run : console_runs(text, initial)) {
        char attribute[8];
        std::snprintf(attribute, sizeof attribute, "%02X:", run.attribute);
        out += attribute + std::string(run.text) + "|";
    }
    return out;
}

TEST(Console, EveryAttributeComesBackFromItsSgr) {
    // The console's attribute byte is the PC's: each of the 256 through sgr and back, with bit 7
    // as a bright background (the console has no blinking).
    for (int attribute = 0; attribute < 256; ++attribute) {
        const std::string text =
            morv::view::sgr(static_cast<uint8_t>(attribute), morv::view::Bit7::bright_background) +
            "x";
        const auto runs = console_runs(text, 0x07);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].attribute, attribute) << text.substr(1);
        EXPECT_EQ(runs[0].text, "x");
    }
}

TEST(Console, TextIsCutAtItsSgrSequences) {
    struct Case {
        std::string text, runs;
    };
    const Case cases[] = {
        {"plain", "07:plain|"},
        {"\x1b[0;93;44m╔╗\x1b[0m\n", "1E:╔╗|07:\n|"},
        {"\x1b[0;97;44;5mAB\x1b[0m", "1F:AB|"},  // blinking left out
        {"a\x1b[mb", "07:a|07:b|"},              // "\x1b[m" resets
        {"\x1b[31mred\x1b[42mon green", "04:red|24:on green|"},
        {"\x1b[2Jkept", "07:\x1b[2Jkept|"},  // not SGR: left in the text
        {"cut \x1b[31", "07:cut \x1b[31|"},
    };
    for (const Case &c : cases) EXPECT_EQ(runs_of(c.text), c.runs) << c.text.substr(1);
    EXPECT_EQ(runs_of("\x1b[0mx", 0x1F), "1F:x|") << "0 restores the console's own";
}

}  // namespace
