// Reading screen images and writing output files for the morv program.
//
// An output is written as a shell's redirection writes it: the path is opened as given, the
// system following its links and reaching whatever is there (a regular file, a device, a FIFO,
// standard output through /dev/stdout); nothing is resolved, renamed or given a mode here. A new
// file gets 0666 less the umask; an old one keeps its owner, its mode and its links.
#include "cli/files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#if defined(_WIN32)
#include <io.h>

#include <filesystem>
#else
#include <sys/resource.h>
#include <unistd.h>
#endif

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

#if defined(_WIN32)

// Windows: the path opened as given, so that NUL, CON and the other device names reach their
// devices. A regular file is grown to the output's size first, so that a full disk is met (and
// the file cut back) before its old bytes are touched; then written from its start and cut to
// length.
std::string write_path(const std::string &path, std::string_view bytes) {
    const int fd =
        _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (fd < 0) return cause(errno);
    struct _stat64 status {};
    int failure = _fstat64(fd, &status) != 0 ? errno : 0;
    const bool regular = failure == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
    const auto size = static_cast<long long>(bytes.size());
    if (failure == 0 && regular && size > status.st_size) {
        failure = _chsize_s(fd, size);
        if (failure != 0) _chsize_s(fd, status.st_size);
    }
    if (failure == 0 && regular && _lseeki64(fd, 0, SEEK_SET) < 0) failure = errno;
    for (size_t done = 0; failure == 0 && done < bytes.size();) {
        const unsigned chunk =
            static_cast<unsigned>(std::min<size_t>(bytes.size() - done, 1 << 30));
        const int wrote = _write(fd, bytes.data() + done, chunk);
        if (wrote < 0)
            failure = errno;
        else if (wrote == 0)
            failure = ENOSPC;
        else
            done += static_cast<size_t>(wrote);
    }
    if (failure == 0 && regular && size < status.st_size) failure = _chsize_s(fd, size);
    if (_close(fd) != 0 && failure == 0) failure = errno;
    return failure != 0 ? cause(failure) : "";
}

#else

// Writes all of `bytes` to `fd` at its own offset (appending where it appends), through short
// writes and interrupted ones; the errno of a failure, 0 for none.
int write_all(int fd, std::string_view bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return errno;
        if (wrote == 0) return ENOSPC;
        done += static_cast<size_t>(wrote);
    }
    return 0;
}

// Room for `size` bytes from the start of the regular file `fd`, made before its old bytes are
// touched, so that a full disk leaves the old file whole: the errno of a failure, 0 where there
// is room or the file system cannot say. Linux allocates without changing the file's size, so
// that a failure leaves its length as it was too.
int make_room(int fd, off_t size) {
    if (size == 0) return 0;
    // A limit to the size of the files this process writes (ulimit -f) would stop the writing
    // part way, with SIGXFSZ: it is met here instead.
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<unsigned long long>(size) > limit.rlim_cur)
        return EFBIG;
    int failure = 0;
#if defined(__linux__) && defined(FALLOC_FL_KEEP_SIZE)
    do {
        failure = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0 ? 0 : errno;
    } while (failure == EINTR);
#else
    do {
        failure = ::posix_fallocate(fd, 0, size);
    } while (failure == EINTR);
#endif
    // A file system that keeps no allocation (tmpfs of old, NFS, ZFS) cannot tell: written then.
    if (failure == EOPNOTSUPP || failure == EINVAL || failure == ENOSYS) return 0;
    return failure;
}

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

// The descriptor a name of the program's own descriptors stands for (/dev/stdout, /dev/stderr,
// /dev/fd/N), -1 for any other path.
int names_descriptor(const std::string &path) {
    if (path == "/dev/stdout") return STDOUT_FILENO;
    if (path == "/dev/stderr") return STDERR_FILENO;
    const std::string prefix = "/dev/fd/";
    if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) return -1;
    const std::string digits = path.substr(prefix.size());
    if (digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::atoi(digits.c_str());
}

// Writes `bytes` through the descriptor `fd` that the program holds, as its own output is
// written: at its offset, appended where it appends, nothing cut.
std::string write_descriptor(int fd, std::string_view bytes) {
    if (fd == STDOUT_FILENO) {
        binary_mode(stdout);
        wrote_standard_output = true;
        const int failure = put_all(stdout, bytes);
        return failure != 0 ? cause(failure) : "";
    }
    std::fflush(stdout);
    const int failure = write_all(fd, bytes);
    return failure != 0 ? cause(failure) : "";
}

std::string write_path(const std::string &path, std::string_view bytes) {
    // /dev/stdout and its kind are the descriptors the program was given, whatever they lead
    // to (a pipe, a socket, a deleted file, a file opened to append), as a shell takes them.
    if (const int fd = names_descriptor(path); fd >= 0) {
        if (::fcntl(fd, F_GETFD) < 0) return cause(errno);
        return write_descriptor(fd, bytes);
    }
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    } while (fd < 0 && errno == EINTR);  // a FIFO waits for its reader
    if (fd < 0) return cause(errno);
    // Where standard output or error was closed, the file took its number: moved above them, so
    // that it is never taken for one of them.
    if (fd <= STDERR_FILENO) {
        const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        const int failure = errno;
        ::close(fd);
        if (moved < 0) return cause(failure);
        fd = moved;
    }
    struct stat status {};
    int failure = ::fstat(fd, &status) != 0 ? errno : 0;
    if (failure == 0 && !S_ISREG(status.st_mode)) {
        failure = write_all(fd, bytes);  // a device, a FIFO: written as it comes
    } else if (failure == 0) {
        // The file standard output (or error) writes to, reached through a link to /dev/stdout
        // or by its own name: written through that descriptor, so that a log that `>>` opened
        // to append is appended to, not written over from its start and cut.
        if (const int standard = same_as_standard(status); standard >= 0) {
            ::close(fd);
            return write_descriptor(standard, bytes);
        }
        // A 32-bit off_t cannot say where an output past 2 GiB would end.
        if (bytes.size() > static_cast<size_t>(std::numeric_limits<off_t>::max())) {
            ::close(fd);
            return cause(EFBIG);
        }
        const auto size = static_cast<off_t>(bytes.size());
        failure = make_room(fd, size);
        // Written from the file's start: a descriptor just opened, without O_APPEND, is there.
        if (failure == 0) failure = write_all(fd, bytes);
        while (failure == 0 && ::ftruncate(fd, size) != 0)
            if (errno != EINTR) failure = errno;
    }
    // No retry after EINTR: the descriptor is gone whatever close() says.
    if (::close(fd) != 0 && failure == 0 && errno != EINTR) failure = errno;
    return failure != 0 ? cause(failure) : "";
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

bool write_file(const std::string &path, std::string_view bytes, std::string &error) {
    if (path == "-") return write_standard_output(bytes, error);
    const std::string failure = write_path(path, bytes);
    if (!failure.empty()) error = "cannot write " + path + ": " + failure;
    return failure.empty();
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
