// morv: paints the showcase, shows and draws saved screen images, decodes colour codes.
//
// Exit status: 0 done, 2 bad input (usage, or an input file that cannot be read or is no screen
// image; nothing is written then), 1 an output that cannot be written (standard output too), no
// font to draw with, or too little memory.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include <morv/routines.h>
#include <morv/view.h>

#include "cli/colours.h"
#include "cli/files.h"
#include "cli/showcase.h"

namespace {

using morv::cli::read_file;
using morv::cli::write_file;

constexpr int bad_input = 2;
constexpr int failed = 1;

// Every message goes out with its control characters escaped: a file name may hold any byte.
int complain(const std::string &message, int status) {
    std::fprintf(stderr, "morv: %s\n", morv::view::terminal_safe(message).c_str());
    return status;
}

// Colour on a terminal unless NO_COLOR is set (to anything but empty) or TERM is "dumb";
// --color=always and --color=never decide regardless.
bool use_colour(const std::string &mode) {
    if (mode == "always") return true;
    if (mode == "never") return false;
    const char *no_colour = std::getenv("NO_COLOR");
    const char *term = std::getenv("TERM");
    return ::isatty(STDOUT_FILENO) == 1 && (no_colour == nullptr || *no_colour == '\0') &&
           !(term != nullptr && std::string(term) == "dumb");
}

constexpr int max_width = 100000;

// --width: a decimal number of cells, 1 to max_width. Decimal only, whatever its leading zeros
// ("010" is ten); no sign, no blanks.
std::optional<int> parse_width(const std::string &text, std::string &error) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        error = "--width: " + text + " is not a number";
        return std::nullopt;
    }
    int width = 0;
    const auto [stop, failure] = std::from_chars(text.data(), text.data() + text.size(), width);
    if (failure != std::errc{} || width < 1 || width > max_width) {
        error = "--width: " + text + " is not from 1 to " + std::to_string(max_width);
        return std::nullopt;
    }
    return width;
}

// MemoWrit() ends the file it writes with the end-of-file byte 0x1A; a screen image is whole
// cells of 2 bytes, so an odd size ending in 0x1A is an image with that byte behind it.
constexpr char end_of_file = '\x1A';

// Whether `image` holds the 4-byte cells of Harbour's own screen buffer (a 16-bit character, its
// colour, then flags 0-3, mostly 0), which its SaveScreen() gives while the compatible buffer is
// off. In a screen of 2-byte cells those flag bytes would be the attributes of every other cell:
// black backgrounds, more than half of them black on black, which no real screen shows. Such a
// buffer is whole rows of `width` 4-byte cells; an image that is not cannot be one.
bool holds_wide_cells(std::string_view image, int width) {
    const size_t row = 4 * static_cast<size_t>(width);
    if (image.empty() || image.size() % row != 0 ||
        image.find_first_not_of('\0') == std::string_view::npos)
        return false;
    size_t zero_flags = 0;
    for (size_t flags = 3; flags < image.size(); flags += 4) {
        if (static_cast<uint8_t>(image[flags]) > 3) return false;
        zero_flags += image[flags] == 0;
    }
    return zero_flags > image.size() / 8;
}

// The screen image in `path` ("-": standard input), checked against rows of `width` cells;
// nullopt with a message out.
std::optional<std::string> read_image(const std::string &path, int width, std::string &error) {
    std::optional<std::string> image = read_file(path, error);
    if (!image) return std::nullopt;
    const std::string name = path == "-" ? "standard input" : path;
    if (image->size() % 2 == 1 && image->back() == end_of_file) image->pop_back();
    if (holds_wide_cells(*image, width)) {
        error = name +
                " holds 4-byte cells, as Harbour keeps its screen while its compatible buffer is "
                "off, not the 2-byte cells (character, attribute) that the routines take: save "
                "the screen with SaveScreen() in a program linked with morv's Harbour library, "
                "which turns that buffer on";
        return std::nullopt;
    }
    if (std::string fault = morv::view::image_fault(*image, width); !fault.empty()) {
        error = name + " " + fault;
        if (fault.find("rows") != std::string::npos) error += " (--width gives the cells a row)";
        return std::nullopt;
    }
    return image;
}

