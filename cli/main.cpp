// morv: paints the showcase, shows and draws saved screen images, decodes colour codes.
//
// Exit status: 0 done, 2 bad input (usage, or an input file that cannot be read or is no screen
// image; nothing is written then), 1 an output that cannot be written (standard output too) or
// too little memory.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <morv/routines.h>
#include <morv/view.h>

#include "cli/colours_command.h"
#include "cli/console.h"
#include "cli/files.h"
#include "cli/showcase.h"
#include "cli/suggest.h"
#include "cli/terminal.h"

namespace {

using morv::cli::read_file;
using morv::cli::write_file;
using namespace std::string_literals;

constexpr int bad_input = 2;
constexpr int failed = 1;

// Writes `text` to standard error: at a Windows console as its characters, elsewhere as bytes.
void put_error(const std::string &text) {
    if (!morv::cli::write_console(text, morv::cli::Standard::error).has_value())
        std::fputs(text.c_str(), stderr);
}

// Every message goes out with its control characters escaped: a file name may hold any byte.
int complain(const std::string &message, int status) {
    put_error("morv: " + morv::view::terminal_safe(message) + "\n");
    return status;
}

// Colour on a terminal unless NO_COLOR is set (to anything but empty) or TERM is "dumb";
// --color=always and --color=never decide regardless.
bool use_colour(const std::string &mode) {
    if (mode == "always") return true;
    if (mode == "never") return false;
    const char *no_colour = std::getenv("NO_COLOR");
    const char *term = std::getenv("TERM");
    return ::isatty(STDOUT_FILENO) != 0 && (no_colour == nullptr || *no_colour == '\0') &&
           !(term != nullptr && std::string(term) == "dumb");
}

constexpr int max_width = 100000;

// --width: a decimal number of cells, 1 to max_width. Decimal only, whatever its leading zeros
// ("010" is ten); no blanks; a number with a sign is out of range, or not written as one.
std::optional<int> parse_width(const std::string &text, std::string &error) {
    const std::string range = " is not from 1 to " + std::to_string(max_width);
    const bool negative = text.size() > 1 && text[0] == '-';
    const std::string digits = negative ? text.substr(1) : text;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
        error = "--width: " + text + " is not a number of cells: digits alone, from 1 to " +
                std::to_string(max_width);
        return std::nullopt;
    }
    int width = 0;
    const auto [stop, failure] =
        std::from_chars(digits.data(), digits.data() + digits.size(), width);
    if (negative || failure != std::errc{} || width < 1 || width > max_width) {
        error = "--width: " + text + range;
        return std::nullopt;
    }
    return width;
}

// MemoWrit() ends the file it writes with the end-of-file byte 0x1A; a screen image is whole
// cells of 2 bytes, so an odd size ending in 0x1A is an image with that byte behind it.
constexpr char end_of_file = '\x1A';

// Harbour's own screen buffer, which its SaveScreen() gives while the compatible buffer is off,
// holds 4-byte cells: a 16-bit character (little-endian), its colour, then flags. Read as the
// routines' 2-byte cells: a character below 0x100 is the code page byte itself (a screen that
// holds code page bytes), any other the code page 437 code that shows it, '?' where none does.
// nullopt where the bytes are not whole cells of 4.
std::optional<std::string> from_wide_cells(std::string_view wide) {
    if (wide.size() % 4 != 0) return std::nullopt;
    std::string image;
    image.reserve(wide.size() / 2);
    for (size_t at = 0; at < wide.size(); at += 4) {
        const unsigned character = static_cast<uint8_t>(wide[at]) |
                                   static_cast<unsigned>(static_cast<uint8_t>(wide[at + 1])) << 8;
        char code = '?';
        if (character < 0x100) {
            code = static_cast<char>(character);
        } else {
            for (unsigned c = 0; c < 0x100; ++c)
                if (morv::view::cp437_code_point(static_cast<uint8_t>(c)) == character) {
                    code = static_cast<char>(c);
                    break;
                }
        }
        image += code;
        image += wide[at + 2];
    }
    return image;
}

