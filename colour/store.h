// The settings store: one process-wide record of every colour, display and application setting.
// It starts at its load values and is never reset, saved or reloaded.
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

extern Store store;

}  // namespace morv::colour

#endif
