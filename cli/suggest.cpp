// A suggestion for a mistyped name, as git gives one for a mistyped command.
#include "cli/suggest.h"

#include <algorithm>

namespace morv::cli {

size_t edit_distance(std::string_view a, std::string_view b) {
    // Three rows of the table: two back for a swap of neighbours.
    std::vector<size_t> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
    // Row 0: an empty prefix of `a` becomes the first j characters of `b` by j insertions.
    for (size_t j = 0; j <= b.size(); ++j) previous[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t replace = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, replace});
            // For "ab" and "ba", i = j = 2 takes before[0] + 1 = 1, where the other edits give 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                current[j] = std::min(current[j], before[j - 2] + 1);
        }
        // The row just filled becomes `previous`, the one above it `before`; the oldest is reused
        // and wholly overwritten.
        before.swap(previous);
        previous.swap(current);
    }
    return previous[b.size()];
}

std::string nearest(std::string_view typed, const std::vector<std::string> &known) {
    std::string best;
    size_t best_distance = 0;
    bool tied = false;
    for (const std::string &name : known) {
        const size_t distance = edit_distance(typed, name);
        // A strictly nearer name clears an earlier tie; the same name listed twice is no tie.
        if (best.empty() || distance < best_distance) {
            best = name, best_distance = distance, tied = false;
        } else if (distance == best_distance && name != best) {
            tied = true;
        }
    }
    // Distance 0 means the name is already known. Four typed characters allow one edit (2 < 4) but
    // not two; two need at least five.
    if (best.empty() || tied || best_distance == 0 || best_distance > 2 ||
        2 * best_distance >= typed.size())
        return "";
    return best;
}

}  // namespace morv::cli
