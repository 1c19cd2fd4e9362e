// A whole screen painted at the terminal, kept in view until a key: the terminal's alternate
// screen, as a full-screen program uses it, with its input read a key at a time.
#include "cli/terminal.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#if !defined(_WIN32)
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace morv::cli {

#if defined(_WIN32)

TerminalSize terminal_size() { return {}; }
bool can_hold_screen() { return false; }
bool hold_screen(const std::string &, std::string &error) {
    error = "no terminal to hold a screen on";
    return false;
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
