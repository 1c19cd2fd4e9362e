// Reading screen images and writing output files for the morv program.
//
// An output is written as a shell's redirection writes it: the path is opened as given, the
// system following its links and reaching whatever is there (a regular file, a device, a FIFO,
// standard output through /dev/stdout); nothing is renamed or given a mode here. A new file gets
// 0666 less the umask; an old one keeps its owner, its mode and its links. The output is whole
// in memory before its file is opened, so that a file is cut only once there is all of it to
// write; no room is reserved ahead, which a failure could leave held.
#include "cli/files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>

#include <filesystem>
#else
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "cli/console.h"

namespace morv::cli {
namespace {

// Standard input and output carry bytes, as every file here does.
void binary_mode([[maybe_unused]] std::FILE *stream) {
#if defined(_WIN32)
    _setmode(_fileno(stream), _O_BINARY);
#endif
}

std::string cause(int error) { return std::strerror(error); }

// Whether anything was written to standard output: a program that wrote nothing there does not
// fail because it is closed (`morv png screen.bin -o screen.png >&-`).
bool wrote_standard_output = false;

// Writes all of `bytes` to `stream` and flushes them; the errno of a failure, 0 for none.
int put_all(std::FILE *stream, std::string_view bytes) {
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size() ||
        std::fflush(stream) != 0)
        return errno != 0 ? errno : EIO;
    return 0;
}

// What became of an output, and the message where it failed.
struct Outcome {
    Written written = Written::done;
    std::string message;
};

Outcome failed_with(int error) { return {Written::failed, cause(error)}; }
Outcome failed_with(const std::string &message) { return {Written::failed, message}; }
// Binary output refused at a terminal: write_file says so, naming it.
const Outcome refused{Written::refused, {}};

// What a failure leaves of a regular file: one this run made is removed, as a compiler or make
// removes a target it could not finish; one that was there is cut short, a start of the new
// bytes and nothing of the old.
std::string left(bool made, size_t written, size_t size) {
    if (made) return " (the unfinished file is removed)";
    return " (the file was there before: it is left cut short, with " + std::to_string(written) +
           " of the " + std::to_string(size) + " bytes)";
}

// The descriptor a name of the program's own descriptors stands for (/dev/stdout, /dev/stderr,
// /dev/fd/N), -1 for any other path. Windows has no such files: the names are taken as there.
int names_descriptor(const std::string &path) {
    if (path == "/dev/stdout") return 1;
    if (path == "/dev/stderr") return 2;
    const std::string prefix = "/dev/fd/";
    if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) return -1;
    const std::string digits = path.substr(prefix.size());
    if (digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::atoi(digits.c_str());
}

#if defined(_WIN32)

// The C library's words for the Windows errors an output meets, as POSIX says them.
std::string windows_cause(DWORD error, const std::string &path = "") {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_PATHNAME:
            return cause(ENOENT);
        case ERROR_ACCESS_DENIED: {
            const DWORD attributes =
                path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(path.c_str());
            return cause(attributes != INVALID_FILE_ATTRIBUTES &&
                                 (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                             ? EISDIR
                             : EACCES);
        }
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return cause(EACCES);
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return cause(ENOSPC);
        case ERROR_INVALID_HANDLE:
            return cause(EBADF);
        case ERROR_WRITE_PROTECT:
            return cause(EROFS);
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return cause(ENOMEM);
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA:
            return cause(EPIPE);
        case ERROR_FILENAME_EXCED_RANGE:
            return cause(ENAMETOOLONG);
        default:
            return cause(EIO) + " (Windows error " + std::to_string(error) + ")";
    }
}

HANDLE descriptor_handle(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

bool descriptor_is_terminal(int fd) { return is_console(descriptor_handle(fd)); }

// Which file a handle is: its volume and its index there, as a file system numbers it.
std::optional<BY_HANDLE_FILE_INFORMATION> identity(HANDLE handle) {
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr ||
        GetFileType(handle) != FILE_TYPE_DISK)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(handle, &info)) return info;
    // A handle opened to write alone (`>>` may open it so) may not say: asked again through a
    // handle to the same file that reads its attributes.
    const HANDLE reopened = ReOpenFile(handle, FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0);
    if (reopened == INVALID_HANDLE_VALUE) return std::nullopt;
    const bool known = GetFileInformationByHandle(reopened, &info) != 0;
    CloseHandle(reopened);
    return known ? std::optional(info) : std::nullopt;
}

