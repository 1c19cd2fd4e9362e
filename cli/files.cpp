// Reading screen images and writing output files for the morv program.
#include "cli/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace morv::cli {
namespace {

namespace fs = std::filesystem;

// Standard input and output carry bytes, as every file here does.
void binary_mode([[maybe_unused]] std::FILE *stream) {
#if defined(_WIN32)
    _setmode(_fileno(stream), _O_BINARY);
#endif
}

std::string cause(int error) { return std::strerror(error); }

// Writes all of `bytes` and flushes them; the errno of a failure, 0 for none.
int put_all(std::FILE *stream, std::string_view bytes) {
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size() ||
        std::fflush(stream) != 0)
        return errno != 0 ? errno : EIO;
    return 0;
}

// Where writing `path` leads when nothing is there: each symbolic link at its end followed, so
// that a link that leads nowhere leads to the file it names, which is made, and is kept.
fs::path through_links(fs::path path) {
    std::error_code ec;
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(path, ec)); ++hops) {
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

// On Windows a reserved device name (NUL, CON, PRN, AUX, COM1-COM9, LPT1-LPT9), in any folder and
// with any extension, names a device, as does a path under \\.\; the file system reports no file
// there, so the name itself says that it is opened, not replaced.
bool names_windows_device([[maybe_unused]] const fs::path &path) {
#if defined(_WIN32)
    if (path.native().rfind(L"\\\\.\\", 0) == 0) return true;
    std::wstring stem = path.stem().native();
    for (wchar_t &c : stem)
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    if (stem == L"NUL" || stem == L"CON" || stem == L"PRN" || stem == L"AUX") return true;
    return stem.size() == 4 && (stem.starts_with(L"COM") || stem.starts_with(L"LPT")) &&
           stem[3] >= L'1' && stem[3] <= L'9';
#else
    return false;
#endif
}

// Opens and writes a file that is not replaced: a device, a FIFO. The cause of a failure; empty
// for none.
std::string write_through(const fs::path &path, std::string_view bytes) {
    std::FILE *file = std::fopen(path.string().c_str(), "wb");
    if (file == nullptr) return cause(errno);
    int failure = put_all(file, bytes);
    if (std::fclose(file) != 0 && failure == 0) failure = errno;
    return failure != 0 ? cause(failure) : "";
}

// Replaces the regular file at `path` (or makes it) in one step: the bytes go to a new file
// beside it, which is then renamed over it, so that `path` is the old file or the new one, whole.
// The new file keeps the permission bits of the old one; a read-only file is refused, as opening
// it would be. The cause of a failure; empty for none.
std::string replace(const fs::path &path, std::string_view bytes, const fs::file_status &old) {
    const bool existed = fs::exists(old);
    if (existed) {
        std::FILE *probe = std::fopen(path.string().c_str(), "r+b");  // changes nothing
        if (probe == nullptr) return cause(errno);
        std::fclose(probe);
    }
    // A short name of its own, so that a long name beside it still fits the folder's limit.
    std::random_device seed;
    std::mt19937_64 random(seed());
    fs::path temporary;
    std::FILE *file = nullptr;
    for (int tries = 0; tries < 100 && file == nullptr; ++tries) {
        char name[32];
        std::snprintf(name, sizeof name, ".morv-%012llx",
                      static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
        temporary = path.parent_path() / name;
        file = std::fopen(temporary.string().c_str(), "wbx");  // made here, never an old one
        if (file == nullptr && errno != EEXIST) break;
    }
    if (file == nullptr) {
        const std::string folder = path.has_parent_path() ? path.parent_path().string() : ".";
        const std::string why = cause(errno);
        return existed ? "no new file can be made in " + folder + " to replace it (" + why + ")"
                       : why;
    }
    int failure = put_all(file, bytes);
    if (std::fclose(file) != 0 && failure == 0) failure = errno;
    std::error_code ec;
    if (failure == 0 && existed)
        fs::permissions(temporary, old.permissions(), fs::perm_options::replace, ec);
    if (failure == 0 && !ec) fs::rename(temporary, path, ec);
    if (failure == 0 && ec) failure = ec.value();
    if (failure != 0) fs::remove(temporary, ec);
    return failure != 0 ? cause(failure) : "";
}

}  // namespace

std::optional<std::string> read_file(const std::string &path, std::string &error) {
    const bool standard = path == "-";
    const std::string name = standard ? "standard input" : path;
    std::FILE *file = standard ? stdin : std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        int failure = errno;
#if defined(_WIN32)
        // Windows refuses to open a folder as "Permission denied": said as POSIX says it.
        if (std::error_code ignored; failure == EACCES && fs::is_directory(path, ignored))
            failure = EISDIR;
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
        if (bytes.size() > max_input_bytes) {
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
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);  // of what the links lead to
    std::string failure;
    if (names_windows_device(path)) {
        failure = write_through(path, bytes);
    } else if (ec && ec != std::errc::no_such_file_or_directory) {
        failure = cause(ec.value());
    } else if (fs::exists(status) && !fs::is_regular_file(status)) {
        failure = write_through(path, bytes);  // /dev/stdout to a pipe too
    } else {
        // The file itself, beside which its new form is made: a link's target, to its end.
        std::error_code resolving;
        const fs::path target =
            fs::exists(status) ? fs::canonical(path, resolving) : through_links(path);
        failure = resolving ? cause(resolving.value()) : replace(target, bytes, status);
    }
    if (!failure.empty()) error = "cannot write " + path + ": " + failure;
    return failure.empty();
}

bool write_standard_output(std::string_view bytes, std::string &error) {
    static const bool binary = (binary_mode(stdout), true);
    (void)binary;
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
    if (flushed && closed) return true;
    const int failure = !flushed ? flush_error : errno;
    error = "cannot write standard output: " + cause(failure != 0 ? failure : EIO);
    return false;
}

}  // namespace morv::cli
