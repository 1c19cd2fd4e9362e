// morv: paints the showcase, shows and draws saved screen images, decodes colour codes.
//
// Exit status: 0 done, 2 bad input (usage, or an input file that cannot be read or is no screen
// image; nothing is written then), 1 an output that cannot be written or no font to draw with.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <morv/view.h>

#include "cli/colours.h"
#include "cli/files.h"
#include "cli/showcase.h"
#include "view/lsan_suppressions.h"

namespace {

using morv::cli::read_file;
using morv::cli::write_file;

constexpr int bad_input = 2;
constexpr int failed = 1;

int complain(const std::string &message, int status) {
    std::fprintf(stderr, "morv: %s\n", message.c_str());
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

void print(const std::string &text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// The screen image in `path`, checked against rows of `width` cells; empty with a message out.
std::optional<std::string> read_image(const std::string &path, int width, std::string &error) {
    std::optional<std::string> image = read_file(path, error);
    if (!image) return std::nullopt;
    if (std::string fault = morv::view::image_fault(*image, width); !fault.empty()) {
        error = path + " " + fault;
        if (fault.find("rows") != std::string::npos) error += " (--width gives the cells a row)";
        return std::nullopt;
    }
    return image;
}

int write_png(const std::string &image, const morv::view::PictureOptions &options,
              const std::string &out, const std::string &source) {
    std::string png;
    try {
        png = morv::view::encode_png(morv::view::draw(image, options));
    } catch (const std::invalid_argument &e) {
        return complain(source + ": " + e.what(), bad_input);
    } catch (const std::runtime_error &e) {
        return complain(std::string("cannot draw ") + source + ": " + e.what(), failed);
    }
    std::string error;
    return write_file(out, png, error) ? 0 : complain(error, failed);
}

}  // namespace

int main(int argc, char **argv) {
    CLI::App app{
        "Paints the showcase screen, shows and draws saved screen images and decodes colour "
        "codes,\n"
        "all through the routines of the morv library.",
        "morv"};
    app.footer(
        "Exit status: 0 done; 2 bad input (a usage error, or an input file that cannot be read or\n"
        "is no screen image: nothing is written then); 1 an output file that cannot be written.");
    app.set_version_flag("--version", std::string("morv ") + MORV_VERSION);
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
    int width = morv::view::default_width;
    bool bright = false, monochrome = false;
    const std::string bright_help = "Show attribute bit 7 as a bright background, not as blinking";

    CLI::App *demo = app.add_subcommand(
        "demo", "Paint the showcase: a screen composed by the library's routines");
    demo->add_option("--png", png_path, "Draw it into a PNG picture instead")->type_name("FILE");
    demo->add_option("--save", save_path,
                     "Write its screen image instead (2 bytes a cell, as SaveScreen gives)")
        ->type_name("FILE");

    CLI::App *show =
        app.add_subcommand("show", "Print a saved screen image (the bytes of SaveScreen)");
    show->add_option("FILE", file, "The screen image: a character and an attribute byte a cell")
        ->required();
    show->add_option("--width", width, "Cells a row (80)")->check(CLI::Range(1, 100000));
    show->add_flag("--bright-background", bright, bright_help);

    CLI::App *png = app.add_subcommand("png", "Draw a saved screen image as a PNG picture");
    png->add_option("FILE", file, "The screen image: a character and an attribute byte a cell")
        ->required();
    png->add_option("--width", width, "Cells a row (80)")->check(CLI::Range(1, 100000));
    png->add_option("-o,--output", out_path, "The PNG file to write")
        ->required()
        ->type_name("OUT.png");
    png->add_flag("--bright-background", bright, bright_help);

    CLI::App *colours = app.add_subcommand(
        "colours", "Decode a colour code into every colour string and attribute");
    colours->add_option("CODE", code, "The colour code, e.g. 4>3>10Y (quote it for the shell)")
        ->required();
    colours->add_flag("--mono", monochrome, "Decode as on a monochrome screen");

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success &e) {  // --help, --version
        return app.exit(e);
    } catch (const CLI::ParseError &e) {
        app.exit(e);
        return bad_input;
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
        if (save_path.empty()) {
            print(morv::view::render_terminal(
                image, {.width = morv::cli::showcase_width, .colour = colour}));
            print("\n" + morv::cli::showcase_legend());
        }
        return 0;
    }
    if (*show || *png) {
        std::string error;
        std::optional<std::string> image = read_image(file, width, error);
        if (!image) return complain(error, bad_input);
        if (*png) return write_png(*image, {.width = width, .bit7 = bit7}, out_path, file);
        print(
            morv::view::render_terminal(*image, {.width = width, .colour = colour, .bit7 = bit7}));
        return 0;
    }
    print(morv::cli::colours_report(code, monochrome, colour));
    return 0;
}