// Whether `handle` is the file that standard output or standard error writes to; that
// descriptor then, -1 otherwise.
int same_as_standard(HANDLE handle) {
    const auto file = identity(handle);
    if (!file) return -1;
    for (const int fd : {1, 2}) {
        const auto standard = identity(descriptor_handle(fd));
        if (standard && standard->dwVolumeSerialNumber == file->dwVolumeSerialNumber &&
            standard->nFileIndexHigh == file->nFileIndexHigh &&
            standard->nFileIndexLow == file->nFileIndexLow)
            return fd;
    }
    return -1;
}

// Writes all of `bytes` to `handle` at its own offset; the Windows error of a failure, 0 for none.
DWORD write_all(HANDLE handle, std::string_view bytes, size_t &done) {
    for (done = 0; done < bytes.size();) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 30));
        DWORD wrote = 0;
        if (!WriteFile(handle, bytes.data() + done, chunk, &wrote, nullptr)) return GetLastError();
        if (wrote == 0) return ERROR_DISK_FULL;
        done += wrote;
    }
    return 0;
}

// What became of writing all of `bytes` to a device, a pipe or a descriptor, as it comes.
Outcome write_through(HANDLE handle, std::string_view bytes) {
    size_t done = 0;
    const DWORD failure = write_all(handle, bytes, done);
    return failure != 0 ? failed_with(windows_cause(failure)) : Outcome{};
}
Outcome write_through(int fd, std::string_view bytes) {
    return write_through(descriptor_handle(fd), bytes);
}

// EBADF where the program holds no descriptor `fd`, 0 where it does.
int descriptor_failure(int fd) {
    const HANDLE handle = descriptor_handle(fd);
    return handle == INVALID_HANDLE_VALUE || handle == nullptr ? EBADF : 0;
}

#else

bool descriptor_is_terminal(int fd) { return ::isatty(fd) == 1; }

// Writes all of `bytes` to `fd` at its own offset (appending where it appends), through short
// writes and interrupted ones; the errno of a failure, 0 for none. `done` counts what went.
int write_all(int fd, std::string_view bytes, size_t &done) {
    for (done = 0; done < bytes.size();) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return errno;
        if (wrote == 0) return ENOSPC;
        done += static_cast<size_t>(wrote);
    }
    return 0;
}

// What became of writing all of `bytes` to a device, a FIFO or a descriptor, as it comes.
Outcome write_through(int fd, std::string_view bytes) {
    size_t done = 0;
    const int failure = write_all(fd, bytes, done);
    return failure != 0 ? failed_with(failure) : Outcome{};
}

// The errno where the program holds no descriptor `fd`, 0 where it does.
int descriptor_failure(int fd) { return ::fcntl(fd, F_GETFD) < 0 ? errno : 0; }

// Whether `status` is the regular file that standard output or standard error writes to; the
// descriptor then, -1 otherwise.
int same_as_standard(const struct stat &status) {
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat standard {};
        if (::fstat(fd, &standard) == 0 && S_ISREG(standard.st_mode) &&
            standard.st_dev == status.st_dev && standard.st_ino == status.st_ino)
            return fd;
    }
    return -1;
}

#endif

// Writes `bytes` through the descriptor `fd` that the program holds, as its own output is
// written: at its offset, appended where it appends, nothing cut; standard output through its
// stream, after what the program wrote there before.
Outcome write_descriptor(int fd, std::string_view bytes, bool terminal) {
    if (const int failure = descriptor_failure(fd); failure != 0) return failed_with(failure);
    if (!terminal && descriptor_is_terminal(fd)) return refused;
    std::fflush(stdout);
    if (fd == 1) {
        binary_mode(stdout);
        wrote_standard_output = true;
        const int failure = put_all(stdout, bytes);
        return failure != 0 ? failed_with(failure) : Outcome{};
    }
    return write_through(fd, bytes);
}

#if defined(_WIN32)

// Marks the file `handle` was made as, to be deleted when it is closed (`gone`), or kept: a file
// made here is deleted by the system however the program ends (Ctrl-C, a closed console, a
// process ended from outside) until it is whole: marked the moment after it is made, before a
// byte is written.
bool delete_on_close(HANDLE handle, bool gone) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = gone ? TRUE : FALSE;
    return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
}

