// names.h: the colour names and the colour-code digits, as the codec reads them. The codec writes
// them into the colour strings; the morv program reads them back to a person.
#ifndef MORV_COLOUR_NAMES_H
#define MORV_COLOUR_NAMES_H

#include <string_view>

namespace morv::colour {

// Colour number k's name is the three characters from 3k, padded with blanks.
inline constexpr char colour_names[] = "N  B  G  BG R  RB GR W  N+ B+ G+ BG+R+ RB+GR+W+ ";
static_assert(sizeof(colour_names) == 16 * 3 + 1);

// Colour number k's name without its padding ("BG+", "N"); k is held to 0..15.
constexpr std::string_view colour_name(int k) {
    std::string_view name(colour_names + 3 * (k < 0 ? 0 : k > 15 ? 15 : k), 3);
    return name.substr(0, name.find_last_not_of(' ') + 1);
}

// A colour digit is its character code minus '0', the code read as a signed byte, held to 0..15.
constexpr int colour_digit(char c) {
    const int colour = static_cast<signed char>(c) - '0';
    return colour < 0 ? 0 : colour > 15 ? 15 : colour;
}

}  // namespace morv::colour

#endif
