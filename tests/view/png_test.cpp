// The PNG file of a picture: the pixels read back, and sizes that would wrap in a 32-bit size_t
// refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include <morv/view.h>

#include "tests/view/png_reader.h"

namespace {

using morv::view::Picture;

// An image of `chars` (UTF-8, as they look), every cell white on blue.
std::string image_of(const std::string &chars) {
    std::string image;
    for (char c : morv::view::utf8_to_cp437(chars)) {
        image += c;
        image += '\x1F';
    }
    return image;
}

TEST(Png, ThePngHoldsThePicture) {
    // Text, lines, shades and a block: rows alike and rows apart, so that each row filter counts.
    for (const auto &[chars, width] : {std::pair{"╔═╗ AB", 3}, {"░▒▓█ x", 2}, {"é", 1}}) {
        SCOPED_TRACE(chars);
        const Picture p = morv::view::draw(image_of(chars), {.width = width});
        const std::string png = morv::view::encode_png(p);
        std::string why;
        const auto decoded = morv::test::read_png(png, why);
        ASSERT_TRUE(decoded) << why;
        EXPECT_EQ(decoded->width, p.width);
        EXPECT_EQ(decoded->height, p.height);
        EXPECT_EQ(decoded->rgb, p.rgb);
    }
    EXPECT_THROW(morv::view::encode_png(Picture{}), std::invalid_argument);
}

TEST(Png, APngIsRefusedWhereItsSizeWrapsInsteadOfMatchingItsPixels) {
    // Each side's product with 3 taken modulo 2^32, as a 32-bit size_t would wrap it: the pixels
    // given are that many, so an unchecked 3 × width × height passes and the encoder reads past
    // them. Every target must refuse; a 64-bit one finds the sizes apart at once.
    constexpr int most = std::numeric_limits<int>::max();
    struct Case {
        int width, height;
    };
    for (const Case c :
         {Case{65536, 65537}, Case{21846, 65536}, Case{most, most}, Case{1431655766, 1}}) {
        const auto wrapped = static_cast<uint32_t>(3u * static_cast<uint32_t>(c.width) *
                                                   static_cast<uint32_t>(c.height));
        SCOPED_TRACE(std::to_string(c.width) + " × " + std::to_string(c.height) + " wraps to " +
                     std::to_string(wrapped));
        Picture p;
        p.width = c.width;
        p.height = c.height;
        p.rgb.resize(wrapped);
        EXPECT_THROW(morv::view::encode_png(p), std::invalid_argument);
    }
}

}  // namespace