// The screen image in `path` ("-": standard input), checked against rows of `width` cells;
// nullopt with a message out. The bytes are 2-byte cells (character, attribute), as the routines
// and morv's SaveScreen() give them, unless `wide_cells` says they are Harbour's 4-byte cells:
// every size of whole rows of 4-byte cells is whole rows of 2-byte cells too, so the bytes cannot
// tell, and a screen of one colour (black on black, a line of text) would read as 4-byte cells.
std::optional<std::string> read_image(const std::string &path, int width, bool wide_cells,
                                      std::string &error) {
    std::optional<std::string> image = read_file(path, error);
    if (!image) return std::nullopt;
    const std::string name = path == "-" ? "standard input" : path;
    if (image->size() % 2 == 1 && image->back() == end_of_file) image->pop_back();
    if (image->size() > morv::cli::max_input_bytes) {
        error = name + " is larger than " + std::to_string(morv::cli::max_input_bytes >> 20) +
                " MiB: too large for a screen image";
        return std::nullopt;
    }
    if (wide_cells) {
        std::optional<std::string> narrow = from_wide_cells(*image);
        if (!narrow) {
            error = name + " holds " + std::to_string(image->size()) +
                    " bytes, not whole cells of 4 bytes (--cells=4 reads 4-byte cells; without "
                    "it, 2-byte cells are read)";
            return std::nullopt;
        }
        image = std::move(narrow);
    }
    if (std::string fault = morv::view::image_fault(*image, width); !fault.empty()) {
        error = name + " " + fault;
        if (fault.find("rows") != std::string::npos)
            error += wide_cells ? " (--width gives the cells a row)"
                                : " (--width gives the cells a row; --cells=4 reads the 4-byte "
                                  "cells of Harbour's own screen buffer)";
        return std::nullopt;
    }
    return image;
}

// What the largest picture takes: its pixels, and its PNG beside them while it is encoded.
std::string memory_for(size_t cells) {
    return "about " + std::to_string((2 * morv::view::picture_bytes(cells) >> 20) + 1) + " MiB";
}

const std::string binary_refused =
    "binary output not written to a terminal, which it would garble; redirect it to a file or a "
    "program, or use -f/--force to force it";

// A usage error: what is wrong, then the help that has the answer.
int usage(const std::string &message, const std::string &command) {
    return complain(
        message + " (morv " + (command.empty() ? "" : command + " ") + "--help says more)",
        bad_input);
}

// Writes binary output to `out`: to a terminal only where `force` says so, whatever path leads
// there (-, /dev/stdout, /dev/tty, a link to one), as the descriptor opened tells.
int write_output(const std::string &out, std::string_view bytes, bool force,
                 const std::string &command) {
    std::string error;
    switch (write_file(out, bytes, error, force)) {
        case morv::cli::Written::done:
            return 0;
        case morv::cli::Written::refused:
            return usage(binary_refused, command);
        case morv::cli::Written::failed:
            break;
    }
    return complain(error, failed);
}

int write_png(const std::string &image, const morv::view::PictureOptions &options,
              const std::string &out, const std::string &source, bool force,
              const std::string &command) {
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
    return write_output(out, png, force, command);
}

int print(const std::string &text) {
    if (const auto written = morv::cli::write_console(text))  // a Windows console
        return *written ? 0 : complain("cannot write to the console", failed);
    std::string error;
    return morv::cli::write_standard_output(text, error) ? 0 : complain(error, failed);
}

// What a terminal smaller than a screen of `columns` × `rows` cells lost of it once the screen
// was printed (its rows scrolled out of view, lines wider than the terminal wrapped), and how to
// see the whole; nothing where it fits, or where standard output is no terminal.
std::string scrolled_away(const std::string &name, int columns, int rows,
                          const std::string &whole) {
    const morv::cli::TerminalSize size = morv::cli::terminal_size();
    if (size.columns <= 0 || size.rows <= 0) return "";
    // The shell's prompt takes a row after the last: a screen as tall as the terminal loses one.
    const bool tall = rows >= size.rows, wide = columns > size.columns;
    if (!tall && !wide) return "";
    return name + " has " + std::to_string(columns) + " × " + std::to_string(rows) +
           " cells, more than this terminal's " + std::to_string(size.columns) + " × " +
           std::to_string(size.rows) + ": " + (tall ? "its top rows scrolled out of view" : "") +
           (tall && wide ? " and " : "") + (wide ? "its lines wrapped" : "") + "; " + whole;
}

