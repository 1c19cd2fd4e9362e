// Samples to choose from: the graphics strip of candidate graphics characters around the
// current one, and the chart of every foreground on every background colour.
#include <cstdint>

#include <morv/host.h>
#include <morv/routines.h>

#include "core/text.h"

namespace morv::screen {
namespace {

// The strip: 38 slots, one every second cell, so a slot's character is every fourth byte.
// The current code always sits in slot 18, whose attribute is byte 73.
constexpr int strip_slots = 38;
constexpr int current_slot = 18;
constexpr int64_t slot_bytes = 4;
constexpr int64_t highlight_byte = slot_bytes * current_slot + 1;
static_assert(highlight_byte == 73);

// Codes offered in the strip; the others show as spaces.
constexpr int first_offered = 127;  // ⌂
constexpr int last_offered = 254;   // ■
constexpr uint8_t blank = ' ';

// The chart: row b for background b, 96 bytes a row; foreground f's square at byte 6f.
constexpr uint8_t square = 0xFE;  // ■
constexpr int backgrounds = 8;
constexpr int foregrounds = 16;
constexpr int64_t chart_row_bytes = 96;
constexpr int64_t square_bytes = 6;
static_assert(chart_row_bytes * (backgrounds - 1) + square_bytes * (foregrounds - 1) + 1 == 763);

}  // namespace
}  // namespace morv::screen

using namespace morv::screen;

extern "C" void morv_setglist(void) {
    const morv::Text strip = morv::Text::argument(1);
    const int current = morv_param_int(2);
    const auto highlight = static_cast<uint8_t>(morv_param_int(3));

    // Writes outside the strip are dropped: a short strip gets the slots that it holds.
    for (int k = 0; k < strip_slots; ++k) {
        const int code = current - current_slot + k;
        const bool offered = code >= first_offered && code <= last_offered;
        strip.put(slot_bytes * k, offered ? static_cast<uint8_t>(code) : blank);
    }
    strip.put(highlight_byte, highlight);
    morv_return_nil();
}

extern "C" void morv_zccombos(void) {
    const morv::Text chart = morv::Text::argument(1);

    // Writes outside the chart are dropped: a short chart gets the squares that it holds.
    for (int background = 0; background < backgrounds; ++background)
        for (int foreground = 0; foreground < foregrounds; ++foreground) {
            const int64_t offset = chart_row_bytes * background + square_bytes * foreground;
            chart.put(offset, square);
            chart.put(offset + 1, static_cast<uint8_t>(16 * background + foreground));
        }
    morv_return_nil();
}