// What the largest picture takes: its pixels, and its PNG beside them while it is encoded.
std::string memory_for(size_t cells) {
    return "about " + std::to_string((2 * morv::view::picture_bytes(cells) >> 20) + 1) + " MiB";
}

int write_png(const std::string &image, const morv::view::PictureOptions &options,
              const std::string &out, const std::string &source) {
    // Reckoned before drawing, so that a picture too large is refused at once.
    if (std::string fault = morv::view::picture_fault(image, options.width); !fault.empty())
        return complain(source + " " + fault, bad_input);
    std::string png;
    try {
        png = morv::view::encode_png(morv::view::draw(image, options));
    } catch (const std::bad_alloc &) {
        const size_t cells = image.size() / 2;
        return complain("not enough memory to draw " + source + ": its picture of " +
                            std::to_string(options.width * morv::view::cell_width) + " × " +
                            std::to_string(cells / static_cast<size_t>(options.width) *
                                           morv::view::cell_height) +
                            " pixels needs " + memory_for(cells),
                        failed);
    } catch (const std::invalid_argument &e) {
        return complain(source + ": " + e.what(), bad_input);
    } catch (const std::runtime_error &e) {
        return complain("cannot draw " + source + ": " + e.what(), failed);
    }
    std::string error;
    return write_file(out, png, error) ? 0 : complain(error, failed);
}

int print(const std::string &text) {
    std::string error;
    return morv::cli::write_standard_output(text, error) ? 0 : complain(error, failed);
}

