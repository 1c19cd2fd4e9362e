// The colour-code codec: ZCOLSTRING decodes a seven-character colour code into every colour
// string and attribute of the settings store, or sets the monochrome defaults in their place.
#include <array>
#include <cstring>
#include <mutex>
#include <string_view>

#include <morv/host.h>
#include <morv/routines.h>

#include "colour/names.h"
#include "core/text.h"
#include "settings/store.h"

namespace morv::colour {
namespace {

using morv::Text;
using morv::settings::colour_code_width;
using morv::settings::store;

constexpr int code_digits = 6;

// Which digits (1 to 6) fill the three-character slots of each colour string. Slot k starts at
// offset 4k (offsets count from 0); the separators at offsets 3, 7 and 11 and the terminator at
// 15 are never written.
struct Slots {
    char *target;
    std::array<int, 4> digits;  // 0: slot not written
};
constexpr std::array<Slots, 5> decoded_slots = {{
    {store.standard, {2, 3, 4, 5}},
    {store.qurtext, {6, 3, 0, 0}},
    {store.reverse, {4, 5, 2, 3}},
    {store.window, {1, 3, 0, 0}},
    {store.screen_trim, {1, 5, 0, 0}},
}};

// Each attribute is digit `foreground` + 16 × digit `background`, or a fixed monochrome value.
struct Attribute {
    int16_t *target;
    int foreground, background;
    int16_t monochrome;
};
constexpr std::array<Attribute, 6> attributes = {{
    {&store.standard_attribute, 2, 3, 15},
    {&store.qurtext_attribute, 6, 3, 7},
    {&store.reverse_attribute, 4, 5, 112},
    {&store.window_border_attribute, 1, 3, 7},
    {&store.screen_trim_attribute, 1, 5, 7},
    {&store.screen_background_attribute, 5, 1, 7},
}};

// Monochrome defaults: written over the first characters of their targets only. The second
// text is for a code in the "PA" form.
struct Monochrome {
    char *target;
    const char *ordinary;
    const char *pa_form;
    size_t count;
};
constexpr std::array<Monochrome, 7> monochrome_defaults = {{
    {store.standard, "W+ /N,N  /W", "N  /N,W  /W", 11},
    {store.reverse, "N  /W,W  /N", "W  /W,N  /N", 11},
    {store.colour_code, "0?0707", "007707", 6},
    {store.screen_trim, "N  /W", "N  /W", 5},
    {store.flashing, "W* /N", "W* /N", 5},
    {store.qurtext, "W  /N", "W  /N", 5},
    {store.window, "W  /N", "W  /N", 5},
}};

constexpr bool monochrome_counts_agree() {
    for (const Monochrome &d : monochrome_defaults)
        if (std::string_view(d.ordinary).size() != d.count ||
            std::string_view(d.pa_form).size() != d.count)
            return false;
    return true;
}
static_assert(monochrome_counts_agree(), "each count is the length of both of its texts");

// The code's first seven characters as the colour code, read no further than its own bytes.
void store_code(const Text &code) {
    morv::copy_bounded(store.colour_code, code.data(), static_cast<size_t>(code.size()),
                       colour_code_width);
}

bool pa_form(const Text &code) { return code.at(0) == 'P' && code.at(1) == 'A'; }

void decode_colour(const Text &code) {
    if (pa_form(code)) {
        // "PAabcde" becomes "Pbbddce" in the caller's own storage. A code too short for the
        // rewrite is rewritten only inside its own bytes; what lies past them reads as NUL.
        code.put(1, code.at(2));
        code.put(3, code.at(4));
    }
    std::array<int, code_digits + 1> digit{};  // digit[1] to digit[6]
    for (size_t i = 1; i <= code_digits; ++i)
        digit[i] = colour_digit(static_cast<char>(code.at(static_cast<int64_t>(i) - 1)));

    for (const Slots &slots : decoded_slots)
        for (size_t slot = 0; slot < slots.digits.size(); ++slot)
            if (slots.digits[slot] != 0)
                std::memcpy(slots.target + 4 * slot,
                            colour_names + 3 * digit[static_cast<size_t>(slots.digits[slot])], 3);
    morv::copy_string(store.flashing, store.reverse);

    for (const Attribute &a : attributes)
        *a.target = static_cast<int16_t>(digit[static_cast<size_t>(a.foreground)] +
                                         16 * digit[static_cast<size_t>(a.background)]);
    store_code(code);
}

void set_monochrome(const Text &code) {
    // Only a "PA" code is stored (and never rewritten); otherwise the seventh character stays.
    bool pa = pa_form(code);
    if (pa) store_code(code);
    for (const Monochrome &d : monochrome_defaults)
        std::memcpy(d.target, pa ? d.pa_form : d.ordinary, d.count);
    for (const Attribute &a : attributes) *a.target = a.monochrome;
}

}  // namespace
}  // namespace morv::colour

using morv::settings::colour_code_width;
using morv::settings::store;

extern "C" void morv_zcolstring(void) {
    // A code of another type than character is treated like a missing one: nothing changes.
    const bool decoding = morv_param_count() == 1 && (morv_param_type(1) & MORV_CHARACTER) != 0;
    const morv::Text code = decoding ? morv::Text::argument(1) : morv::Text();
    char previous[colour_code_width + 1];
    {
        // The whole decode is one step for every other thread: none sees a half-decoded store.
        std::lock_guard hold(morv::settings::store_lock);
        morv::copy_bounded(previous, store.colour_code, colour_code_width);
        if (decoding) {
            if (store.colour_flag == 1)
                morv::colour::decode_colour(code);
            else
                morv::colour::set_monochrome(code);
            store.explode_flag = store.colour_code[colour_code_width - 1] == 'Y' ? 1 : 0;
        }
    }
    previous[colour_code_width] = '\0';
    morv_return_string(previous);
}
