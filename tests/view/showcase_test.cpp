// The showcase as every machine draws it: the same pixels as doc/showcase.png, on Linux, under
// wine and on s390x alike, since the text glyphs are part of the library. Where the view writes
// PNG files (zlib found) the picture is compared with the file pixel for pixel; everywhere, its
// pixels' FNV-1a hash with that of the file's pixels, which the comparison also checks.
#include "cli/showcase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <morv/view.h>
#if MORV_VIEW_PNG
#include "tests/view/png_reader.h"
#endif

namespace {

// FNV-1a, 64 bits, of doc/showcase.png's pixels (RGB, row after row).
constexpr uint64_t showcase_pixels_hash = 0x3aeec54710e6eb7d;

uint64_t fnv1a(const std::vector<uint8_t> &bytes) {
    uint64_t hash = 0xcbf29ce484222325u;
    for (uint8_t b : bytes) hash = (hash ^ b) * 0x100000001b3u;
    return hash;
}

TEST(Showcase, IsDrawnAsDocShowcasePngOnEveryMachine) {
    const morv::view::Picture drawn = morv::view::draw(morv::cli::showcase_image());
    EXPECT_EQ(drawn.width, 960);
    EXPECT_EQ(drawn.height, 600);
    EXPECT_EQ(fnv1a(drawn.rgb), showcase_pixels_hash) << std::hex << fnv1a(drawn.rgb);
}

#if MORV_VIEW_PNG
std::string slurp(const char *path) {
    std::string bytes;
    if (FILE *f = std::fopen(path, "rb")) {
        char buffer[65536];
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            bytes.append(buffer, got);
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
    EXPECT_EQ(fnv1a(expected->rgb), showcase_pixels_hash) << std::hex << fnv1a(expected->rgb);

    const morv::view::Picture drawn = morv::view::draw(morv::cli::showcase_image());
    ASSERT_EQ(drawn.width, expected->width);
    ASSERT_EQ(drawn.height, expected->height);
    // The first pixel that differs, rather than a megabyte of bytes.
    for (int y = 0; y < drawn.height; ++y)
        for (int x = 0; x < drawn.width; ++x) {
            const size_t i = 3 * (static_cast<size_t>(y) * static_cast<size_t>(drawn.width) +
                                  static_cast<size_t>(x));
            const morv::view::Rgb want{expected->rgb[i], expected->rgb[i + 1],
                                       expected->rgb[i + 2]};
            ASSERT_EQ(drawn.at(x, y), want)
                << "pixel (" << x << ", " << y << ") of cell row " << y / morv::view::cell_height
                << ", column " << x / morv::view::cell_width;
        }
}
#endif

}  // namespace
