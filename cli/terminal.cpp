// A whole screen painted at the terminal, kept in view until a key: the terminal's alternate
// screen, as a full-screen program uses it, with its input read a key at a time; on Windows a
// console screen buffer of its own.
#include "cli/terminal.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string_view>

#include "cli/console.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace morv::cli {

#if defined(_WIN32)

namespace {

// The message of the last Windows error, for what could not be done.
std::string last_error(const std::string &what) {
    return what + " (Windows error " + std::to_string(GetLastError()) + ")";
}

}  // namespace

TerminalSize terminal_size() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info)) return {};
    return {info.srWindow.Right - info.srWindow.Left + 1,
            info.srWindow.Bottom - info.srWindow.Top + 1};
}

bool can_hold_screen() {
    return is_console(GetStdHandle(STD_INPUT_HANDLE)) &&
           is_console(GetStdHandle(STD_OUTPUT_HANDLE));
}

// Waits for a key at the console `in`: its input a key at a time, not echoed, Ctrl-C a key too
// (processed input off), not the release of the key that started the program.
void wait_for_key(HANDLE in) {
    DWORD input_mode = 0;
    GetConsoleMode(in, &input_mode);
    SetConsoleMode(in, ENABLE_EXTENDED_FLAGS);
    FlushConsoleInputBuffer(in);
    for (;;) {
        INPUT_RECORD record{};
        DWORD got = 0;
        if (!ReadConsoleInputW(in, &record, 1, &got)) break;
        if (got == 1 && record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) break;
    }
    SetConsoleMode(in, input_mode);
}

// A console's alternate screen is a screen buffer of its own, made active while the screen is
// held and closed after it, the console's own buffer active again as it was. Its rows are put
// one by one at their places, without wrapping at the last column, so that a row as wide as the
// window does not move the next one down. (Escape sequences are not used for it: not every
// console that says it interprets them keeps their columns apart from the text's.)
bool hold_screen(const std::string &rows, std::string &error) {
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE), own = GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE screen =
        CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (screen == INVALID_HANDLE_VALUE) {
        error = last_error("cannot make a console screen buffer");
        return false;
    }
    // As large as the window, so that nothing scrolls.
    if (const TerminalSize size = terminal_size(); size.columns > 0)
        SetConsoleScreenBufferSize(
            screen, COORD{static_cast<SHORT>(size.columns), static_cast<SHORT>(size.rows)});
    // Some consoles keep one output mode for all their buffers: the own one's is put back after.
    DWORD own_mode = 0;
    const bool own_known = GetConsoleMode(own, &own_mode) != 0;
    SetConsoleMode(screen, ENABLE_PROCESSED_OUTPUT);
    const CONSOLE_CURSOR_INFO hidden{1, FALSE};
    SetConsoleCursorInfo(screen, &hidden);
    if (!SetConsoleActiveScreenBuffer(screen)) {
        error = last_error("cannot show a console screen buffer");
        CloseHandle(screen);
        if (own_known) SetConsoleMode(own, own_mode);
        return false;
    }
    bool written = true;
    SHORT row = 0;
    for (size_t start = 0; written && start < rows.size(); ++row) {
        size_t end = rows.find('\n', start);
        if (end == std::string::npos) end = rows.size();
        SetConsoleCursorPosition(screen, COORD{0, row});
        written = write_to_console(screen, std::string_view(rows).substr(start, end - start));
        start = end + 1;
    }
    if (written) wait_for_key(in);
    SetConsoleActiveScreenBuffer(own);
    CloseHandle(screen);
    if (own_known) SetConsoleMode(own, own_mode);
    if (!written) error = "cannot write to the console";
    return written;
}

#else

namespace {

// Into the alternate screen, the cursor hidden, the screen cleared and the cursor home; and back.
constexpr char enter[] = "\x1b[?1049h\x1b[?25l\x1b[H\x1b[2J";
constexpr char leave[] = "\x1b[0m\x1b[?25h\x1b[?1049l";

termios saved_modes{};

// A signal while the screen is held (SIGTERM, SIGHUP) leaves the terminal as it was, then ends
// the program as the signal would.
void restore_and_reraise(int signal) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
    [[maybe_unused]] const ssize_t ignored = ::write(STDOUT_FILENO, leave, sizeof leave - 1);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

bool write_all(const char *bytes, size_t size) {
    for (size_t done = 0; done < size;) {
        const ssize_t wrote = ::write(STDOUT_FILENO, bytes + done, size - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

}  // namespace

TerminalSize terminal_size() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return {};
    return {size.ws_col, size.ws_row};
}

bool can_hold_screen() {
    return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1 &&
           ::tcgetpgrp(STDIN_FILENO) == ::getpgrp();  // not in the background, where a read stops
}

bool hold_screen(const std::string &rows, std::string &error) {
    if (::tcgetattr(STDIN_FILENO, &saved_modes) != 0) {
        error = std::string("cannot read the terminal's modes: ") + std::strerror(errno);
        return false;
    }
    // A key at a time, not echoed; Ctrl-C and Ctrl-Z are keys too, so that the screen is always
    // left through the same way out.
    termios modes = saved_modes;
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    for (const int signal : {SIGTERM, SIGHUP, SIGQUIT}) std::signal(signal, restore_and_reraise);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    // The last row ends without its line feed, so that the screen does not scroll by one.
    std::string screen = enter + rows;
    if (!screen.empty() && screen.back() == '\n') screen.pop_back();
    bool written = write_all(screen.data(), screen.size());
    const int write_error = errno;
    if (written) {
        char key[64];
        while (::read(STDIN_FILENO, key, sizeof key) < 0 && errno == EINTR) {}
    }
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
    written = write_all(leave, sizeof leave - 1) && written;
    for (const int signal : {SIGTERM, SIGHUP, SIGQUIT}) std::signal(signal, SIG_DFL);
    if (!written)
        error = std::string("cannot write standard output: ") +
                std::strerror(write_error != 0 ? write_error : errno);
    return written;
}

#endif

}  // namespace morv::cli
