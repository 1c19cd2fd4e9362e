// The settings store: one process-wide record of every colour, display and application setting.
// It starts at its load values and is never reset, saved or reloaded by the routines.
#ifndef MORV_COLOUR_STORE_H
#define MORV_COLOUR_STORE_H

#include <cstdint>

namespace morv::colour {

// A colour string: at most 15 characters, the 16th byte always a terminator.
constexpr uint16_t colour_string_width = 15;
// The procedure and application names: at most 8 characters in a 10-byte field.
constexpr uint16_t name_width = 8;

struct Store {
    char colour_code[8];  // seven characters and a terminator
    char standard[16];
    char reverse[16];
    char screen_trim[16];
    char window[16];
    char qurtext[16];
    char flashing[16];
    int16_t standard_attribute;
    int16_t reverse_attribute;
    int16_t window_border_attribute;
    int16_t screen_trim_attribute;
    int16_t screen_background_attribute;
    int16_t qurtext_attribute;
    int16_t colour_flag;  // exactly 1 means colour, anything else monochrome
    int16_t explode_flag;

    char procedure_name[10];
    int16_t spooled_flag;
    int16_t last_get;
    int16_t fade_flag;
    int16_t found_flag;
    int16_t shadow_flag;
    int16_t network_flag;
    int16_t menu_border;
    int16_t popup_border;
    char application_name[10];
};

// At load: blank colour-string slots, zero attributes, monochrome mode.
inline constexpr Store store_at_load = {
    .colour_code = "4>3>10Y",
    .standard = "   /   ,   /   ",
    .reverse = "   /   ,   /   ",
    .screen_trim = "   /   ,   /   ",
    .window = "   /   ,   /   ",
    .qurtext = "   /   ,   /   ",
    .flashing = "   /   ,   /   ",
    .standard_attribute = 0,
    .reverse_attribute = 0,
    .window_border_attribute = 0,
    .screen_trim_attribute = 0,
    .screen_background_attribute = 0,
    .qurtext_attribute = 0,
    .colour_flag = 0,
    .explode_flag = 0,
    .procedure_name = "        ",
    .spooled_flag = 0,
    .last_get = 0,
    .fade_flag = 0,
    .found_flag = 0,
    .shadow_flag = 0,
    .network_flag = 0,
    .menu_border = 0,
    .popup_border = 0,
    .application_name = "        ",
};

extern Store store;

}  // namespace morv::colour

#endif
