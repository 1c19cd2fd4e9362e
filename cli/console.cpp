// The program's output at a Windows console (console.h).
#include "cli/console.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace morv::cli {
namespace {

// ANSI numbers its colours red 1, green 2, blue 4; the console (as the PC) blue 1, green 2,
// red 4: the same swap either way.
constexpr uint16_t swap_red_blue(unsigned colour) {
    return static_cast<uint16_t>((colour & 1) << 2 | (colour & 2) | (colour & 4) >> 2);
}

// `attribute` after one SGR parameter.
uint16_t apply(uint16_t attribute, unsigned parameter, uint16_t initial) {
    if (parameter == 0) return initial;
    if (parameter >= 30 && parameter <= 37)
        return static_cast<uint16_t>((attribute & 0xF0) | swap_red_blue(parameter - 30));
    if (parameter >= 90 && parameter <= 97)
        return static_cast<uint16_t>((attribute & 0xF0) | 8 | swap_red_blue(parameter - 90));
    if (parameter >= 40 && parameter <= 47)
        return static_cast<uint16_t>((attribute & 0x0F) | swap_red_blue(parameter - 40) << 4);
    if (parameter >= 100 && parameter <= 107)
        return static_cast<uint16_t>((attribute & 0x0F) | (8 | swap_red_blue(parameter - 100))
                                                              << 4);
    return attribute;  // 5, blinking, and what the view does not write
}

}  // namespace

std::vector<ConsoleRun> console_runs(std::string_view text, uint16_t initial) {
    std::vector<ConsoleRun> runs;
    uint16_t attribute = initial;
    size_t start = 0;
    for (size_t at = text.find("\x1b["); at != std::string_view::npos;
         at = text.find("\x1b[", at + 1)) {
        const size_t end = text.find_first_not_of("0123456789;", at + 2);
        if (end == std::string_view::npos || text[end] != 'm') continue;
        if (at > start) runs.push_back({attribute, text.substr(start, at - start)});
        const std::string_view parameters = text.substr(at + 2, end - at - 2);
        if (parameters.empty()) attribute = initial;  // "\x1b[m" is "\x1b[0m"
        for (size_t p = 0; p < parameters.size();) {
            unsigned value = 0;
            const auto [stop, failure] = std::from_chars(
                parameters.data() + p, parameters.data() + parameters.size(), value);
            attribute = apply(attribute, failure == std::errc{} ? value : 0, initial);
            p = static_cast<size_t>(stop - parameters.data()) + 1;  // past the ';'
        }
        start = end + 1;
        at = end;
    }
    if (start < text.size()) runs.push_back({attribute, text.substr(start)});
    return runs;
}

#if defined(_WIN32)

namespace {

HANDLE console_of(Standard stream) {
    const HANDLE out =
        GetStdHandle(stream == Standard::error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    return is_console(out) ? out : nullptr;
}

bool put(HANDLE out, std::string_view utf8) {
    if (utf8.empty()) return true;
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                        length);
    // In pieces, as a console takes at most some tens of kilobytes a call.
    for (size_t at = 0; at < wide.size();) {
        const DWORD piece = static_cast<DWORD>(std::min<size_t>(wide.size() - at, 8192));
        DWORD written = 0;
        if (!WriteConsoleW(out, wide.data() + at, piece, &written, nullptr) || written == 0)
            return false;
        at += written;
    }
    return true;
}

}  // namespace

bool is_console(void *handle) {
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

void prepare_console() {
    if (const HANDLE out = console_of(Standard::output)) {
        DWORD mode = 0;
        GetConsoleMode(out, &mode);
        if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0)
            SetConsoleMode(out, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    }
}

bool write_to_console(void *console, std::string_view text) {
    const HANDLE out = static_cast<HANDLE>(console);
    std::fflush(stdout);
    DWORD mode = 0;
    if (GetConsoleMode(out, &mode) && (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0)
        return put(out, text);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    const uint16_t initial =
        GetConsoleScreenBufferInfo(out, &info) ? static_cast<uint16_t>(info.wAttributes) : 0x07;
    bool written = true;
    for (const ConsoleRun &run : console_runs(text, initial)) {
        SetConsoleTextAttribute(out, run.attribute);
        written = written && put(out, run.text);
    }
    SetConsoleTextAttribute(out, initial);
    return written;
}

std::optional<bool> write_console(std::string_view text, Standard stream) {
    const HANDLE out = console_of(stream);
    if (out == nullptr) return std::nullopt;
    return write_to_console(out, text);
}

#else

void prepare_console() {}
std::optional<bool> write_console(std::string_view, Standard) { return std::nullopt; }

#endif

}  // namespace morv::cli
