// Screen images for a terminal: code page 437 as UTF-8, attributes as ANSI SGR colours; and the
// checks of an image's shape that the terminal and the picture make.
#include <stdexcept>

#include <morv/view.h>

namespace morv::view {
namespace {

// Attribute byte: bit 7 blink (or bright background), bits 4-6 background, bit 3 intensity,
// bits 0-2 foreground.
constexpr unsigned blink_bit = 0x80;
constexpr unsigned intensity_bit = 0x08;

// The PC numbers its colours blue-green-red, ANSI red-green-blue.
constexpr int pc_to_ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// "1 byte", "3 bytes".
std::string count(size_t n, const char *thing) {
    return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

}  // namespace

// Only the low three bits index `pc_to_ansi`; the intensity bit picks the base instead. So 0x1E
// gives foreground 90 + 3 and background 40 + 4: "ESC[0;93;44m".
std::string sgr(uint8_t attribute, Bit7 bit7) {
    const unsigned foreground = attribute & 0x0Fu;
    // Under `Bit7::blink` bit 7 is masked off, so the background stays below 8 and takes base 40;
    // 0x9E gives 44 and ";5" there, but 104 as a bright background.
    const unsigned background =
        bit7 == Bit7::bright_background ? attribute >> 4 : (attribute >> 4) & 0x07u;
    // The leading 0 resets first, so blink from an earlier cell does not carry over.
    std::string out = "\x1b[0;";
    out += std::to_string((foreground & intensity_bit ? 90 : 30) + pc_to_ansi[foreground & 7]);
    out += ';';
    out += std::to_string((background & intensity_bit ? 100 : 40) + pc_to_ansi[background & 7]);
    if (bit7 == Bit7::blink && (attribute & blink_bit) != 0) out += ";5";
    out += 'm';
    return out;
}

// Returns a predicate for the caller to put its subject before, or an empty string when the shape
// is sound.
std::string image_fault(std::string_view image, int width) {
    // Tested first, because the width is a divisor below and a negative one would turn huge as a
    // size_t.
    if (width < 1)
        return "has rows of " + std::to_string(width) + " cells: a row holds at least one cell";
    if (image.empty()) return "is empty";
    if (image.size() % 2 != 0)
        return "holds " + count(image.size(), "byte") + ", not whole cells of 2 bytes";
    const size_t cells = image.size() / 2;
    // 4000 bytes at width 80 are 2000 cells, 25 rows; 4002 bytes leave one cell over.
    if (cells % static_cast<size_t>(width) != 0)
        return "holds " + count(cells, "cell") + ", not whole rows of " +
               count(static_cast<size_t>(width), "cell");
    return {};
}

std::string picture_fault(std::string_view image, int width) {
    // Must come first: it rules out a zero divisor and makes the row count exact.
    if (std::string fault = image_fault(image, width); !fault.empty()) return fault;
    const size_t columns = static_cast<size_t>(width), rows = image.size() / 2 / columns;
    if (columns <= max_picture_columns && rows <= max_picture_rows) return {};
    return "holds " + count(rows, "row") + " of " + count(columns, "cell") +
           ": too large to draw (at most " + std::to_string(max_picture_columns) +
           " cells a row and " + std::to_string(max_picture_rows) + " rows)";
}

std::string render_terminal(std::string_view image, const TerminalOptions &options) {
    if (std::string fault = image_fault(image, options.width); !fault.empty())
        throw std::invalid_argument("the screen image " + fault);
    const size_t row_bytes = 2 * static_cast<size_t>(options.width);
    std::string out;
    // An estimate, not a limit: a single colour sequence can take 10 bytes, and the string grows
    // as needed.
    out.reserve(image.size() * 3);
    for (size_t row = 0; row < image.size(); row += row_bytes) {
        for (size_t cell = row; cell < row + row_bytes; cell += 2) {
            const auto attribute = static_cast<uint8_t>(image[cell + 1]);
            // A colour is sent only where it changes. Testing `cell == row` first also keeps `cell
            // - 1` from reaching before the image.
            if (options.colour &&
                (cell == row || attribute != static_cast<uint8_t>(image[cell - 1])))
                out += sgr(attribute, options.bit7);
            out += cp437_to_utf8(image.substr(cell, 1));
        }
        // Ends the background before the line break; the next row therefore sends its colour anew.
        if (options.colour) out += "\x1b[0m";
        out += '\n';
    }
    return out;
}

}  // namespace morv::view
