// The showcase: a screen of the designer's kind, composed by the routines.
#ifndef MORV_CLI_SHOWCASE_H
#define MORV_CLI_SHOWCASE_H

#include <string>

namespace morv::cli {

inline constexpr int showcase_width = 80;
inline constexpr int showcase_rows = 25;

// The screen image, 25 rows of 80 cells, as SaveScreen( 0, 0, 24, 79 ) would give it. It leaves
// the settings store in colour mode with the showcase's colour code decoded.
std::string showcase_image();

// The showcase image with each swatch of the colour chart written as its attribute in hex (" 1F"),
// for output without colours, where every swatch would look alike.
std::string with_chart_numbers(std::string image);

// What each part of the screen is and which routine made it, in UTF-8, one line each; without
// `colour`, for the screen with_chart_numbers gives.
std::string showcase_legend(bool colour);

}  // namespace morv::cli

#endif
