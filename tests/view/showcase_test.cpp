// The showcase as every machine draws it: the same pixels as doc/showcase.png, on Linux, under
// wine and on s390x alike, since the text glyphs are part of the library.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <morv/view.h>

#include "cli/showcase.h"
#include "tests/view/png_reader.h"

namespace {

std::string slurp(const char *path) {
    std::string bytes;
    if (FILE *f = std::fopen(path, "rb")) {
        char buffer[65536];
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, got);
        std::fclose(f);
    }
    return bytes;
}

TEST(Showcase, IsDrawnPixelForPixelAsDocShowcasePng) {
    const std::string file = slurp(MORV_SHOWCASE_PNG);
    ASSERT_FALSE(file.empty()) << "cannot read " << MORV_SHOWCASE_PNG;
    std::string why;
    const auto expected = morv::test::read_png(file, why);
    ASSERT_TRUE(expected) << MORV_SHOWCASE_PNG << ": " << why;

    const morv::view::Picture drawn = morv::view::draw(morv::cli::showcase_image());
    ASSERT_EQ(drawn.width, expected->width);
    ASSERT_EQ(drawn.height, expected->height);
    // The first cell that differs, rather than a megabyte of bytes.
    for (int y = 0; y < drawn.height; ++y)
        for (int x = 0; x < drawn.width; ++x) {
            const size_t i = 3 * (static_cast<size_t>(y) * static_cast<size_t>(drawn.width) +
                                  static_cast<size_t>(x));
            const morv::view::Rgb want{expected->rgb[i], expected->rgb[i + 1], expected->rgb[i + 2]};
            ASSERT_EQ(drawn.at(x, y), want)
                << "pixel (" << x << ", " << y << ") of cell row " << y / morv::view::cell_height
                << ", column " << x / morv::view::cell_width;
        }
}

}  // namespace
