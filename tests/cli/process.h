// A program run as a separate process, its standard input, output and error from and to files:
// through fork and exec on POSIX systems, through CreateProcessW on Windows (wine too), so that
// the program's tests run as processes of the system they are built for.
#ifndef MORV_TESTS_CLI_PROCESS_H
#define MORV_TESTS_CLI_PROCESS_H

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace morv::test {

// A new folder under the system's temporary folder, its name `prefix` and numbers drawn at
// random, never one that is there. The clock and a count go into the numbers too, since MinGW's
// std::random_device may give every process the same sequence.
inline std::filesystem::path scratch_folder(const std::string &prefix) {
    static std::random_device random;
    static unsigned count = 0;
    std::filesystem::path dir;
    do {
        const auto now = static_cast<unsigned long long>(
            std::chrono::steady_clock::now().time_since_epoch().count());
        dir = std::filesystem::temp_directory_path() /
              (prefix + std::to_string(random() ^ now) + "_" + std::to_string(++count));
    } while (!std::filesystem::create_directory(dir));
    return dir;
}

// Removes `dir` and all it holds. Under wine a program's files may stay open for a moment after
// it has exited: the removal is tried again for a few seconds before it fails.
inline void remove_folder(const std::filesystem::path &dir) {
    std::error_code failure;
    for (int attempt = 0; attempt < 50; ++attempt) {
        std::filesystem::remove_all(dir, failure);
        if (!failure) return;
#if defined(_WIN32)
        Sleep(100);
#endif
    }
    throw std::filesystem::filesystem_error("cannot remove", dir, failure);
}

struct Process {
    std::string program;
    std::vector<std::string> args;
    // Added to the environment, each NAME=value; NO_COLOR is taken out of it and TERM set to
    // xterm before, so that the caller decides.
    std::vector<std::string> env;
    std::string in, out, err;    // the files of standard input, output and error
    uint64_t address_space = 0;  // a limit to it where not 0 (POSIX systems only)
    bool append = false;         // standard output opened to append, as `>>` opens it
    bool err_append = false;     // standard error likewise, as `2>>` opens it
    bool output_closed = false;  // standard output closed, as `>&-` leaves it (POSIX only)
    uint64_t file_size = 0;      // a limit to the files it writes where not 0 (POSIX only)
    int umask = 022;             // its umask (POSIX only)
};

#if defined(_WIN32)

inline std::wstring wide(const std::string &utf8) {
    if (utf8.empty()) return {};
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

// An argument as the C runtime's command-line parser reads it back: quoted, with each run of
// backslashes before a quote (or the closing quote) doubled.
inline std::wstring quoted(const std::wstring &arg) {
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(2 * backslashes, L'\\');
    return out + L"\"";
}

// The program started as `p` says; its process handle, nullptr where it could not start.
inline HANDLE start(const Process &p) {
    std::wstring command = quoted(wide(p.program));
    for (const std::string &arg : p.args) command += L" " + quoted(wide(arg));

    // The environment: this one's, less NO_COLOR and TERM, then TERM=xterm and p.env (whose
    // names replace those already there).
    std::vector<std::wstring> settings;
    if (wchar_t *block = GetEnvironmentStringsW()) {
        for (const wchar_t *s = block; *s != L'\0'; s += wcslen(s) + 1) settings.emplace_back(s);
        FreeEnvironmentStringsW(block);
    }
    auto drop = [&settings](const std::wstring &name) {
        std::erase_if(settings, [&name](const std::wstring &s) {
            return s.size() > name.size() && s[name.size()] == L'=' &&
                   _wcsnicmp(s.c_str(), name.c_str(), name.size()) == 0;
        });
    };
    drop(L"NO_COLOR");
    drop(L"TERM");
    settings.push_back(L"TERM=xterm");
    for (const std::string &setting : p.env) {
        const std::wstring s = wide(setting);
        drop(s.substr(0, s.find(L'=')));
        settings.push_back(s);
    }
    std::wstring environment;
    for (const std::wstring &s : settings) environment += s + L'\0';
    environment += L'\0';

    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    auto open = [&inherit](const std::string &path, bool write, bool append = false) {
        return CreateFileW(wide(path).c_str(),
                           append  ? FILE_APPEND_DATA
                           : write ? GENERIC_WRITE
                                   : GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                           append  ? OPEN_ALWAYS
                           : write ? CREATE_ALWAYS
                                   : OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    const HANDLE in = open(p.in, false), out = open(p.out, true, p.append),
                 err = open(p.err, true, p.err_append);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in, startup.hStdOutput = out, startup.hStdError = err;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE,
                                        CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW,
                                        environment.data(), nullptr, &startup, &process);
    for (HANDLE h : {in, out, err})
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    if (!started) return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

// The exit status of the process `started` as `p` said, once it has ended.
inline int wait(HANDLE started, const Process &p) {
    WaitForSingleObject(started, INFINITE);
    // Wine may close an ended program's files a moment after it reports the end: until then
    // they are not read whole, and cannot be removed or made anew.
    for (const std::string *path : {&p.out, &p.err}) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const HANDLE h = CreateFileW(wide(*path).c_str(), GENERIC_READ, 0, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (h != INVALID_HANDLE_VALUE) {
                CloseHandle(h);
                break;
            }
            if (GetLastError() != ERROR_SHARING_VIOLATION) break;
            Sleep(20);
        }
    }
    DWORD status = 0;
    GetExitCodeProcess(started, &status);
    CloseHandle(started);
    return static_cast<int>(status);
}

// The exit status of the run, -1 where it could not start.
inline int run(const Process &p) {
    const HANDLE started = start(p);
    return started != nullptr ? wait(started, p) : -1;
}

#else

// In the child: the environment as Process says, then the program in place of this one.
[[noreturn]] inline void exec(const std::string &program, const std::vector<std::string> &args,
                              const std::vector<std::string> &env) {
    ::unsetenv("NO_COLOR");
    ::setenv("TERM", "xterm", 1);
    for (const std::string &setting : env) ::putenv(const_cast<char *>(setting.c_str()));
    std::vector<char *> argv{const_cast<char *>(program.c_str())};
    for (const std::string &arg : args) argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    std::_Exit(127);
}

// The exit status of the run; -1 where it did not exit (a signal ended it).
inline int run(const Process &p) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in_fd = ::open(p.in.c_str(), O_RDONLY);
        const int out_fd =
            ::open(p.out.c_str(), O_WRONLY | O_CREAT | (p.append ? O_APPEND : O_TRUNC), 0600);
        const int err_fd =
            ::open(p.err.c_str(), O_WRONLY | O_CREAT | (p.err_append ? O_APPEND : O_TRUNC), 0600);
        ::dup2(in_fd, 0), ::dup2(out_fd, 1), ::dup2(err_fd, 2);
        ::close(in_fd), ::close(out_fd), ::close(err_fd);
        if (p.output_closed) ::close(1);
        auto limit = [](int resource, uint64_t bytes) {
            if (bytes == 0) return;
            const rlimit most{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
            ::setrlimit(resource, &most);
        };
        limit(RLIMIT_AS, p.address_space);
        limit(RLIMIT_FSIZE, p.file_size);
        ::umask(static_cast<mode_t>(p.umask));
        exec(p.program, p.args, p.env);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#endif

}  // namespace morv::test

#endif
