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

// What became of an output.
enum class Written {
    done,
    failed,   // `error` names the path, the cause and what is left of the file
    refused,  // binary output to a terminal, not allowed: nothing was written
};

// Writes `bytes` to `path` as a shell's `>` writes a program's output: "-" is standard output,
// and so are /dev/stdout, /dev/stderr and /dev/fd/N the descriptors they name, and any path that
// is the file standard output or standard error writes to (on Windows the same volume and file
// index): written through that descriptor, appended to where `>>` opened it. Any other path is
// opened as given, links followed by the system: a device or a FIFO is written; a regular file
// is made (0666 less the umask) or cut to nothing and written, keeping its owner, mode and
// links. A file this call made and could not finish (a failed write, or SIGINT, SIGTERM or
// SIGHUP while it is written) is removed; one that was there before is left as the failure cut
// it, a start of the new bytes and nothing of the old, and `error` says so. Where `terminal` is
// false, a path that opens a terminal is refused (binary output that would garble it).
Written write_file(const std::string &path, std::string_view bytes, std::string &error,
                   bool terminal = true);

// Whether `path` ("-": standard output) leads to a terminal (a Windows console): what
// write_file(…, false) would refuse, asked before the output is made. Nothing is made or cut.
bool leads_to_terminal(const std::string &path);

// Writes `bytes` to standard output and flushes them; false with `error` set when it cannot.
bool write_standard_output(std::string_view bytes, std::string &error);

// Flushes and closes standard output, as the program's last step, so that a failed write there
// (a full disk, /dev/full) is seen; false with `error` set when it failed. A program that wrote
// nothing there does not fail because it was closed.
bool close_standard_output(std::string &error);

}  // namespace morv::cli

#endif
