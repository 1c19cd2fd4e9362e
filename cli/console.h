// The program's output and messages at a Windows console: UTF-8 as UTF-16 through WriteConsoleW,
// so that box characters and a message's "×" arrive whole whatever the console's code page; the
// ANSI colours passed to a console that interprets them (virtual-terminal processing) and turned
// into the console's own attributes (SetConsoleTextAttribute) for one that does not. Elsewhere
// nothing changes.
#ifndef MORV_CLI_CONSOLE_H
#define MORV_CLI_CONSOLE_H

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace morv::cli {

// At the start of the program: virtual-terminal processing turned on where standard output is a
// console that has it. The console's code page is left as it is: nothing is written to a console
// as bytes.
void prepare_console();

// The program's standard output and standard error.
enum class Standard { output, error };

// Writes `text` to standard output (or error) where that is a console, and says whether all of
// it went; nothing, writing nothing, where it is not (a file, a pipe, or not Windows), which is
// then written the bytes as they are.
std::optional<bool> write_console(std::string_view text, Standard stream = Standard::output);

#if defined(_WIN32)
// Whether `handle` (a HANDLE) is a console's.
bool is_console(void *handle);

// Writes `text` to the console screen buffer `console` (a HANDLE): as it is where the buffer
// interprets escape sequences, else with its SGR sequences as the console's attributes. Whether
// all of it went.
bool write_to_console(void *console, std::string_view text);
#endif

// A run of text and the console attribute it is shown in: what write_console makes of the SGR
// sequences of the view's terminal text for a console without virtual-terminal processing.
struct ConsoleRun {
    uint16_t attribute;
    std::string_view text;
};

// `text` cut at its SGR sequences ("\x1b[0;37;44m"), each run with the attribute the sequences
// before it give, from `initial` (the console's own, which "0" restores). Blinking (5) has no
// attribute in a console and is left out; any other escape sequence is left in the text.
std::vector<ConsoleRun> console_runs(std::string_view text, uint16_t initial);

}  // namespace morv::cli

#endif
