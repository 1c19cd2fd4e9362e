// Reading screen images and writing output files for the morv program.
#ifndef MORV_CLI_FILES_H
#define MORV_CLI_FILES_H

#include <optional>
#include <string>
#include <string_view>

namespace morv::cli {

// A file of at most this many bytes is read; a larger one is no screen image.
inline constexpr size_t max_input_bytes = size_t{16} << 20;

// The bytes of the file at `path`; nullopt with `error` set (naming the file and the cause) when
// it cannot be read or is larger than max_input_bytes.
std::optional<std::string> read_file(const std::string &path, std::string &error);

// Writes `bytes` to a temporary file beside `path` and renames it to `path`, so that `path` is
// whole or untouched. False with `error` set when it cannot.
bool write_file(const std::string &path, std::string_view bytes, std::string &error);

}  // namespace morv::cli

#endif