// Windows: the path opened as given (with the program's UTF-8 code page), so that NUL, CON and
// the other device names reach their devices.
Outcome write_path(const std::string &path, std::string_view bytes, bool terminal) {
    if (const int fd = names_descriptor(path); fd >= 0)
        return write_descriptor(fd, bytes, terminal);
    constexpr DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE handle = INVALID_HANDLE_VALUE;
    bool made = false;
    // An old file is opened as it is, so that the one standard output writes to is never cut
    // before it is known; a new one is made, never one made meanwhile taken for new.
    for (int attempt = 0; attempt < 3 && handle == INVALID_HANDLE_VALUE; ++attempt) {
        handle = CreateFileA(path.c_str(), GENERIC_WRITE, share, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_NOT_FOUND) break;
        handle = CreateFileA(path.c_str(), GENERIC_WRITE | DELETE, share, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        made = handle != INVALID_HANDLE_VALUE;
        if (!made && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (handle == INVALID_HANDLE_VALUE) return failed_with(windows_cause(GetLastError(), path));
    const bool deleting = made && delete_on_close(handle, true);
    const auto finish = [&](Outcome outcome) {
        if (made && outcome.written == Written::done && deleting) delete_on_close(handle, false);
        CloseHandle(handle);
        if (made && outcome.written != Written::done && !deleting) DeleteFileA(path.c_str());
        return outcome;
    };
    if (!terminal && is_console(handle)) return finish(refused);
    if (GetFileType(handle) != FILE_TYPE_DISK)  // a device, a pipe: written as it comes
        return finish(write_through(handle, bytes));
    // The file standard output (or error) writes to, by this name or another: written through
    // that descriptor, so that a log that `>>` opened to append is appended to, not cut.
    if (const int standard = same_as_standard(handle); standard >= 0) {
        CloseHandle(handle);
        return write_descriptor(standard, bytes, terminal);
    }
    if (!made && (SetFilePointer(handle, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
                  !SetEndOfFile(handle)))
        return finish(failed_with(windows_cause(GetLastError())));
    size_t done = 0;
    const DWORD failure = write_all(handle, bytes, done);
    if (failure != 0)
        return finish(failed_with(windows_cause(failure) + left(made, done, bytes.size())));
    return finish({});
}

#else

// The regular file being written, for a signal that ends the program meanwhile (SIGINT, SIGTERM,
// SIGHUP): one made here is removed by the name it was made under, which leads to it (the file,
// not a link to it); of one that was there before, the program says that it is cut short.
// Set before the file is written, so that the handler only reads them.
constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction before_writing[std::size(ending_signals)];
volatile std::sig_atomic_t writing = 0;  // 0 none, 1 a file made here, 2 an old one
char made_name[PATH_MAX];
dev_t made_device;
ino_t made_inode;
char cut_message[PATH_MAX + 160];

// Whether `name` is still the file made here (not one put in its place meanwhile).
bool still_made(const char *name) {
    struct stat status {};
    return ::lstat(name, &status) == 0 && status.st_dev == made_device &&
           status.st_ino == made_inode;
}

extern "C" void end_writing(int signal) {
    if (writing == 1 && still_made(made_name)) ::unlink(made_name);
    if (writing == 2) {
        [[maybe_unused]] const ssize_t ignored =
            ::write(STDERR_FILENO, cut_message, std::strlen(cut_message));
    }
    // SA_RESETHAND left the signal's own action: it ends the program once this returns.
    ::raise(signal);
}

// The handlers, while an output is opened and written; a signal the program was started to
// ignore (nohup) stays ignored.
void catch_ending_signals() {
    for (size_t i = 0; i < std::size(ending_signals); ++i) {
        struct sigaction action {};
        ::sigaction(ending_signals[i], nullptr, &before_writing[i]);
        if (before_writing[i].sa_handler == SIG_IGN) continue;
        action.sa_handler = end_writing;
        action.sa_flags = static_cast<int>(SA_RESETHAND);
        sigemptyset(&action.sa_mask);
        ::sigaction(ending_signals[i], &action, nullptr);
    }
}

// The signals held back while a file is made or cut and `writing` is not yet set, so that the
// handler always knows what was done; never while an open may wait (a FIFO for its reader).
bool holding = false;
void hold_ending_signals(bool hold) {
    if (hold == holding) return;
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : ending_signals) sigaddset(&set, signal);
    ::sigprocmask(hold ? SIG_BLOCK : SIG_UNBLOCK, &set, nullptr);
    holding = hold;
}

void release_ending_signals() {
    hold_ending_signals(false);  // one that came meanwhile is handled now, `writing` still set
    writing = 0;
    // An ignored one, left as it was, is set to what it is.
    for (size_t i = 0; i < std::size(ending_signals); ++i)
        ::sigaction(ending_signals[i], &before_writing[i], nullptr);
}

// A message with the control characters of a name taken out, for the handler to write.
void set_cut_message(const std::string &path) {
    std::string message = "morv: " + path +
                          " was cut short by a signal: it holds a start of the new output and "
                          "nothing of the old\n";
    for (size_t i = 0; i + 1 < message.size(); ++i)
        if (static_cast<unsigned char>(message[i]) < 0x20 || message[i] == 0x7F) message[i] = '?';
    std::snprintf(cut_message, sizeof cut_message, "%s", message.c_str());
}

int open_retrying(const std::string &path, int flags) {
    int fd = -1;
    do {
        fd = ::open(path.c_str(), flags | O_WRONLY | O_CLOEXEC | O_NOCTTY, 0666);
    } while (fd < 0 && errno == EINTR);  // a FIFO waits for its reader
    return fd;
}

// The output opened to write, as `>` opens it, but not yet cut: an old file is opened as it is,
// so that the one standard output writes to is never cut before it is known; a new one is made
// with O_EXCL (`made`), so that a file made meanwhile by another is never taken for new.
int open_output(const std::string &path, bool &made) {
    made = false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = open_retrying(path, 0);
        if (fd >= 0 || errno != ENOENT) return fd;
        // Held from the making until the made file's name is kept (write_path releases them).
        hold_ending_signals(true);
        const int created = open_retrying(path, O_CREAT | O_EXCL);
        if (created >= 0 || errno != EEXIST) {
            made = created >= 0;
            return created;
        }
        hold_ending_signals(false);
    }
    // Still no file, yet the name is there: a symbolic link to no file, whose file is made, as
    // `>` makes it (O_EXCL follows no link).
    hold_ending_signals(true);
    const int fd = open_retrying(path, O_CREAT);
    made = fd >= 0;
    return fd;
}

Outcome write_path(const std::string &path, std::string_view bytes, bool terminal) {
    // /dev/stdout and its kind are the descriptors the program was given, whatever they lead
    // to (a pipe, a socket, a deleted file, a file opened to append), as a shell takes them.
    if (const int fd = names_descriptor(path); fd >= 0)
        return write_descriptor(fd, bytes, terminal);
    catch_ending_signals();
    bool made = false;
    int fd = open_output(path, made);
    if (fd < 0) {
        const int failure = errno;
        release_ending_signals();
        return failed_with(failure);
    }
    struct stat status {};
    const auto finish = [&](Outcome outcome) {
        // A made file that is not whole is removed by the name that leads to it.
        if (made && outcome.written != Written::done && still_made(made_name)) ::unlink(made_name);
        // No retry after EINTR: the descriptor is gone whatever close() says.
        if (fd >= 0 && ::close(fd) != 0 && errno != EINTR && outcome.written == Written::done)
            outcome = failed_with(errno);
        release_ending_signals();
        return outcome;
    };
    if (::fstat(fd, &status) != 0) return finish(failed_with(errno));
    if (made) {
        made_device = status.st_dev, made_inode = status.st_ino;
        // Through a link, the made file's own name: realpath() finds it now that it is there.
        char *resolved = ::realpath(path.c_str(), nullptr);
        std::snprintf(made_name, sizeof made_name, "%s",
                      resolved != nullptr ? resolved : path.c_str());
        std::free(resolved);
        writing = 1;
        hold_ending_signals(false);
    }
    // Where standard output or error was closed, the file took its number: moved above them, so
    // that it is never taken for one of them.
    if (fd <= STDERR_FILENO) {
        const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        const int failure = errno;
        ::close(fd);
        fd = moved;
        if (moved < 0) return finish(failed_with(failure));
    }
    if (!terminal && descriptor_is_terminal(fd)) return finish(refused);
    if (!S_ISREG(status.st_mode))  // a device, a FIFO: written as it comes
        return finish(write_through(fd, bytes));
    // The file standard output (or error) writes to, reached through a link or by its own
    // name: written through that descriptor, so that a log that `>>` opened to append is
    // appended to, not cut and written over.
    if (const int standard = same_as_standard(status); standard >= 0) {
        ::close(fd);
        fd = -1;
        release_ending_signals();
        return write_descriptor(standard, bytes, terminal);
    }
    // A limit to the size of the files this process writes (ulimit -f), or a 32-bit off_t, would
    // stop the writing part way: met before the old file is cut. Past the limit a write then
    // fails with EFBIG rather than ending the program (SIGXFSZ ignored).
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<off_t>::max()) ||
        (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
         static_cast<unsigned long long>(bytes.size()) > limit.rlim_cur))
        return finish(failed_with(cause(EFBIG) + (made ? left(true, 0, 0) : "")));
    if (!made) {
        set_cut_message(path);
        hold_ending_signals(true);
        while (::ftruncate(fd, 0) != 0)
            if (errno != EINTR) return finish(failed_with(errno));
        writing = 2;
        hold_ending_signals(false);
    }
    // Written from the file's start: a descriptor just opened, without O_APPEND, is there.
    size_t done = 0;
    if (const int failure = write_all(fd, bytes, done); failure != 0)
        return finish(failed_with(cause(failure) + left(made, done, bytes.size())));
    return finish({});
}

