// Reading screen images and writing output files for the morv program.
#ifndef MORV_CLI_FILES_H
#define MORV_CLI_FILES_H

#include <optional>
#include <string>
#include <string_view>

namespace morv::cli {

// A file of at most this many bytes is read; a larger one is no screen image.
inline constexpr size_t max_input_bytes = size_t{16} << 20;

// The bytes of the file at `path`, or of standard input for "-"; nullopt with `error` set
// (naming the file and the cause) when it cannot be read or is larger than max_input_bytes.
std::optional<std::string> read_file(const std::string &path, std::string &error);

// Writes `bytes` to `path` as a program's output is written: "-" is standard output; a path that
// is not a regular file (a device, a FIFO) is opened and written; a symbolic link is followed and
// its target written; a regular file is replaced in one step once the bytes are whole (a new file
// beside it renamed over it, with the old one's permission bits), so that it is the old file or
// the new one, never a part. False with `error` set when it cannot.
bool write_file(const std::string &path, std::string_view bytes, std::string &error);

// Writes `bytes` to standard output and flushes them; false with `error` set when it cannot.
bool write_standard_output(std::string_view bytes, std::string &error);

// Flushes and closes standard output, as the program's last step, so that a failed write there
// (a full disk, /dev/full) is seen; false with `error` set when it failed.
bool close_standard_output(std::string &error);

}  // namespace morv::cli

#endif
