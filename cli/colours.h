// morv colours: a colour code decoded into every colour string and attribute.
#ifndef MORV_CLI_COLOURS_H
#define MORV_CLI_COLOURS_H

#include <string>
#include <string_view>

namespace morv::cli {

// The decode of `code` on a colour screen (or, with `monochrome`, a monochrome one): every colour
// string and attribute the decode sets, each attribute in words and, with `colour`, as a swatch
// in its colours; then what each of the code's characters chooses.
std::string colours_report(std::string_view code, bool monochrome, bool colour);

}  // namespace morv::cli

#endif