int run(int argc, char **argv) {
    CLI::App app{
        "Paints the showcase screen, shows and draws saved screen images and decodes colour "
        "codes,\n"
        "all through the routines of the morv library.",
        "morv"};
    app.footer(
        "Exit status: 0 done; 2 bad input (a usage error, or an input file that cannot be read or\n"
        "is no screen image: nothing is written then); 1 an output that cannot be written (a file,\n"
        "standard output), no font to draw with, or too little memory.\n"
        "FILE may be - for standard input, OUT - for standard output.");
    // The version, and the forms of the kernels: those the build holds and the one that runs.
    app.set_version_flag("--version", std::string("morv ") + MORV_VERSION + "\nforms: " +
                                          morv_forms() + " (running " + morv_form() + ")");
    // The command is checked after parsing, so that a mistyped one is named.
    app.require_subcommand(0, 1);
    app.allow_extras();
    app.fallthrough();
    std::string colour_mode = "auto";
    app.add_option(
           "--color", colour_mode,
           "Colour on a terminal (auto, the default), always or never; NO_COLOR is respected")
        ->check(CLI::IsMember({"auto", "always", "never"}))
        ->type_name("WHEN");

    std::string png_path, save_path, file, out_path, code;
    std::string width_text = std::to_string(morv::view::default_width);
    bool bright = false, monochrome = false;
    const std::string bright_help = "Show attribute bit 7 as a bright background, not as blinking";
    const std::string file_help =
        "The screen image: a character and an attribute byte a cell; - reads standard input";
    const std::string width_help = "Cells a row, a decimal number from 1 to " +
                                   std::to_string(max_width) + " (80)";

    CLI::App *demo = app.add_subcommand(
        "demo", "Paint the showcase: a screen composed by the library's routines");
    demo->add_option("--png", png_path, "Draw it into a PNG picture instead (- for standard output)")
        ->type_name("FILE");
    demo->add_option("--save", save_path,
                     "Write its screen image instead (2 bytes a cell, as SaveScreen gives)")
        ->type_name("FILE");

    CLI::App *show =
        app.add_subcommand("show", "Print a saved screen image (the bytes of SaveScreen)");
    show->add_option("FILE", file, file_help)->required();
    show->add_option("--width", width_text, width_help)->type_name("N");
    show->add_flag("--bright-background", bright, bright_help);

    CLI::App *png = app.add_subcommand("png", "Draw a saved screen image as a PNG picture");
    png->add_option("FILE", file, file_help)->required();
    png->add_option("--width", width_text, width_help)->type_name("N");
    png->add_option("-o,--output", out_path, "The PNG file to write; - for standard output")
        ->required()
        ->type_name("OUT.png");
    png->add_flag("--bright-background", bright, bright_help);
    png->footer("Draws " + std::to_string(morv::view::cell_width) + " × " +
                std::to_string(morv::view::cell_height) + " pixels a cell, at most " +
                std::to_string(morv::view::max_picture_columns) + " cells a row and " +
                std::to_string(morv::view::max_picture_rows) +
                " rows;\nthe largest picture needs " +
                memory_for(static_cast<size_t>(morv::view::max_picture_columns) *
                           morv::view::max_picture_rows) +
                " of memory.");

    CLI::App *colours = app.add_subcommand(
        "colours", "Decode a colour code into every colour string and attribute");
    colours->add_option("CODE", code, "The colour code, e.g. 4>3>10Y (quote it for the shell)")
        ->required();
    colours->add_flag("--mono", monochrome, "Decode as on a monochrome screen");

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success &e) {  // --help, --version: written as every output is
        std::ostringstream out, err;
        const int status = app.exit(e, out, err);
        std::fputs(err.str().c_str(), stderr);
        return status != 0 ? status : print(out.str());
    } catch (const CLI::ParseError &e) {
        return complain(std::string(e.what()) + " (morv --help says more)", bad_input);
    }
    const std::string commands = "demo, show, png or colours (morv --help says more)";
    if (app.get_subcommands().empty() && app.remaining().empty())
        return complain("a command is required: " + commands, bad_input);
    if (app.get_subcommands().empty())
        return complain(app.remaining().front() + " is not a command: " + commands, bad_input);
    if (!app.remaining().empty())
        return complain(
            "unexpected argument " + app.remaining().front() + " (morv --help says more)",
            bad_input);
    const bool colour = use_colour(colour_mode);
    const morv::view::Bit7 bit7 =
        bright ? morv::view::Bit7::bright_background : morv::view::Bit7::blink;

    if (*demo) {
        const std::string image = morv::cli::showcase_image();
        std::string error;
        if (!save_path.empty() && !write_file(save_path, image, error))
            return complain(error, failed);
        if (!png_path.empty())
            return write_png(image, {.width = morv::cli::showcase_width, .bit7 = bit7}, png_path,
                             "the showcase");
        if (!save_path.empty()) return 0;
        // Without colours every swatch of the chart would look alike: it shows their numbers.
        return print(morv::view::render_terminal(
                         colour ? image : morv::cli::with_chart_numbers(image),
                         {.width = morv::cli::showcase_width, .colour = colour}) +
                     "\n" + morv::cli::showcase_legend(colour));
    }
    if (*show || *png) {
        std::string error;
        const std::optional<int> width = parse_width(width_text, error);
        if (!width) return complain(error, bad_input);
        std::optional<std::string> image = read_image(file, *width, error);
        if (!image) return complain(error, bad_input);
        const std::string name = file == "-" ? "standard input" : file;
        if (*png) return write_png(*image, {.width = *width, .bit7 = bit7}, out_path, name);
        return print(
            morv::view::render_terminal(*image, {.width = *width, .colour = colour, .bit7 = bit7}));
    }
    return print(morv::cli::colours_report(code, monochrome, colour));
}

}  // namespace

// Whatever a command did, standard output is flushed and closed last, and a write that failed
// there fails the run; memory that runs out anywhere ends it with a message, not an abort.
int main(int argc, char **argv) {
    int status = 0;
    try {
        status = run(argc, argv);
    } catch (const std::bad_alloc &) {
        status = complain("out of memory", failed);
    }
    std::string error;
    if (!morv::cli::close_standard_output(error) && status == 0) status = complain(error, failed);
    return status;
}
