// A suggestion for a mistyped name: the known name nearest to it.
#ifndef MORV_CLI_SUGGEST_H
#define MORV_CLI_SUGGEST_H

#include <string>
#include <string_view>
#include <vector>

namespace morv::cli {

// The edits that make `a` into `b`: characters inserted, removed, replaced, or two neighbours
// swapped (optimal string alignment distance).
size_t edit_distance(std::string_view a, std::string_view b);

// The one name of `known` nearest to `typed`, if it is near enough to be what was meant (at most
// 2 edits, fewer than half of the typed characters); empty where none is, or two are as near.
std::string nearest(std::string_view typed, const std::vector<std::string> &known);

}  // namespace morv::cli

#endif
