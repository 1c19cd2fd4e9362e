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

}  // namespace

int in_set(const std::array<uint8_t, stroke_set_size> &codes, int16_t character) {
    const auto code = static_cast<uint8_t>(character);
    for (uint8_t c : codes)
        if (c == code) return in_set_found;
    return in_set_absent;
}

int graph_type(int16_t character, int16_t direction) {
    // Above, to the right and below have a pair of their own; every other value is to the left.
    const size_t pair = direction >= neighbour_above && direction <= neighbour_below
                            ? static_cast<size_t>(direction - neighbour_above)
                            : 3;
    const StrokeSet &single = stroke_sets[2 * pair];
    const StrokeSet &twin = stroke_sets[2 * pair + 1];
    if (in_set(single.codes, character) > in_set_threshold) return single.digit;
    if (in_set(twin.codes, character) > in_set_threshold) return twin.digit;
    return no_stroke;
}

}  // namespace morv::screen
