// morv colours: a colour code decoded into every colour string and attribute.
#ifndef MORV_CLI_COLOURS_H
#define MORV_CLI_COLOURS_H

#include <string>
#include <string_view>
#include <vector>

namespace morv::cli {

// The decode of `code` on a colour screen (or, with `monochrome`, a monochrome one): every colour
// string and attribute the decode sets, each attribute in words and, with `colour`, as a swatch
// in its colours; then what each of the code's characters chooses.
std::string colours_report(std::string_view code, bool monochrome, bool colour);

// The characters of a colour code that ZCOLSTRING stores and reads: the first seven.
inline constexpr size_t colour_code_characters = 7;

// A colour code given on the command line as the routines will see it: its UTF-8 characters in
// code page 437, as a screen holds them ('?' for a character that none of its codes shows); an
// argument that is not UTF-8 is taken as code page 437 bytes as they are. What is lost on the way
// (a character with no code, the characters past the seventh) is said in `warnings`, a line each.
std::string colour_code_argument(std::string_view argument, std::vector<std::string> &warnings);

}  // namespace morv::cli

#endif