#endif

}  // namespace

std::optional<std::string> read_file(const std::string &path, std::string &error) {
    const bool standard = path == "-";
    const std::string name = standard ? "standard input" : path;
    std::FILE *file = standard ? stdin : std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        int failure = errno;
#if defined(_WIN32)
        // Windows refuses to open a folder as "Permission denied": said as POSIX says it.
        std::error_code ignored;
        if (failure == EACCES && std::filesystem::is_directory(path, ignored)) failure = EISDIR;
#endif
        error = "cannot read " + name + ": " + cause(failure);
        return std::nullopt;
    }
    if (standard) binary_mode(file);
    std::string bytes;
    char buffer[65536];
    int failure = 0;
    for (;;) {
        errno = 0;
        const size_t got = std::fread(buffer, 1, sizeof buffer, file);
        bytes.append(buffer, got);
        // One byte more than an image may hold: the end-of-file byte that MemoWrit() adds.
        if (bytes.size() > max_input_bytes + 1) {
            error = name + " is larger than " + std::to_string(max_input_bytes >> 20) +
                    " MiB: too large for a screen image";
            break;
        }
        if (got < sizeof buffer) {
            if (std::ferror(file)) failure = errno != 0 ? errno : EIO;
            break;
        }
    }
    if (!standard) std::fclose(file);
    if (failure != 0) error = "cannot read " + name + ": " + cause(failure);
    if (!error.empty()) return std::nullopt;
    return bytes;
}

