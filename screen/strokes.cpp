// The stroke classifier: the stroke a neighbour's character sends toward a cell.
#include "screen/strokes.h"

namespace morv::screen {
namespace {

constexpr bool codes_distinct_box_characters(const StrokeSet &set) {
    for (size_t i = 0; i < set.codes.size(); ++i) {
        if (set.codes[i] < first_box_code || set.codes[i] > last_box_code) return false;
        for (size_t j = 0; j < i; ++j)
            if (set.codes[i] == set.codes[j]) return false;
    }
    return true;
}

constexpr bool sets_disjoint(const StrokeSet &a, const StrokeSet &b) {
    for (uint8_t x : a.codes)
        for (uint8_t y : b.codes)
            if (x == y) return false;
    return true;
}

// Pairs in direction order, each its single set first: graph_type indexes them so.
constexpr bool sets_in_pairs() {
    for (size_t pair = 0; pair < 4; ++pair) {
        const StrokeSet &single = stroke_sets[2 * pair];
        const StrokeSet &twin = stroke_sets[2 * pair + 1];
        if (single.direction != static_cast<int16_t>(pair + 1) ||
            twin.direction != single.direction)
            return false;
        if (single.digit != single_stroke || twin.digit != double_stroke) return false;
        if (!codes_distinct_box_characters(single) || !codes_distinct_box_characters(twin))
            return false;
        if (!sets_disjoint(single, twin)) return false;
    }
    return true;
}
static_assert(sets_in_pairs());

// Whether the character's code is one of the set's.
constexpr bool in_set(const StrokeSet &set, uint8_t code) {
    for (uint8_t c : set.codes)
        if (c == code) return true;
    return false;
}

// For each side a neighbour can lie on (above, right, below, left), the stroke digit that every
// code sends toward the cell: the digit of the first set of that side that holds the code.
constexpr std::array<std::array<char, 256>, 4> strokes_toward = [] {
    std::array<std::array<char, 256>, 4> table{};
    for (size_t side = 0; side < table.size(); ++side)
        for (size_t code = 0; code < 256; ++code) {
            const auto c = static_cast<uint8_t>(code);
            const StrokeSet &single = stroke_sets[2 * side];
            const StrokeSet &twin = stroke_sets[2 * side + 1];
            table[side][code] = in_set(single, c) ? single.digit
                                : in_set(twin, c) ? twin.digit
                                                  : no_stroke;
        }
    return table;
}();

}  // namespace

int graph_type(int16_t character, int16_t direction) {
    // Above, to the right and below have a side of their own; every other value is to the left.
    const size_t side = direction >= neighbour_above && direction <= neighbour_below
                            ? static_cast<size_t>(direction - neighbour_above)
                            : 3;
    // The character is compared on its low 8 bits, so that a sign-extended byte matches too.
    return strokes_toward[side][static_cast<uint8_t>(character)];
}

}  // namespace morv::screen