// Prints `rows` of a screen of `columns` × `rows_count` cells, then says what a smaller terminal
// lost of it.
int print_screen(const std::string &rows, const std::string &name, int columns, int rows_count,
                 const std::string &whole) {
    const std::string lost = scrolled_away(name, columns, rows_count, whole);
    if (const int status = print(rows); status != 0 || lost.empty()) return status;
    std::fflush(stdout);
    return complain(lost, 0);
}

// The showcase's rows at a terminal: on its alternate screen until a key, as a full-screen
// program shows them, so that none scrolls out of view. At a terminal of fewer rows but the
// showcase's width, the top rows that fit are held and the program says which were cut once the
// key is given; at one narrower, or elsewhere (a pipe, a file, input that is no terminal to give
// a key), they are printed, with a word where a terminal lost some.
int paint_showcase(const std::string &rows) {
    constexpr int width = morv::cli::showcase_width, height = morv::cli::showcase_rows;
    const std::string whole = "a terminal of " + std::to_string(width) + " × " +
                              std::to_string(height) +
                              " or more holds it whole, and morv demo | less -R shows all of it";
    const morv::cli::TerminalSize size = morv::cli::terminal_size();
    if (!morv::cli::can_hold_screen() || size.columns < width || size.rows <= 0)
        return print_screen(rows, "the showcase", width, height, whole);
    std::string held = rows;
    if (size.rows < height) {
        size_t end = 0;
        for (int row = 0; row < size.rows; ++row) end = held.find('\n', end) + 1;
        held.resize(end);
    }
    std::string error;
    if (!morv::cli::hold_screen(held, error)) return complain(error, failed);
    if (size.rows >= height) return 0;
    const int cut = height - size.rows;
    return complain("this terminal has " + std::to_string(size.rows) + " rows, the showcase " +
                        std::to_string(height) + ": " +
                        (cut == 1 ? "row " + std::to_string(height) + " was"
                                  : "rows " + std::to_string(size.rows + 1) + " to " +
                                        std::to_string(height) + " were") +
                        " not shown; " + whole,
                    0);
}

// What --version prints: one small function, so that what it lists can grow.
// The version, and the forms of the kernels: those the build holds and the one that runs.
std::string version_text() {
    return std::string("morv ") + MORV_VERSION + "\nforms: " + morv_built_forms() + " (running " +
           morv_running_form() + ")";
}

// The long and short names of every option `app` and its parents take, with their dashes.
std::vector<std::string> option_names(const CLI::App *app) {
    std::vector<std::string> names;
    for (; app != nullptr; app = app->get_parent())
        for (const CLI::Option *option : app->get_options()) {
            for (const std::string &name : option->get_lnames()) names.push_back("--" + name);
            for (const std::string &name : option->get_snames()) names.push_back("-" + name);
        }
    return names;
}

// "; did you mean X?" where a known name is near `typed`, else nothing.
std::string did_you_mean(const std::string &typed, const std::vector<std::string> &known) {
    const std::string name = morv::cli::nearest(typed, known);
    return name.empty() ? "" : "; did you mean " + name + "?";
}

// Binary output is not written to a terminal, which it would garble, unless forced (as gzip):
// asked before the output is made, then again of the descriptor that write_output opens.
bool binary_to_terminal(const std::string &path, bool force) {
    return !path.empty() && !force && morv::cli::leads_to_terminal(path);
}

