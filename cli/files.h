// Reading screen images and writing output files for the morv program.
#ifndef MORV_CLI_FILES_H
#define MORV_CLI_FILES_H

#include <optional>
#include <string>
#include <string_view>

namespace morv::cli {

// A screen image holds at most this many bytes; a file one byte longer is read too, for the
// end-of-file byte 0x1A that MemoWrit() writes after it.
inline constexpr size_t max_input_bytes = size_t{16} << 20;

// The bytes of the file at `path`, or of standard input for "-"; nullopt with `error` set
// (naming the file and the cause) when it cannot be read or is larger than max_input_bytes.
std::optional<std::string> read_file(const std::string &path, std::string &error);

// Writes `bytes` to `path` as a shell's `>` writes a program's output: "-" is standard output,
// and so are /dev/stdout, /dev/stderr and /dev/fd/N the descriptors they name. Any other path is
// opened as given, links followed by the system: a device or a FIFO is written; a regular file
// is made (0666 less the umask) or written over from its start and cut to length, keeping its
// owner, mode and links, once room for `bytes` is made where the file system can tell, so that a
// full disk leaves the old file whole. The file that standard output writes to is written
// through standard output (appended to where `>>` opened it). False with `error` set (naming the
// path and the cause) when it cannot.
bool write_file(const std::string &path, std::string_view bytes, std::string &error);

// Writes `bytes` to standard output and flushes them; false with `error` set when it cannot.
bool write_standard_output(std::string_view bytes, std::string &error);

// Flushes and closes standard output, as the program's last step, so that a failed write there
// (a full disk, /dev/full) is seen; false with `error` set when it failed. A program that wrote
// nothing there does not fail because it was closed.
bool close_standard_output(std::string &error);

}  // namespace morv::cli

#endif
