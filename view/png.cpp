// Pictures as PNG files: 8-bit RGB, not interlaced, each row filtered as libpng does by default
// (of the five filters, the one whose bytes, read as signed, sum to the least), deflated with
// zlib at its default level. The file is a signature and four kinds of chunk: IHDR, the IDATs,
// IEND, each with its CRC-32.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <stdexcept>
#include <vector>

#include <morv/view.h>

namespace morv::view {
namespace {

// a × b, or false where the product does not fit in a size_t (a 32-bit one wraps at 4 GiB).
bool multiply(size_t a, size_t b, size_t &product) {
    if (a != 0 && b > std::numeric_limits<size_t>::max() / a) return false;
    product = a * b;
    return true;
}

constexpr size_t bytes_per_pixel = 3;
constexpr size_t idat_bytes = size_t{1} << 20;  // each IDAT chunk holds at most this much

void put_u32(std::string &out, uint32_t value) {
    out += static_cast<char>(value >> 24);
    out += static_cast<char>(value >> 16);
    out += static_cast<char>(value >> 8);
    out += static_cast<char>(value);
}

// A chunk: its length, its type and data, and the CRC-32 of those two.
void put_chunk(std::string &out, const char (&type)[5], const uint8_t *data, size_t length) {
    put_u32(out, static_cast<uint32_t>(length));
    const size_t start = out.size();
    out.append(type, 4);
    out.append(reinterpret_cast<const char *>(data), length);
    const auto *typed = reinterpret_cast<const Bytef *>(out.data() + start);
    put_u32(out, static_cast<uint32_t>(crc32(0, typed, static_cast<uInt>(4 + length))));
}

uint8_t paeth(uint8_t a, uint8_t b, uint8_t c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// `row` filtered against `above` (null for the first row) into `out`: the filter's type byte,
// then the row's bytes under the filter that leaves the least to deflate.
void filter_row(const uint8_t *row, const uint8_t *above, size_t length,
                std::array<std::vector<uint8_t>, 5> &tried, std::vector<uint8_t> &out) {
    size_t best = 0, best_sum = std::numeric_limits<size_t>::max();
    for (size_t type = 0; type < tried.size(); ++type) {
        std::vector<uint8_t> &f = tried[type];
        f[0] = static_cast<uint8_t>(type);
        size_t sum = 0;
        for (size_t i = 0; i < length; ++i) {
            const uint8_t a = i >= bytes_per_pixel ? row[i - bytes_per_pixel] : 0;
            const uint8_t b = above != nullptr ? above[i] : 0;
            const uint8_t c =
                above != nullptr && i >= bytes_per_pixel ? above[i - bytes_per_pixel] : 0;
            const uint8_t predicted = type == 0   ? 0
                                      : type == 1 ? a
                                      : type == 2 ? b
                                      : type == 3 ? static_cast<uint8_t>((a + b) / 2)
                                                  : paeth(a, b, c);
            const auto value = static_cast<uint8_t>(row[i] - predicted);
            f[i + 1] = value;
            sum += value < 128 ? value : 256 - value;
        }
        if (sum < best_sum) best = type, best_sum = sum;
    }
    out.swap(tried[best]);
}

// The deflated rows as IDAT chunks into `out`; false when zlib fails (short of memory).
bool put_pixels(std::string &out, const Picture &picture, size_t stride) {
    z_stream z{};
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) return false;
    std::array<std::vector<uint8_t>, 5> tried;
    for (auto &f : tried) f.resize(stride + 1);
    std::vector<uint8_t> filtered(stride + 1), chunk(idat_bytes);
    z.next_out = chunk.data();
    z.avail_out = static_cast<uInt>(chunk.size());
    bool fine = true;
    for (int y = 0; fine && y <= picture.height; ++y) {
        const bool last = y == picture.height;
        if (!last) {
            const uint8_t *row = picture.rgb.data() + static_cast<size_t>(y) * stride;
            filter_row(row, y == 0 ? nullptr : row - stride, stride, tried, filtered);
            z.next_in = filtered.data();
            z.avail_in = static_cast<uInt>(filtered.size());
        }
        for (;;) {
            const int status = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            if (status == Z_STREAM_ERROR) {
                fine = false;
                break;
            }
            if (z.avail_out == 0 || (last && status == Z_STREAM_END)) {
                put_chunk(out, "IDAT", chunk.data(), chunk.size() - z.avail_out);
                z.next_out = chunk.data();
                z.avail_out = static_cast<uInt>(chunk.size());
            }
            if (last ? status == Z_STREAM_END : z.avail_in == 0 && z.avail_out != 0) break;
        }
    }
    deflateEnd(&z);
    return fine;
}

}  // namespace

std::string encode_png(const Picture &picture) {
    // Each size checked as it is made, so that none wraps in a 32-bit size_t; a row's filtered
    // bytes must also fit zlib's uInt.
    size_t stride = 0, pixels = 0, filtered = 0;
    if (picture.width <= 0 || picture.height <= 0 ||
        !multiply(bytes_per_pixel, static_cast<size_t>(picture.width), stride) ||
        !multiply(stride, static_cast<size_t>(picture.height), pixels) ||
        picture.rgb.size() != pixels)
        throw std::invalid_argument("the picture's size does not match its pixels");
    if (stride >= std::numeric_limits<uInt>::max() ||
        !multiply(stride + 1, static_cast<size_t>(picture.height), filtered) ||
        filtered > std::numeric_limits<uLong>::max())
        throw std::invalid_argument("the picture is too large for a PNG file");

    // The memory for the whole file, taken first: what deflate may at most make of the rows, in
    // IDAT chunks of 12 bytes each beyond their data, and the signature, IHDR and IEND.
    z_stream z{};
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) throw std::bad_alloc();
    const size_t deflated = deflateBound(&z, static_cast<uLong>(filtered));
    deflateEnd(&z);
    std::string out;
    out.reserve(deflated + (deflated / idat_bytes + 1) * 12 + 64);

    out.append("\x89PNG\r\n\x1a\n", 8);
    std::array<uint8_t, 13> header{};
    for (int i = 0; i < 4; ++i) {
        header[static_cast<size_t>(i)] = static_cast<uint8_t>(picture.width >> (24 - 8 * i));
        header[static_cast<size_t>(4 + i)] = static_cast<uint8_t>(picture.height >> (24 - 8 * i));
    }
    header[8] = 8;  // bits a channel
    header[9] = 2;  // RGB; compression, filter method and interlacing 0
    put_chunk(out, "IHDR", header.data(), header.size());
    if (!put_pixels(out, picture, stride)) throw std::bad_alloc();
    put_chunk(out, "IEND", header.data(), 0);
    out.shrink_to_fit();  // a PNG is mostly far smaller than its bound
    return out;
}

}  // namespace morv::view
