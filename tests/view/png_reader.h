// A reader of the PNG files the view writes and of doc/showcase.png: 8-bit RGB, not interlaced,
// any row filter; every chunk's CRC checked. Built on zlib alone, so that the pictures are read
// back on every target the tests run on.
#ifndef MORV_TESTS_VIEW_PNG_READER_H
#define MORV_TESTS_VIEW_PNG_READER_H

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morv::test {

// Turns the bytes of a PNG file into plain RGB pixels, with zlib doing the checksums and the
// inflating. read_png works in three stages: it walks the chunks for the size and the compressed
// data, inflates that data in one call, then undoes the row filters from the top row down. Each
// stage needs the one before: the size fixes how many bytes must inflate, and a filtered row may
// be predicted from the finished row above it. The pixels come out as three bytes each, row after
// row without padding.
struct DecodedPng {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

// Big-endian: 00 00 03 C0 gives 960. The inner cast to uint8_t matters where char is signed, as a
// byte like C0 would otherwise extend to FFFFFFC0 and swamp the others. The caller makes sure that
// four bytes are there.
inline uint32_t png_u32(std::string_view bytes, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3]));
}

// The pixels of `png`, or nothing where it is not such a file (`why` says what is wrong).
inline std::optional<DecodedPng> read_png(std::string_view png, std::string &why) {
    if (png.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8))
        return why = "no signature", std::nullopt;
    DecodedPng out;
    std::string deflated;
    bool ended = false;
    for (size_t at = 8; !ended;) {
        // A chunk takes 12 bytes besides its data: length, type and CRC, four each. `at` never
        // passes the end, so the subtraction cannot wrap.
        if (png.size() - at < 12) return why = "cut short", std::nullopt;
        const uint32_t length = png_u32(png, at);
        if (png.size() - at - 12 < length) return why = "a chunk runs past the end", std::nullopt;
        const std::string_view type = png.substr(at + 4, 4), data = png.substr(at + 8, length);
        // The CRC covers the type and the data but not the length field, hence the start at + 4
        // and the four extra bytes.
        const auto crc = crc32(0, reinterpret_cast<const Bytef *>(png.data() + at + 4), length + 4);
        if (crc != png_u32(png, at + 8 + length))
            return why = "a chunk's CRC is wrong", std::nullopt;
        if (type == "IHDR") {
            // The length is tested first, so that data[8] to data[12] are read only when they
            // exist.
            if (length != 13 || data[8] != 8 || data[9] != 2 || data[12] != 0)
                return why = "not 8-bit RGB, not interlaced", std::nullopt;
            out.width = static_cast<int>(png_u32(data, 0));
            out.height = static_cast<int>(png_u32(data, 4));
        } else if (type == "IDAT") {
            // One zlib stream may be spread over several IDAT chunks, so they are joined before
            // inflating.
            deflated += data;
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    const size_t stride = 3 * static_cast<size_t>(out.width);
    // Each row is preceded by its filter byte: 960 pixels make a stride of 2880 and 2881 bytes
    // here.
    std::vector<uint8_t> raw((stride + 1) * static_cast<size_t>(out.height));
    uLongf raw_length = static_cast<uLongf>(raw.size());
    // Too much data makes uncompress fail; too little leaves raw_length short of the buffer, which
    // the second test catches.
    if (uncompress(raw.data(), &raw_length, reinterpret_cast<const Bytef *>(deflated.data()),
                   static_cast<uLong>(deflated.size())) != Z_OK ||
        raw_length != raw.size())
        return why = "the pixels do not inflate to whole rows", std::nullopt;
    out.rgb.resize(stride * static_cast<size_t>(out.height));
    for (size_t y = 0; y < static_cast<size_t>(out.height); ++y) {
        const uint8_t filter = raw[y * (stride + 1)];
        const uint8_t *in = &raw[y * (stride + 1) + 1];
        uint8_t *row = &out.rgb[y * stride];
        const uint8_t *above = y > 0 ? row - stride : nullptr;
        for (size_t i = 0; i < stride; ++i) {
            // Neighbours come from the rebuilt bytes, not the filtered ones: a is the same channel
            // one pixel to the left, b the byte above, c the one above a. Outside the picture they
            // count as 0.
            const int a = i >= 3 ? row[i - 3] : 0, b = above ? above[i] : 0;
            const int c = above && i >= 3 ? above[i - 3] : 0;
            int predicted = 0;
            switch (filter) {
                case 0:
                    break;
                case 1:
                    predicted = a;
                    break;
                case 2:
                    predicted = b;
                    break;
                case 3:
                    predicted = (a + b) / 2;
                    break;
                case 4: {
                    // Picks the neighbour nearest to a + b - c, ties going to a, then b. With a =
                    // 10, b = 20, c = 12, p is 18 and the distances are 8, 2 and 6, so b is
                    // chosen.
                    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b),
                              pc = std::abs(p - c);
                    predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                    break;
                }
                default:
                    return why = "an unknown row filter", std::nullopt;
            }
            // The sum is meant to wrap modulo 256: 250 + 10 gives 4.
            row[i] = static_cast<uint8_t>(in[i] + predicted);
        }
    }
    return out;
}

}  // namespace morv::test

#endif
