// The settings store at load: blank colour-string slots, zero attributes, monochrome mode.
#include "colour/store.h"

namespace morv::colour {

Store store = {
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

}  // namespace morv::colour