int run(int argc, char **argv) {
    const std::string exit_status =
        "Exit status: 0 done; 2 a usage error, or an input file that cannot be read or is no\n"
        "screen image (nothing is written then); 1 an output that cannot be written (a file,\n"
        "standard output), or too little memory.";
    CLI::App app{
        "Paints the showcase screen, shows and draws saved screen images and decodes colour "
        "codes,\n"
        "all through the routines of the morv library.",
        "morv"};
    app.footer("morv help COMMAND (or morv COMMAND --help) says what each command takes.\n" +
               exit_status);
    app.set_version_flag("-V,--version", version_text());
    app.allow_windows_style_options(false);  // "/x" is a path on Windows too, as on Linux
    // The command is checked after parsing, so that a mistyped one is named.
    app.require_subcommand(0, 1);
    app.allow_extras();
    app.fallthrough();
    std::string colour_mode = "auto";
    app.add_option(
           "--color,--colour", colour_mode,
           "Colour on a terminal (auto, the default), always or never; NO_COLOR is respected")
        ->check(CLI::IsMember({"auto", "always", "never"}))
        ->type_name("WHEN");

    std::string png_path, save_path, file, out_path, code, help_topic;
    std::string width_text = std::to_string(morv::view::default_width);
    bool bright = false, monochrome = false, legend = false, force = false;
    int cell_bytes = 2;
    const std::string bright_help = "Show attribute bit 7 as a bright background, not as blinking";
    const std::string file_help =
        "The screen image: a character and an attribute byte a cell; - reads standard input";
    const std::string width_help =
        "Cells a row, a decimal number from 1 to " + std::to_string(max_width) + " (80)";
    const std::string force_help =
        "Write binary output to a terminal too (-, /dev/stdout, /dev/tty, whatever leads there)";
    const std::string cells_help =
        "Bytes a cell: 2 (a character, an attribute; the default), or 4 for the cells of Harbour's "
        "own screen buffer (a 16-bit character, its colour, flags)";
    const std::string input_file =
        "A file that MemoWrit() wrote is read with its end-of-file byte 0x1A set aside; at most\n"
        "16 MiB.\n";

    CLI::App *demo = app.add_subcommand(
        "demo", "Paint the showcase: a screen composed by the library's routines");
    demo->add_flag("--legend", legend,
                   "Print the screen as lines with a legend below: which routine made what");
    CLI::Option *png_option =
        demo->add_option("--png", png_path,
                         "Draw it into a PNG picture instead (- for standard output)")
            ->type_name("FILE");
    CLI::Option *save_option =
        demo->add_option("--save", save_path,
                         "Write its screen image instead (2 bytes a cell, as SaveScreen gives)")
            ->type_name("FILE");
    demo->add_flag("-f,--force", force, force_help);
    demo->footer(
        "At a terminal of 80 × 25 cells or more the screen is held on the terminal's alternate\n"
        "screen (a Windows console: a screen buffer of its own) until a key; at one of 80\n"
        "columns and fewer rows the rows that fit are held, and those not shown are named after\n"
        "the key. Piped, into a file, at a narrower terminal or with --legend, it is printed as\n"
        "lines. A PNG or an image is not written to a terminal unless -f/--force. A file is\n"
        "written as > writes it: one made and not finished is removed, an old one left cut.\n"
        "Exit status: 0 done; 2 a usage error; 1 an output that cannot be written, or too\n"
        "little memory.");

    CLI::App *show =
        app.add_subcommand("show", "Print a saved screen image (the bytes of SaveScreen)");
    show->add_option("FILE", file, file_help)->required();
    show->add_option("--width", width_text, width_help)->type_name("N");
    show->add_flag("--bright-background", bright, bright_help);
    show->add_option("--cells", cell_bytes, cells_help)
        ->check(CLI::IsMember({2, 4}))
        ->type_name("BYTES");
    show->footer(input_file +
                 "Every row is printed; at a terminal too small for them the program says what\n"
                 "scrolled out of view or wrapped.\n" +
                 "Exit status: 0 done; 2 a usage error, or a FILE that cannot be read or is no "
                 "screen\nimage (nothing is printed then); 1 standard output cannot be written.");

    CLI::App *png = app.add_subcommand("png", "Draw a saved screen image as a PNG picture");
    png->add_option("FILE", file, file_help)->required();
    png->add_option("--width", width_text, width_help)->type_name("N");
    CLI::Option *out_option =
        png->add_option("-o,--output", out_path, "The PNG file to write; - for standard output")
            ->required()
            ->type_name("OUT.png");
    png->add_flag("--bright-background", bright, bright_help);
    png->add_option("--cells", cell_bytes, cells_help)
        ->check(CLI::IsMember({2, 4}))
        ->type_name("BYTES");
    png->add_flag("-f,--force", force, force_help);
    png->footer(
        "Draws " + std::to_string(morv::view::cell_width) + " × " +
        std::to_string(morv::view::cell_height) + " pixels a cell, at most " +
        std::to_string(morv::view::max_picture_columns) + " cells a row and " +
        std::to_string(morv::view::max_picture_rows) + " rows;\nthe largest picture needs " +
        memory_for(static_cast<size_t>(morv::view::max_picture_columns) *
                   morv::view::max_picture_rows) +
        " of memory.\n" + input_file +
        "The picture is not written to a terminal (-, /dev/tty) unless -f/--force. OUT.png\n"
        "is written as > writes it: a file made and not finished is removed, an old one\n"
        "left cut.\n" +
        exit_status);

    CLI::App *colours = app.add_subcommand(
        "colours", "Decode a colour code into every colour string and attribute");
    colours->alias("colors");
    colours->add_option("CODE", code, "The colour code, e.g. 4>3>10Y (quote it for the shell)")
        ->required();
    colours->add_flag("--mono", monochrome, "Decode as on a monochrome screen");
    colours->footer(
        "The code is read as UTF-8 and decoded in code page 437, as a screen holds it; ZCOLSTRING\n"
        "reads its first 7 characters, and a warning names what it does not read.\n"
        "Exit status: 0 done; 2 a usage error; 1 standard output cannot be written.");

    CLI::App *help = app.add_subcommand("help", "Say what a command takes: morv help COMMAND");
    help->add_option("COMMAND", help_topic, "The command (all of them without one)");
    help->footer("Exit status: 0 done; 2 no such command; 1 standard output cannot be written.");

    std::vector<std::string> commands;
    for (const CLI::App *command : app.get_subcommands({})) commands.push_back(command->get_name());
    const std::string command_list = "demo, show, png or colours";
    // The command being parsed: the one whose help has the answer to a usage error.
    const auto command_name = [&]() -> std::string {
        const std::vector<CLI::App *> chosen = app.get_subcommands();
        return chosen.empty() ? "" : chosen.front()->get_name();
    };

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success &e) {  // --help, --version: written as every output is
        std::ostringstream out, err;
        const int status = app.exit(e, out, err);
        put_error(err.str());
        return status != 0 ? status : print(out.str());
    } catch (const CLI::ParseError &e) {
        // A fault in an option of every command (--color) is answered by morv --help.
        const std::string message = e.what();
        const std::vector<std::string> global = option_names(&app);
        const bool of_all = std::find(global.begin(), global.end(),
                                      message.substr(0, message.find(':'))) != global.end();
        return usage(message, of_all ? "" : command_name());
    }
    if (app.get_subcommands().empty() && app.remaining().empty())
        return usage("a command is required: " + command_list, "");
    if (app.get_subcommands().empty()) {
        const std::string typed = app.remaining().front();
        if (typed.starts_with("-"))
            return usage("unknown option " + typed +
                             did_you_mean(typed.substr(0, typed.find('=')), option_names(&app)),
                         "");
        return usage(typed + " is not a command: " + command_list + did_you_mean(typed, commands),
                     "");
    }
    const CLI::App *chosen = app.get_subcommands().front();
    if (!app.remaining().empty()) {
        const std::string typed = app.remaining().front();
        if (typed.starts_with("-")) {
            // An option of every command (--color) is described by morv --help.
            const std::string meant =
                morv::cli::nearest(typed.substr(0, typed.find('=')), option_names(chosen));
            std::vector<std::string> global = option_names(&app);
            const bool of_all = std::find(global.begin(), global.end(), meant) != global.end();
            return usage(
                "unknown option " + typed + (meant.empty() ? "" : "; did you mean " + meant + "?"),
                of_all ? "" : chosen->get_name());
        }
        return usage("unexpected argument " + typed, chosen->get_name());
    }
    if (*help) {
        // Made as --help makes it (help() itself would describe the help command, now chosen).
        if (help_topic.empty())
            return print(app.get_formatter()->make_help(&app, "morv", CLI::AppFormatMode::Normal));
        for (const CLI::App *command : app.get_subcommands({}))
            if (command->check_name(help_topic))
                return print(command->get_formatter()->make_help(
                    command, "morv " + command->get_name(), CLI::AppFormatMode::Normal));
        return usage(
            help_topic + " is not a command: " + command_list + did_you_mean(help_topic, commands),
            "");
    }
    const bool colour = use_colour(colour_mode);
    const morv::view::Bit7 bit7 =
        bright ? morv::view::Bit7::bright_background : morv::view::Bit7::blink;
    // An empty name is a mistake, never a request for no output.
    for (const auto &[option, path] :
         {std::pair{png_option, &png_path}, std::pair{save_option, &save_path},
          std::pair{out_option, &out_path}})
        if (option->count() > 0 && path->empty())
            return usage(option->get_name() + ": the file name is empty", chosen->get_name());

    if (*demo) {
        if (binary_to_terminal(png_path, force) || binary_to_terminal(save_path, force))
            return usage(binary_refused, "demo");
        const std::string image = morv::cli::showcase_image();
        if (!save_path.empty())
            if (const int status = write_output(save_path, image, force, "demo"); status != 0)
                return status;
        if (!png_path.empty())
            return write_png(image, {.width = morv::cli::showcase_width, .bit7 = bit7}, png_path,
                             "the showcase", force, "demo");
        if (!save_path.empty()) return 0;
        // Without colours every swatch of the chart would look alike: it shows their numbers.
        const std::string rows =
            morv::view::render_terminal(colour ? image : morv::cli::with_chart_numbers(image),
                                        {.width = morv::cli::showcase_width, .colour = colour});
        if (legend) return print(rows + "\n" + morv::cli::showcase_legend(colour));
        return paint_showcase(rows);
    }
    if (*show || *png) {
        std::string error;
        const std::optional<int> width = parse_width(width_text, error);
        if (!width) return usage(error, chosen->get_name());
        if (*png && binary_to_terminal(out_path, force)) return usage(binary_refused, "png");
        std::optional<std::string> image = read_image(file, *width, cell_bytes == 4, error);
        if (!image) return complain(error, bad_input);
        const std::string name = file == "-" ? "standard input" : file;
        if (*png)
            return write_png(*image, {.width = *width, .bit7 = bit7}, out_path, name, force, "png");
        const int rows = static_cast<int>(image->size() / 2 / static_cast<size_t>(*width));
        return print_screen(
            morv::view::render_terminal(*image, {.width = *width, .colour = colour, .bit7 = bit7}),
            name, *width, rows,
            "morv show " + (file == "-" ? "-"s : file) + " | less -R pages through all of it");
    }
    std::vector<std::string> warnings;
    const std::string decoded = morv::cli::colour_code_argument(code, warnings);
    for (const std::string &warning : warnings) complain("warning: " + warning, 0);
    return print(morv::cli::colours_report(decoded, monochrome, colour));
}

}  // namespace

// Whatever a command did, standard output is flushed and closed last, and a write that failed
// there fails the run; memory that runs out anywhere ends it with a message, not an abort.
int main(int argc, char **argv) {
    int status = 0;
    morv::cli::prepare_console();
    try {
        status = run(argc, argv);
    } catch (const std::bad_alloc &) {
        status = complain("out of memory", failed);
    }
    std::string error;
    if (!morv::cli::close_standard_output(error) && status == 0) status = complain(error, failed);
    return status;
}
