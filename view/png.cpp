// Pictures as PNG files: 8-bit RGB, written with libpng into memory.
#include <png.h>

#include <csetjmp>
#include <new>
#include <stdexcept>

#include <morv/view.h>

namespace morv::view {
namespace {

// The PNG's bytes go into a string whose memory encode_png took beforehand; should it fall short
// and more be not there, the error goes back through libpng, not as an exception through it.
void append(png_structp png, png_bytep data, size_t length) {
    bool appended = true;
    try {
        static_cast<std::string *>(png_get_io_ptr(png))
            ->append(reinterpret_cast<const char *>(data), length);
    } catch (const std::bad_alloc &) {
        appended = false;
    }
    if (!appended) png_error(png, "out of memory");
}

// The most bytes a PNG of the picture takes: the rows with their filter bytes, as deflate's
// stored blocks (5 bytes each 16 KiB, and the zlib header and check) in IDAT chunks of 8 KiB
// (12 bytes each), and the other chunks; 1/512 over the rows covers what the blocks and chunks
// add.
size_t png_bound(const Picture &picture) {
    const size_t rows = static_cast<size_t>(picture.height) *
                        (1 + 3 * static_cast<size_t>(picture.width));
    return rows + rows / 512 + 1024;
}

void flush(png_structp) {}

// libpng reports an error by jumping back here, so nothing with a destructor lives in this frame.
bool write_rows(png_structp png, png_infop info, const Picture &picture, std::string *out) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, append, flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t stride = 3 * static_cast<size_t>(picture.width);
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, picture.rgb.data() + static_cast<size_t>(y) * stride);
    png_write_end(png, info);
    return true;
}

}  // namespace

std::string encode_png(const Picture &picture) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgb.size() !=
            3 * static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height))
        throw std::invalid_argument("the picture's size does not match its pixels");
    std::string out;
    out.reserve(png_bound(picture));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    const bool written = info != nullptr && write_rows(png, info, picture, &out);
    png_destroy_write_struct(&png, &info);
    if (!written) throw std::runtime_error("libpng could not encode the picture");
    out.shrink_to_fit();  // a PNG is mostly far smaller than its bound
    return out;
}

}  // namespace morv::view
