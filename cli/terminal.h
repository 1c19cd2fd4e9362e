// A whole screen painted at the terminal, kept in view until a key.
#ifndef MORV_CLI_TERMINAL_H
#define MORV_CLI_TERMINAL_H

#include <string>

namespace morv::cli {

// The cells of the terminal on standard output, columns and rows; 0, 0 where it is no terminal
// or does not say.
struct TerminalSize {
    int columns = 0, rows = 0;
};
TerminalSize terminal_size();

// Whether a screen can be held in view: standard output and standard input are one terminal's,
// which gives a key to end it.
bool can_hold_screen();

// Paints `rows` (lines each ended by "\n", as render_terminal gives them) on the terminal's
// alternate screen from its top-left cell, without the cursor, and waits for a key (Ctrl-C is
// one); then the terminal is as it was, its own screen back. False with `error` set where the
// output cannot be written.
bool hold_screen(const std::string &rows, std::string &error);

}  // namespace morv::cli

#endif