Written write_file(const std::string &path, std::string_view bytes, std::string &error,
                   bool terminal) {
    const Outcome outcome =
        path == "-" ? write_descriptor(1, bytes, terminal) : write_path(path, bytes, terminal);
    const std::string name = path == "-" ? "standard output" : path;
    if (outcome.written == Written::failed) error = "cannot write " + name + ": " + outcome.message;
    if (outcome.written == Written::refused) error = name + " is a terminal";
    return outcome.written;
}

bool leads_to_terminal(const std::string &path) {
    if (path == "-") return descriptor_is_terminal(1);
    if (const int fd = names_descriptor(path); fd >= 0) return descriptor_is_terminal(fd);
#if defined(_WIN32)
    // A file or a folder is no console; nor is a named pipe, which opening would connect to.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES || path.size() < 2 ||
        ((path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/')))
        return false;
    const HANDLE handle =
        CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool console = is_console(handle);
    CloseHandle(handle);
    return console;
#else
    // Only a character device is opened to ask: opening a FIFO and closing it again would end
    // its reader's input.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISCHR(status.st_mode)) return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const bool terminal = descriptor_is_terminal(fd);
    ::close(fd);
    return terminal;
#endif
}

bool write_standard_output(std::string_view bytes, std::string &error) {
    static const bool binary = (binary_mode(stdout), true);
    (void)binary;
    wrote_standard_output = true;
    if (const int failure = put_all(stdout, bytes); failure != 0) {
        error = "cannot write standard output: " + cause(failure);
        return false;
    }
    return true;
}

bool close_standard_output(std::string &error) {
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0 && !std::ferror(stdout);
    const int flush_error = errno;
    errno = 0;
    const bool closed = std::fclose(stdout) == 0;
    if ((flushed && closed) || !wrote_standard_output) return true;
    const int failure = !flushed ? flush_error : errno;
    error = "cannot write standard output: " + cause(failure != 0 ? failure : EIO);
    return false;
}

}  // namespace morv::cli
