// The morv program, run as a user runs it: each command's main path, and each bad input with its
// message, its exit status and no output file left behind.
#include <gtest/gtest.h>
// POSIX systems run the program also at a pseudo-terminal and with FIFOs, devices and limits;
// Windows runs the rest (tests/cli/CMakeLists.txt says which are skipped).
#if MORV_HAVE_PTY
#include <fcntl.h>
#include <pty.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/process.h"

// A sanitized build reserves more address space than any limit a test could set.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define MORV_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define MORV_SANITIZED 1
#endif
#endif

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

struct Result {
    int status = -1;
    std::string out, err;
};

std::string slurp(const fs::path &path) {
    std::string bytes;
    if (FILE *f = std::fopen(path.string().c_str(), "rb")) {
        char buffer[4096];
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            bytes.append(buffer, got);
        std::fclose(f);
    }
    return bytes;
}

void put(const fs::path &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A scratch directory of the test's own, removed at its end.
class Cli : public ::testing::Test {
protected:
    void SetUp() override { dir = morv::test::scratch_folder("morv_cli_"); }
    void TearDown() override { morv::test::remove_folder(dir); }

    // How a run is set up beyond its arguments: its standard input, its standard output (a
    // file of the test's own unless `output` names another; opened to append, as `>>` opens it,
    // or closed, as `>&-` leaves it), limits to its address space and to the size of the files
    // it writes, its umask.
    struct Setup {
        std::string input;
        std::string output;
        uint64_t address_space = 0;
        bool append = false;
        bool err_append = false;  // standard error opened to append (`2>>`), to `error` if set
        std::string error;
        bool output_closed = false;
        uint64_t file_size = 0;
        int umask = 022;

        static Setup reading(std::string input) {
            Setup setup;
            setup.input = std::move(input);
            return setup;
        }
        static Setup writing_to(std::string output) {
            Setup setup;
            setup.output = std::move(output);
            return setup;
        }
        static Setup within(uint64_t bytes) {
            Setup setup;
            setup.address_space = bytes;
            return setup;
        }
    };

    // Runs morv with `args`, its output and errors into files; `env` is added to the environment
    // and NO_COLOR taken out of it, so that the caller decides.
    Result morv(const std::vector<std::string> &args, const std::vector<std::string> &env = {}) {
        return morv(args, env, Setup{});
    }
    Result morv(const std::vector<std::string> &args, const std::vector<std::string> &env,
                const Setup &setup) {
        const fs::path in = dir / ".in", out = dir / ".out", err = dir / ".err";
        put(in, setup.input);
        Result run;
        run.status = morv::test::run({MORV_PROGRAM, args, env, in.string(),
                                      setup.output.empty() ? out.string() : setup.output,
                                      setup.error.empty() ? err.string() : setup.error,
                                      setup.address_space, setup.append, setup.err_append,
                                      setup.output_closed, setup.file_size, setup.umask});
        run.out = slurp(out), run.err = slurp(err);
        std::error_code ignored;  // MinGW's libstdc++ throws for a file already gone
        fs::remove(in, ignored), fs::remove(out, ignored), fs::remove(err, ignored);
        return run;
    }

#if MORV_HAVE_PTY
    // The same on a terminal (of no size it tells, unless `size` gives one): its output and
    // errors as the terminal received them. Once `awaited` is there, a key is typed.
    Result morv_on_terminal(const std::vector<std::string> &args,
                            const std::vector<std::string> &env = {}, const winsize *size = nullptr,
                            const std::string &awaited = "") {
        int master = -1;
        const pid_t pid = ::forkpty(&master, nullptr, nullptr, size);
        if (pid == 0) morv::test::exec(MORV_PROGRAM, args, env);
        Result run;
        char buffer[4096];
        bool typed = awaited.empty();
        for (ssize_t got; (got = ::read(master, buffer, sizeof buffer)) > 0;) {
            run.out.append(buffer, static_cast<size_t>(got));
            if (!typed && run.out.find(awaited) != std::string::npos)
                typed = ::write(master, "x", 1) == 1;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(master);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

#endif

    fs::path dir;
};

bool has_escapes(const std::string &text) { return text.find('\x1b') != std::string::npos; }

TEST_F(Cli, DemoPaintsTheShowcaseInColourOnATerminalAndPlainElsewhere) {
    const Result piped = morv({"demo"});
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_FALSE(has_escapes(piped.out));
    EXPECT_NE(piped.out.find("╔═ ZCCOMBOS: the colour chart ═"), std::string::npos) << piped.out;
    EXPECT_NE(piped.out.find("═══╡"), std::string::npos) << "the junctions that QURGG found";
    EXPECT_NE(piped.out.find("└──┬───┘"), std::string::npos);
    EXPECT_EQ(piped.out.find("ZCALCGRAPH reads"), std::string::npos) << "the legend, unasked";
    EXPECT_EQ(std::count(piped.out.begin(), piped.out.end(), '\n'), 25) << "the screen's rows";
    const Result legend = morv({"demo", "--legend"});
    EXPECT_TRUE(legend.out.starts_with(piped.out));
    EXPECT_NE(legend.out.find("ZCALCGRAPH reads"), std::string::npos) << "the legend, asked";
    // Every line fits the 80 columns of the screen it paints, so the legend never wraps.
    for (const bool colour : {false, true}) {
        const Result run = morv({"demo", "--legend", colour ? "--color=always" : "--color=never"});
        std::string line;
        for (std::istringstream lines(run.out); std::getline(lines, line);) {
            size_t columns = 0;
            for (size_t i = 0; i < line.size(); ++i) {
                if (line[i] == '\x1b') {  // an SGR sequence takes no column
                    i = line.find('m', i);
                    if (i == std::string::npos) break;
                    continue;
                }
                columns += (static_cast<uint8_t>(line[i]) & 0xC0) != 0x80;
            }
            EXPECT_LE(columns, 80u) << line;
        }
    }

#if MORV_HAVE_PTY
    const Result terminal = morv_on_terminal({"demo"});
    EXPECT_EQ(terminal.status, 0);
    EXPECT_NE(terminal.out.find("\x1b[0;36;44m░"), std::string::npos)
        << "the desktop, cyan on blue";
    EXPECT_FALSE(has_escapes(morv_on_terminal({"demo"}, {"NO_COLOR=1"}).out));
    EXPECT_TRUE(has_escapes(morv_on_terminal({"demo"}, {"NO_COLOR="}).out))
        << "an empty NO_COLOR is unset";
    EXPECT_FALSE(has_escapes(morv_on_terminal({"demo"}, {"TERM=dumb"}).out));
    EXPECT_FALSE(has_escapes(morv_on_terminal({"demo", "--color=never"}).out));
#endif
    EXPECT_TRUE(has_escapes(morv({"demo", "--color=always"}, {"NO_COLOR=1"}).out))
        << "told, it colours";
    EXPECT_TRUE(has_escapes(morv({"--color", "always", "demo"}).out)) << "before the command too";
}

#if MORV_HAVE_PTY
TEST_F(Cli, DemoHoldsItsScreenAtATerminalThatHoldsItUntilAKey) {
    const std::string rows = morv({"demo", "--color=always"}).out;
    ASSERT_EQ(rows.back(), '\n');
    for (const winsize size : {winsize{25, 80, 0, 0}, winsize{40, 120, 0, 0}}) {
        SCOPED_TRACE(size.ws_col);
        const Result run = morv_on_terminal({"demo"}, {}, &size, "Esc Quit");
        EXPECT_EQ(run.status, 0);
        // The alternate screen, cleared, the cursor hidden; the rows from the top-left cell, the
        // last without its line feed (the terminal's own CR LF for each other one); then back.
        std::string painted = rows.substr(0, rows.size() - 1);
        for (size_t at = 0; (at = painted.find('\n', at)) != std::string::npos; at += 2)
            painted.replace(at, 1, "\r\n");
        EXPECT_EQ(run.out,
                  "\x1b[?1049h\x1b[?25l\x1b[H\x1b[2J" + painted + "\x1b[0m\x1b[?25h\x1b[?1049l");
    }
    // A terminal of fewer rows (80 × 24, the commonest): the top rows that fit are held, and
    // once the key is given the program says which were not shown and how to see them all.
    const std::string whole =
        "a terminal of 80 × 25 or more holds it whole, and morv demo | "
        "less -R shows all of it";
    for (const unsigned short rows_there : {uint16_t{24}, uint16_t{20}}) {
        SCOPED_TRACE(rows_there);
        const winsize fewer{rows_there, 80, 0, 0};
        const Result run = morv_on_terminal({"demo"}, {}, &fewer, "\x1b[2J");
        EXPECT_EQ(run.status, 0);
        std::string painted;
        size_t at = 0;
        for (int row = 0; row < rows_there; ++row) at = rows.find('\n', at) + 1;
        painted = rows.substr(0, at - 1);
        for (size_t lf = 0; (lf = painted.find('\n', lf)) != std::string::npos; lf += 2)
            painted.replace(lf, 1, "\r\n");
        const std::string cut = rows_there == 24 ? "row 25 was" : "rows 21 to 25 were";
        EXPECT_EQ(run.out, "\x1b[?1049h\x1b[?25l\x1b[H\x1b[2J" + painted +
                               "\x1b[0m\x1b[?25h\x1b[?1049lmorv: this terminal has " +
                               std::to_string(rows_there) + " rows, the showcase 25: " + cut +
                               " not shown; " + whole + "\r\n");
    }
    // Too narrow a terminal: printed line by line, at once, then what it lost is said.
    const winsize small{20, 70, 0, 0};
    Result run = morv_on_terminal({"demo"}, {}, &small);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.find("\x1b[?1049h"), std::string::npos);
    EXPECT_TRUE(
        run.out.ends_with("morv: the showcase has 80 × 25 cells, more than this "
                          "terminal's 70 × 20: its top rows scrolled out of view and its "
                          "lines wrapped; " +
                          whole + "\r\n"))
        << run.out;
    const winsize large{40, 120, 0, 0};
    run = morv_on_terminal({"demo", "--legend"}, {}, &large);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.find("\x1b[?1049h"), std::string::npos);
    EXPECT_NE(run.out.find("ZCALCGRAPH reads"), std::string::npos);
}

#endif

#if MORV_HAVE_PTY
TEST_F(Cli, ShowSaysWhatATerminalSmallerThanTheScreenLost) {
    const fs::path screen = dir / "screen.bin";
    ASSERT_EQ(morv({"demo", "--save", screen.string()}).status, 0);
    const std::string rows = morv({"show", screen.string()}).out;
    struct Case {
        unsigned short rows, columns;
        std::string lost;  // "" where the screen fits, with a row left for the prompt
    };
    const Case cases[] = {
        {26, 80, ""},
        {40, 120, ""},
        {25, 80, "its top rows scrolled out of view"},
        {24, 80, "its top rows scrolled out of view"},
        {30, 79, "its lines wrapped"},
        {10, 40, "its top rows scrolled out of view and its lines wrapped"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " × " + std::to_string(c.rows));
        const winsize size{c.rows, c.columns, 0, 0};
        const Result run = morv_on_terminal({"show", screen.string(), "--color=never"}, {}, &size);
        EXPECT_EQ(run.status, 0);
        // Every row is printed, whatever the terminal shows of them.
        std::string printed = rows;
        for (size_t at = 0; (at = printed.find('\n', at)) != std::string::npos; at += 2)
            printed.replace(at, 1, "\r\n");
        EXPECT_TRUE(run.out.starts_with(printed));
        const std::string said = run.out.substr(printed.size());
        if (c.lost.empty()) {
            EXPECT_EQ(said, "");
            continue;
        }
        EXPECT_EQ(said, "morv: " + screen.string() +
                            " has 80 × 25 cells, more than this "
                            "terminal's " +
                            std::to_string(c.columns) + " × " + std::to_string(c.rows) + ": " +
                            c.lost + "; morv show " + screen.string() +
                            " | less -R pages through all of it\r\n");
    }
}

#endif

TEST_F(Cli, DemoSavesItsImageAndDrawsIt) {
    const fs::path saved = dir / "showcase.bin", png = dir / "showcase.png";
    ASSERT_EQ(morv({"demo", "--save", saved.string()}).status, 0);
    const std::string image = slurp(saved);
    EXPECT_EQ(image.size(), 4000u) << "25 rows of 80 cells";

    // The saved image shown is the painted showcase.
    const Result shown = morv({"show", saved.string(), "--color=always"});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(morv({"demo", "--color=always"}).out, shown.out);

    ASSERT_EQ(morv({"demo", "--png", png.string()}).status, 0);
    const std::string picture = slurp(png);
    ASSERT_GT(picture.size(), 24u);
    EXPECT_EQ(picture.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(picture.substr(16, 8), "\0\0\x03\xC0\0\0\x02\x58"s)
        << "960 × 600 pixels: 80 × 25 cells";
}

TEST_F(Cli, ShowPrintsASavedScreenAtItsWidth) {
    const fs::path file = dir / "screen.bin";
    put(file,
        "\xC9\x1E\xBB\x1E"
        "\xC8\x1E\xBC\x1E");
    Result run = morv({"show", file.string(), "--width", "2"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "╔╗\n╚╝\n");
    run = morv({"show", file.string(), "--width=4", "--color=always"});
    EXPECT_EQ(run.out, "\x1b[0;93;44m╔╗╚╝\x1b[0m\n");
    put(file,
        "A\x9F"
        "B\x9F");
    EXPECT_EQ(morv({"show", file.string(), "--width=2", "--color=always"}).out,
              "\x1b[0;97;44;5mAB\x1b[0m\n");
    EXPECT_EQ(
        morv({"show", file.string(), "--width=2", "--color=always", "--bright-background"}).out,
        "\x1b[0;97;104mAB\x1b[0m\n");
}

TEST_F(Cli, PngDrawsASavedScreen) {
    const fs::path file = dir / "screen.bin", png = dir / "out.png";
    put(file, std::string(2 * 80 * 2, '\xCD'));
    const Result run = morv({"png", file.string(), "-o", png.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string picture = slurp(png);
    ASSERT_GT(picture.size(), 24u);
    EXPECT_EQ(picture.substr(16, 8), "\0\0\x03\xC0\0\0\0\x30"s) << "960 × 48 pixels: 80 × 2 cells";
    EXPECT_EQ(morv({"png", file.string(), "--width", "40", "-o", png.string()}).status, 0);
    EXPECT_EQ(slurp(png).substr(16, 8), "\0\0\x01\xE0\0\0\0\x60"s) << "480 × 96: 40 × 4 cells";
    for (const fs::directory_entry &entry : fs::directory_iterator(dir))
        EXPECT_TRUE(entry.path() == file || entry.path() == png) << "left behind: " << entry.path();
}

TEST_F(Cli, ColoursDecodesACodeAndSaysWhatEachCharacterChooses) {
    Result run = morv({"colours", "4>3>10Y"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(has_escapes(run.out));
    for (const char *expected :
         {"\"GR+/BG ,GR+/B  \"", "ZADEFAULT  62  GR+ on BG", "ZASCRBACK  65  B on R",
          "2  '>'   14 GR+  standard foreground", "7  'Y'      explode on"})
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << " in\n" << run.out;
    EXPECT_NE(morv({"colours", "PA1234Y"}).out.find("rewritten in place to \"P11334Y\""),
              std::string::npos);
    EXPECT_NE(
        morv({"colours", "4>3>10Y", "--color=always"}).out.find("\x1b[0;93;46m Sample \x1b[0m"),
        std::string::npos);

    run = morv({"colours", "4>3>10Y", "--mono"});
    EXPECT_EQ(run.status, 0);
    for (const char *expected : {"monochrome screen", "\"W+ /N,N  /W/   \"",
                                 "ZAREVERSE 112  N on W", "the code's colours are not used"})
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << " in\n" << run.out;
}

TEST_F(Cli, HelpAndVersion) {
    Result run = morv({"--help"});
    EXPECT_EQ(run.status, 0);
    for (const char *expected : {"demo", "show", "png", "colours", "--color"})
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected;
    run = morv({"png", "--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("--width"), std::string::npos);
    // The version, then the forms of the kernels held and the one running.
    for (const char *version : {"--version", "-V"}) {
        run = morv({version});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out.rfind("morv " MORV_VERSION "\nforms: baseline", 0), 0) << run.out;
        EXPECT_NE(run.out.find(" (running "), std::string::npos) << run.out;
    }
    // morv help COMMAND is morv COMMAND --help; each help names the exit statuses, and only
    // the commands that read a file say what a file may be.
    EXPECT_EQ(morv({"help"}).out, morv({"--help"}).out);
    for (const std::string command : {"demo", "show", "png", "colours", "help"}) {
        SCOPED_TRACE(command);
        run = morv({"help", command});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, morv({command, "--help"}).out);
        EXPECT_NE(run.out.find("Usage: morv " + command), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Exit status: 0 done"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("MemoWrit") != std::string::npos,
                  command == "show" || command == "png")
            << run.out;
    }
    EXPECT_EQ(morv({"help", "colors"}).out, morv({"colours", "--help"}).out);
    run = morv({"help", "shwo"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("morv: shwo is not a command: demo, show, png or colours; did you mean "
                           "show? (morv --help says more)"),
              std::string::npos)
        << run.err;
}

TEST_F(Cli, AMistypedNameGetsASuggestion) {
    const fs::path screen = dir / "screen.bin";
    put(screen, std::string(160, ' '));
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"shwo", screen.string()},
         "morv: shwo is not a command: demo, show, png or colours; did "
         "you mean show? (morv --help says more)"},
        {{"pgn"}, "did you mean png?"},
        {{"colour", "1"}, "did you mean colours?"},
        {{"demo", "--legnd"},
         "morv: unknown option --legnd; did you mean --legend? (morv demo --help says more)"},
        {{"show", screen.string(), "--widht=3"}, "; did you mean --width? (morv show --help"},
        {{"--colr=never", "demo"}, "did you mean --color? (morv --help says more)"},
        {{"demo", "--clor", "never"}, "did you mean --color? (morv --help says more)"},
        {{"paint"}, "morv: paint is not a command: demo, show, png or colours (morv --help"},
        {{"demo", "--zzzzzz"}, "morv: unknown option --zzzzzz (morv demo --help says more)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.front());
        const Result run = morv(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.empty());
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // What is spelt either way is taken either way.
    EXPECT_EQ(morv({"colors", "4>3>10Y"}).out, morv({"colours", "4>3>10Y"}).out);
    EXPECT_TRUE(has_escapes(morv({"--colour=always", "demo"}).out));
    EXPECT_TRUE(has_escapes(morv({"demo", "--colour", "always"}).out));
}

#if MORV_HAVE_PTY
TEST_F(Cli, BinaryOutputIsNotWrittenToATerminalUnlessForced) {
    const fs::path screen = dir / "screen.bin";
    put(screen, std::string(160, ' '));
    const std::vector<std::string> commands[] = {
        {"demo", "--png", "-"},
        {"demo", "--save", "-"},
        {"png", screen.string(), "-o", "-"},
    };
    for (const std::vector<std::string> &args : commands) {
        SCOPED_TRACE(args.front() + " " + args[1]);
        Result run = morv_on_terminal(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.out.find("morv: binary output not written to a terminal, which it would "
                               "garble; redirect it to a file or a program, or use -f/--force to "
                               "force it (morv " +
                               args.front() + " --help says more)"),
                  std::string::npos)
            << run.out;
        std::vector<std::string> forced = args;
        forced.push_back("--force");
        run = morv_on_terminal(forced);
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_FALSE(run.out.find("morv:") != std::string::npos) << run.out;
        EXPECT_EQ(morv(args).status, 0) << "not a terminal";
    }
    // What was opened decides, not the name: every path that leads to the terminal.
    fs::create_symlink("/dev/tty", dir / "tty");
    for (const std::string &path :
         {"/dev/stdout"s, "/dev/fd/1"s, "/dev/tty"s, (dir / "tty").string()}) {
        SCOPED_TRACE(path);
        for (const std::vector<std::string> &args :
             {std::vector<std::string>{"demo", "--png", path},
              std::vector<std::string>{"demo", "--save", path},
              std::vector<std::string>{"png", screen.string(), "-o", path}}) {
            Result run = morv_on_terminal(args);
            EXPECT_EQ(run.status, 2) << run.out;
            EXPECT_NE(run.out.find("morv: binary output not written to a terminal"),
                      std::string::npos)
                << run.out;
            std::vector<std::string> forced = args;
            forced.push_back("-f");
            run = morv_on_terminal(forced);
            EXPECT_EQ(run.status, 0) << run.out;
        }
    }
    // Nor text that is no terminal's: the same paths at a file are written.
    const fs::path image = dir / "image.bin";
    EXPECT_EQ(morv({"demo", "--save", "/dev/stdout"}).status, 0);
    EXPECT_EQ(morv_on_terminal({"demo", "-f", "--png", "-"}).status, 0);
}

#endif

TEST_F(Cli, AColourCodeIsReadAsUtf8AndWhatIsNotReadIsSaid) {
    // Ä is 0x8E in code page 437, beyond the digits: 0, as the routines read it.
    Result run = morv({"colours", "ÄÖÜ12"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;
    EXPECT_NE(run.out.find("Colour code \"ÄÖÜ12\" decoded"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n  1  'Ä'    0 N "), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("├"), std::string::npos) << run.out;

    run = morv({"colours", "4>3>10Y4>3>10Y4>3>"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("morv: warning: the colour code has 18 characters; ZCOLSTRING reads the "
                           "first 7, \"4>3>10Y\", and not \"4>3>10Y4>3>\""),
              std::string::npos)
        << run.err;
    run = morv({"colours", "4>3>10Y"});
    EXPECT_TRUE(run.err.empty()) << "seven characters are read whole";

    run = morv({"colours", "4€3>10Y"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("morv: warning: € has no code in code page 437, which the routines "
                           "read: it is read as ?"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.out.find("\n  2  '?'   15 W+ "), std::string::npos) << run.out;
}

TEST_F(Cli, TheSizeLimitSetsMemoWritsEndOfFileByteAside) {
    // 16 MiB of cells, as MemoWrit() writes them with 0x1A after: read (and then too large to
    // draw); two bytes more are too large to read.
    const fs::path memo = dir / "memo.bin";
    std::string image(size_t{16} << 20, '\x07');
    put(memo, image + "\x1A");
    Result run = morv({"png", memo.string(), "--width=1024", "-o", (dir / "out.png").string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("holds 8192 rows of 1024 cells: too large to draw"), std::string::npos)
        << run.err;
    put(memo, image + "  ");
    run = morv({"png", memo.string(), "--width=1024", "-o", (dir / "out.png").string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("is larger than 16 MiB: too large for a screen image"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(dir / "out.png"));
}

TEST_F(Cli, BadInputIsNamedWithItsCauseAndWritesNothing) {
    const fs::path empty = dir / "empty.bin", odd = dir / "odd.bin", ragged = dir / "ragged.bin";
    const fs::path good = dir / "good.bin", out = dir / "out.png";
    put(empty, "");
    put(odd, std::string(161, ' '));
    put(ragged, std::string(2 * 81, ' '));
    put(good, std::string(160, ' '));
    fs::create_directory(dir / "folder");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{}, "morv: a command is required: demo, show, png or colours (morv --help says more)"},
        {{"paint"},
         "morv: paint is not a command: demo, show, png or colours (morv --help says more)"},
        {{"demo", "extra"}, "extra"},
        {{"demo", "--bogus"}, "--bogus"},
        {{"show"}, "morv: FILE is required (morv show --help says more)"},
        {{"png", good.string()}, "morv: --output is required (morv png --help says more)"},
        {{"show", "--color=sometimes", good.string()},
         "morv: --color: sometimes not in {auto,always,never} (morv --help says more)"},
        {{"colours"}, "morv: CODE is required"},
        {{"show", (dir / "missing.bin").string()},
         "morv: cannot read " + (dir / "missing.bin").string() + ": No such file or directory"},
        {{"show", (dir / "folder").string()},
         "morv: cannot read " + (dir / "folder").string() + ": Is a directory"},
        {{"show", empty.string()}, "morv: " + empty.string() + " is empty"},
        {{"show", odd.string()},
         "morv: " + odd.string() + " holds 161 bytes, not whole cells of 2 bytes"},
        {{"show", ragged.string()},
         "morv: " + ragged.string() +
             " holds 81 cells, not whole rows of 80 cells (--width gives the cells a row; "
             "--cells=4 reads the 4-byte cells of Harbour's own screen buffer)"},
        // An empty file name is a mistake, never a request for no output.
        {{"demo", "--save", ""},
         "morv: --save: the file name is empty (morv demo --help says more)"},
        {{"demo", "--png", ""}, "morv: --png: the file name is empty (morv demo --help says more)"},
        {{"png", good.string(), "-o", ""},
         "morv: --output: the file name is empty (morv png --help says more)"},
        {{"png", good.string(), "--output="}, "morv: --output: "},
        {{"show", good.string(), "--cells=3"}, "morv: --cells: 3 not in {2,4}"},
        {{"png", ragged.string(), "-o", out.string()}, "not whole rows of 80 cells"},
        {{"png", empty.string(), "-o", out.string()}, "is empty"},
        {{"png", (dir / "missing.bin").string(), "-o", out.string()}, "No such file or directory"},
    };
    for (const Case &c : cases) {
        std::string command = "morv";
        for (const std::string &arg : c.args) command += " " + arg;
        SCOPED_TRACE(command);
        const Result run = morv(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(out));
    }
}

TEST_F(Cli, AnOutputThatCannotBeWrittenFailsAndLeavesNoFile) {
    const fs::path good = dir / "good.bin";
    put(good, std::string(160, ' '));
    const fs::path nowhere = dir / "no such folder" / "out.png";
    Result run = morv({"png", good.string(), "-o", nowhere.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(
        run.err.find("morv: cannot write " + nowhere.string() + ": No such file or directory"),
        std::string::npos)
        << run.err;
    run = morv({"demo", "--save", nowhere.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot write"), std::string::npos);

    // An existing output is replaced whole, or not at all.
    const fs::path kept = dir / "kept.png";
    put(kept, "before");
    put(dir / "bad.bin", "x");
    EXPECT_EQ(morv({"png", (dir / "bad.bin").string(), "-o", kept.string()}).status, 2);
    EXPECT_EQ(slurp(kept), "before");
    EXPECT_EQ(morv({"png", good.string(), "-o", kept.string()}).status, 0);
    EXPECT_EQ(slurp(kept).substr(0, 4), "\x89PNG");
}

// An output that is the file standard output or standard error writes to, by its name or
// another (a hard link), is written through that descriptor: `>> log` and `2>> log` keep the log
// and append the output to it, as on every system (on Windows the same volume and file index).
TEST_F(Cli, TheFileOfStandardOutputOrErrorIsAppendedToNotCut) {
    const fs::path image = dir / "image.bin";
    ASSERT_EQ(morv({"demo", "--save", image.string()}).status, 0);
    const std::string expected = slurp(image);
    ASSERT_EQ(expected.size(), 4000u);
    const fs::path log = dir / "log.txt", link = dir / "link.txt";
    put(log, "a line of the log\n");
    fs::create_hard_link(log, link);
    for (const bool error : {false, true})
        for (const fs::path &name : {log, link}) {
            SCOPED_TRACE((error ? "2>> log, " : ">> log, ") + name.filename().string());
            put(log, "a line of the log\n");
            Setup setup;
            if (error) {
                setup.error = log.string();
                setup.err_append = true;
            } else {
                setup.output = log.string();
                setup.append = true;
            }
            const Result run = morv({"demo", "--save", name.string()}, {}, setup);
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_TRUE(slurp(log) == "a line of the log\n" + expected) << slurp(log).size();
            EXPECT_TRUE(fs::equivalent(log, link)) << "one file still, by both names";
        }
}

// Files past 4 GiB are opened, measured and written over on every target, 32-bit ones too
// (a 64-bit off_t): the program's own messages, never "Value too large".
TEST_F(Cli, AFilePastFourGibibytesIsReadAndWrittenOver) {
    const fs::path big = dir / "big.bin";
    { std::ofstream(big, std::ios::binary) << "x"; }
    std::error_code failure;
    fs::resize_file(big, (uint64_t{5} << 30) + 2, failure);  // sparse: no room taken
    if (failure) GTEST_SKIP() << "no sparse file of 5 GiB here: " << failure.message();
    Result run = morv({"show", big.string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("morv: " + big.string() +
                           " is larger than 16 MiB: too large for a screen image"),
              std::string::npos)
        << run.err;
    run = morv({"demo", "--save", big.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(fs::file_size(big), 4000u);
}

#if defined(_WIN32)
// A Windows program ended while it writes a regular file (TerminateProcess, as a closed console
// or Task Manager ends it): a file it made is gone, the system deleting it on close; an old one
// is a start of the new picture, never a mixture with its old bytes.
TEST_F(Cli, AProgramEndedWhileWritingLeavesNoMixture) {
    const fs::path screen = dir / "screen.bin", expected_png = dir / "expected.png";
    std::string cells;
    for (size_t i = 0; i < 2 * 120 * 80; ++i) cells += static_cast<char>((i * 7919 + i / 3) % 251);
    put(screen, cells);
    ASSERT_EQ(morv({"png", screen.string(), "--width=120", "-o", expected_png.string()}).status, 0);
    const std::string expected = slurp(expected_png);
    const fs::path out = dir / "out.png";
    const std::string old(expected.size() + 4096, 'o');
    for (const bool existed : {false, true})
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(existed ? "over an old file" : "a new file");
            std::error_code ignored;
            fs::remove(out, ignored);
            if (existed) put(out, old);
            const morv::test::Process p{MORV_PROGRAM,
                                        {"png", screen.string(), "--width=120", "-o", out.string()},
                                        {},
                                        (dir / ".in").string(),
                                        (dir / ".out").string(),
                                        (dir / ".err").string()};
            put(dir / ".in", "");
            const HANDLE started = morv::test::start(p);
            ASSERT_NE(started, nullptr);
            // Ended as soon as the writing is seen: the new file's first bytes there, or the old
            // one cut (the system marks a new file for deletion a moment after it is made).
            for (;;) {
                WIN32_FILE_ATTRIBUTE_DATA data{};
                const bool there = GetFileAttributesExW(out.c_str(), GetFileExInfoStandard, &data);
                if (there && (existed ? data.nFileSizeLow != old.size() : data.nFileSizeLow > 0))
                    break;
                if (WaitForSingleObject(started, 0) == WAIT_OBJECT_0) break;
            }
            if (round == 1) Sleep(2);
            TerminateProcess(started, 9);
            const int status = morv::test::wait(started, p);
            if (status == 0) {  // done before it was ended
                EXPECT_TRUE(slurp(out) == expected);
                continue;
            }
            if (!existed) {
                // Deleted once the process's handles are closed (under wine a moment after it
                // ends); kept where it was ended once the file was whole.
                bool gone = false;
                for (int attempt = 0; attempt < 100 && !(gone = !fs::exists(out)); ++attempt)
                    Sleep(20);
                EXPECT_TRUE(gone || slurp(out) == expected) << "an unfinished new file is deleted";
                continue;
            }
            const std::string left = slurp(out);
            EXPECT_TRUE(expected.starts_with(left))
                << "a start of the new picture, nothing of the old: " << left.size();
        }
}

#endif

TEST_F(Cli, DashIsStandardOutputAndStandardInput) {
    Result run = morv({"demo", "--png", "-"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, 8), "\x89PNG\r\n\x1a\n");
    run = morv({"demo", "--save", "-"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string image = run.out;
    ASSERT_EQ(image.size(), 4000u);
    run = morv({"png", "-", "-o", "-"}, {}, Setup::reading(image));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out == morv({"demo", "--png", "-"}).out) << "the saved showcase drawn again";
    run = morv({"show", "-", "--color=always"}, {}, Setup::reading(image));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(morv({"demo", "--color=always"}).out.starts_with(run.out));
    run = morv({"show", "-"}, {}, Setup::reading("odd"));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("morv: standard input holds 3 bytes"), std::string::npos) << run.err;
}

#if MORV_HAVE_PTY  // FIFOs, /proc, /dev/full, links to devices
TEST_F(Cli, AnOutputIsWrittenToNotReplaced) {
    const fs::path image = dir / "image.bin";
    ASSERT_EQ(morv({"demo", "--save", image.string()}).status, 0);
    const std::string expected = slurp(image);

    // A FIFO is opened and written (a reader is there first), and stays a FIFO.
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(morv({"demo", "--save", fifo.string()}).status, 0);
    std::string got;
    char buffer[8192];
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
        got.append(buffer, static_cast<size_t>(n));
    ::close(reader);
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));

    // A device: /dev/stdout leads to standard output, /dev/null stays a device. Each is reached
    // through a link of the test's own, so that a program that replaces what it writes replaces
    // the link, never the machine's devices.
    const fs::path to_stdout = dir / "stdout", to_null = dir / "null";
    fs::create_symlink("/dev/stdout", to_stdout);
    fs::create_symlink("/dev/null", to_null);
    Result run = morv({"demo", "--save", to_stdout.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, expected);
    EXPECT_TRUE(fs::is_symlink(to_stdout));
    EXPECT_EQ(morv({"demo", "--png", to_null.string()}).status, 0);
    EXPECT_TRUE(fs::is_symlink(to_null));
    EXPECT_TRUE(fs::is_character_file(fs::status("/dev/null")));

    // A symbolic link is followed: it stays, and its target is written; one that leads nowhere
    // makes the file it names.
    const fs::path target = dir / "target.bin", link = dir / "link.bin";
    put(target, "old");
    fs::create_symlink("target.bin", link);
    EXPECT_EQ(morv({"demo", "--save", link.string()}).status, 0);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(slurp(target), expected);
    const fs::path dangling = dir / "dangling.bin";
    fs::create_symlink("made.bin", dangling);
    EXPECT_EQ(morv({"demo", "--save", dangling.string()}).status, 0);
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(slurp(dir / "made.bin"), expected);

    // A regular file is written over, keeping its permission bits.
    const fs::path private_file = dir / "private.png";
    put(private_file, "old");
    fs::permissions(private_file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(morv({"demo", "--png", private_file.string()}).status, 0);
    EXPECT_EQ(slurp(private_file).substr(0, 4), "\x89PNG");
    EXPECT_EQ(fs::status(private_file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // A name as long as a name may be (255 bytes) is written.
    const fs::path longest = dir / (std::string(251, 'n') + ".bin");
    run = morv({"demo", "--save", longest.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(slurp(longest), expected);

    std::vector<fs::path> left;
    for (const fs::directory_entry &entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with(".morv")) left.push_back(entry.path());
    EXPECT_TRUE(left.empty()) << "left behind: " << left.front();
}

TEST_F(Cli, AFileThatCannotBeWrittenSaysWhy) {
    const Result run = morv({"demo", "--png", "/proc/version"});
    EXPECT_EQ(run.status, 1);
    const std::string why = ::geteuid() == 0 ? "Input/output error" : "Permission denied";
    EXPECT_NE(run.err.find("morv: cannot write /proc/version: " + why), std::string::npos)
        << run.err;
    if (::geteuid() != 0) {  // the owner of everything may write a read-only file
        const fs::path read_only = dir / "read_only.png";
        put(read_only, "old");
        fs::permissions(read_only, fs::perms::owner_read);
        EXPECT_EQ(morv({"demo", "--png", read_only.string()}).status, 1);
        EXPECT_EQ(slurp(read_only), "old");
    }
}

TEST_F(Cli, AFailedWriteToStandardOutputIsStatusOne) {
    const fs::path screen = dir / "screen.bin";
    put(screen, std::string(160, ' '));
    const std::vector<std::string> commands[] = {
        {"demo"},
        {"demo", "--png", "-"},
        {"demo", "--save", "-"},
        {"show", screen.string()},
        {"png", screen.string(), "-o", "-"},
        {"colours", "4>3>10Y"},
        {"--help"},
        {"png", "--help"},
        {"--version"},
    };
    for (const std::vector<std::string> &args : commands) {
        SCOPED_TRACE(args.front() + " " + args.back());
        const Result run = morv(args, {}, Setup::writing_to("/dev/full"));
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("morv: cannot write standard output: No space left on device"),
                  std::string::npos)
            << run.err;
    }
    // Through a link of the test's own, as above.
    const fs::path to_full = dir / "full";
    fs::create_symlink("/dev/full", to_full);
    const Result run = morv({"demo", "--save", to_full.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("morv: cannot write " + to_full.string() + ": No space left on device"),
              std::string::npos)
        << run.err;
}

#endif

TEST_F(Cli, WidthsAreDecimal) {
    const fs::path screen = dir / "screen.bin";
    put(screen, std::string(2 * 80, 'x'));
    struct Case {
        std::string width;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {"80", 0, ""},
        {"080", 0, ""},  // not octal, which would refuse the 8
        {"010", 0, ""},
        {"0x50", 2, "morv: --width: 0x50 is not a number"},
        {"abc", 2, "morv: --width: abc is not a number"},
        {"8e1", 2, "morv: --width: 8e1 is not a number"},
        {"+80", 2, "morv: --width: +80 is not a number"},
        {" 80", 2, "morv: --width:  80 is not a number"},
        {"", 2, "morv: --width: 1 required N missing"},
        {"0", 2, "morv: --width: 0 is not from 1 to 100000 (morv show --help says more)"},
        {"-5", 2, "morv: --width: -5 is not from 1 to 100000 (morv show --help says more)"},
        {"-", 2, "morv: --width: - is not a number of cells: digits alone, from 1 to 100000"},
        {"100001", 2, "morv: --width: 100001 is not from 1 to 100000"},
        {"99999999999999999999", 2, "is not from 1 to 100000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("--width=" + c.width);
        const Result run = morv({"show", screen.string(), "--width=" + c.width});
        EXPECT_EQ(run.status, c.status) << run.err;
        if (!c.message.empty()) {
            EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        }
    }
    // Ten cells a row, not eight (as octal), nor sixteen (as hex).
    EXPECT_EQ(morv({"show", screen.string(), "--width=010"}).out,
              morv({"show", screen.string(), "--width=10"}).out);
    std::string ten_a_row;
    for (int row = 0; row < 8; ++row) ten_a_row += std::string(10, 'x') + "\n";
    EXPECT_EQ(morv({"show", screen.string(), "--width=010"}).out, ten_a_row);
}

#if !defined(_WIN32)  // Windows allows no control characters in a file's name
TEST_F(Cli, ControlCharactersInNamesAreEscapedInEveryMessage) {
    const std::string name = (dir / "x\x1b]0;pwned\a").string();
    const std::string shown = (dir / "x\\e]0;pwned\\x07").string();
    put(dir / "bad\x1b[2J.bin", "odd");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"show", name}, "morv: cannot read " + shown + ": No such file or directory"},
        {{"show", (dir / "bad\x1b[2J.bin").string()},
         "morv: " + (dir / "bad\\e[2J.bin").string() + " holds 3 bytes"},
        {{"demo", "--save", (dir / "no\x1b" / "out").string()},
         "morv: cannot write " + (dir / "no\\e" / "out").string()},
        {{"paint\x1b[31m"}, "morv: paint\\e[31m is not a command"},
        {{"demo", "--width\x07"}, "morv: unknown option --width\\x07"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        const Result run = morv(c.args);
        EXPECT_NE(run.status, 0);
        EXPECT_EQ(run.err.find_first_of("\x1b\x07"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

#endif

TEST_F(Cli, AMemoWritFileIsShownAndCellsAreReadAsTheySay) {
    // MemoWrit() writes the image and the end-of-file byte 0x1A.
    const fs::path memo = dir / "memo.bin";
    put(memo,
        "\xC9\x1E\xBB\x1E"
        "\x1A");
    Result run = morv({"show", memo.string(), "--width=2"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "╔╗\n");
    EXPECT_EQ(morv({"png", memo.string(), "--width=2", "-o", "-"}).status, 0);

    // Whole rows of 2-byte cells are read as those, whatever their bytes: screens of one colour
    // (black on black, a short line of text on black) included. Harbour's own buffer (4-byte
    // cells: a 16-bit character, the colour, flags) is read as such when --cells=4 says so.
    std::string wide;
    for (int cell = 0; cell < 80 * 25; ++cell)
        wide += cell % 80 == 0 ? "\x54\x25\x1E\x00"s : "A\0\x07\0"s;  // ╔ U+2554, then A
    std::string line = std::string(80 * 24 * 2, '\0');
    line.replace(0, 4, "H\x07i\x07");
    std::string text_on_black = std::string(80 * 24 * 2, '\0');
    for (size_t cell = 0; cell < 10; ++cell) text_on_black[2 * cell] = 'x';
    struct Case {
        std::string name, bytes;
        std::vector<std::string> options;
        size_t rows;
        std::string first_row_starts;
    };
    const Case cases[] = {
        {"black on black, 80 × 24", std::string(80 * 24 * 2, '\0'), {}, 24, "  "},
        {"black on black, 80 × 25", std::string(80 * 25 * 2, '\0'), {}, 25, "  "},
        {"a short line of text", line, {}, 24, "Hi "},
        {"text on black", text_on_black, {}, 24, "xxxxxxxxxx "},
        {"4-byte cells read as 2-byte", wide, {}, 50, "T▲A•A•"},
        {"4-byte cells, told", wide, {"--cells=4"}, 25, "╔AAA"},
        {"4-byte cells and MemoWrit's byte", wide + "\x1A", {"--cells", "4"}, 25, "╔AAA"},
        {"2-byte cells, told", std::string(80 * 24 * 2, '\0'), {"--cells=2"}, 24, "  "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        put(memo, c.bytes);
        std::vector<std::string> args{"show", memo.string()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        run = morv(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(run.err.empty()) << run.err;
        EXPECT_EQ(static_cast<size_t>(std::count(run.out.begin(), run.out.end(), '\n')), c.rows);
        EXPECT_TRUE(run.out.starts_with(c.first_row_starts)) << run.out.substr(0, 40);
        args[0] = "png", args.push_back("-o"), args.push_back("-");
        EXPECT_EQ(morv(args).status, 0);
    }
    // The colours of 4-byte cells are their third bytes.
    put(memo, wide);
    EXPECT_TRUE(morv({"show", memo.string(), "--cells=4", "--color=always"})
                    .out.starts_with("\x1b[0;93;44m╔\x1b[0;37;40mAAA"));
    // Bytes that are no whole 4-byte cells are refused, saying how to choose.
    put(memo, std::string(162, ' '));
    run = morv({"show", memo.string(), "--cells=4", "--width=2"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("holds 162 bytes, not whole cells of 4 bytes (--cells=4 reads 4-byte "
                           "cells; without it, 2-byte cells are read)"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(morv({"show", "--help"}).out.find("--cells") != std::string::npos);
}

TEST_F(Cli, PngNamesItsLimitAndRunsOutOfMemoryWithAMessage) {
    Result run = morv({"png", "--help"});
    EXPECT_NE(run.out.find("at most 1365 cells a row and 682 rows"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("MiB of memory"), std::string::npos) << run.out;

    const fs::path wide = dir / "wide.bin", out = dir / "out.png";
    put(wide, std::string(2 * 2000, ' '));
    run = morv({"png", wide.string(), "--width=2000", "-o", out.string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("holds 1 row of 2000 cells: too large to draw (at most 1365 cells a "
                           "row and 682 rows)"),
              std::string::npos)
        << run.err;
#if !defined(MORV_SANITIZED) && MORV_HAVE_PTY
    // The largest picture takes about 1.5 GiB: within 600 MB it is refused with a message.
    const fs::path largest = dir / "largest.bin";
    put(largest, std::string(2 * 1365 * 682, '\xDB'));
    run = morv({"png", largest.string(), "--width=1365", "-o", out.string()}, {},
               Setup::within(uint64_t{600} << 20));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("morv: not enough memory to draw " + largest.string() +
                           ": its picture of 16380 × 16368 pixels needs about"),
              std::string::npos)
        << run.err;
#endif
    EXPECT_FALSE(fs::exists(out));
}

#if !defined(_WIN32)  // a Windows program's arguments are Unicode text, never a lone byte 0xE9
TEST_F(Cli, ColoursKeepsItsTableInLineWithCharactersOutsideAscii) {
    const Result run = morv({"colours",
                             "4\xE9"
                             "3>10Y"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\n  1  '4'    4 R    window"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n  2  'Θ'    0 N    standard"), std::string::npos) << run.out;
}

#endif

// A name outside ASCII, given as UTF-8, is read and named as given (on Windows through the
// program's UTF-8 code page).
TEST_F(Cli, ANameOutsideAsciiIsReadAndNamedAsGiven) {
    const fs::path file = dir / u8"Ωmega ä.bin", missing = dir / u8"Ωmissing.bin";
    put(file, std::string(160, ' '));
    auto utf8 = [](const fs::path &path) {
        const std::u8string name = path.u8string();
        return std::string(name.begin(), name.end());
    };
    Result run = morv({"show", utf8(file)});
    EXPECT_EQ(run.status, 0) << run.err;
    run = morv({"show", utf8(missing)});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("cannot read " + utf8(missing)), std::string::npos) << run.err;
}

TEST_F(Cli, PlainOutputShowsTheChartsAttributesAsNumbers) {
    const Result plain = morv({"demo"});
    EXPECT_NE(plain.out.find("║ 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F║"),
              std::string::npos)
        << plain.out;
    EXPECT_NE(plain.out.find("║ 70 71 72"), std::string::npos);
    EXPECT_NE(morv({"demo", "--legend"})
                  .out.find("shown without\n                colour as each attribute in hex"),
              std::string::npos);
    const Result coloured = morv({"demo", "--color=always"});
    EXPECT_NE(coloured.out.find("■"), std::string::npos);
    EXPECT_EQ(coloured.out.find("0A 0B"), std::string::npos);
}

#if MORV_HAVE_PTY  // devices and inodes, links, FIFOs, limits and signals
// What a file is, beyond its bytes: which file (device and inode), its mode, its links, its owner.
struct Identity {
    dev_t device;
    ino_t inode;
    mode_t mode;
    nlink_t links;
    uid_t owner;
    bool operator==(const Identity &) const = default;
};

Identity identity(const fs::path &path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return {status.st_dev, status.st_ino, status.st_mode, status.st_nlink, status.st_uid};
}

std::vector<std::string> names_in(const fs::path &folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(Cli, AnOldFileIsWrittenInPlaceKeepingItsModeLinksAndOwner) {
    const fs::path image = dir / "image.bin";
    ASSERT_EQ(morv({"demo", "--save", image.string()}).status, 0);
    const std::string expected = slurp(image);

    // A private file, longer than the output, with a second name: written over and cut to
    // length, the same file under both names, still 0600; nothing else is made beside it.
    const fs::path secret = dir / "secret.bin", second = dir / "second.bin";
    put(secret, std::string(9000, 's'));
    ::chmod(secret.c_str(), 0600);
    fs::create_hard_link(secret, second);
    if (::geteuid() == 0) {  // another owner, which a replacing program would not keep
        ASSERT_EQ(::chown(secret.c_str(), 65534, 65534), 0);
    }
    const Identity before = identity(secret);
    const std::vector<std::string> names = names_in(dir);
    Result run = morv({"demo", "--save", secret.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(slurp(secret), expected);
    EXPECT_EQ(slurp(second), expected);
    EXPECT_TRUE(identity(secret) == before) << "the same file, mode, links and owner";
    EXPECT_EQ(names_in(dir), names);

    // A new file gets 0666 less the umask, as a shell gives it.
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0}}) {
        SCOPED_TRACE(mask);
        const fs::path made = dir / ("made" + std::to_string(mask) + ".png");
        Setup setup;
        setup.umask = static_cast<int>(mask);
        EXPECT_EQ(morv({"demo", "--png", made.string()}, {}, setup).status, 0);
        EXPECT_EQ(identity(made).mode & 07777, 0666 & ~mask);
    }
}

TEST_F(Cli, StandardOutputNamedAsAFileIsWrittenThroughAndAppendedTo) {
    const fs::path image = dir / "image.bin";
    ASSERT_EQ(morv({"demo", "--save", image.string()}).status, 0);
    const std::string expected = slurp(image);
    const fs::path log = dir / "log.txt", link = dir / "stdout";
    fs::create_symlink("/dev/stdout", link);
    // `morv demo --save /dev/stdout >> log.txt`, by each of the names that lead there: the log
    // keeps its lines and gets the image after them.
    for (const std::string &name :
         {"/dev/stdout"s, "/dev/fd/1"s, link.string(), log.string(), "-"s}) {
        SCOPED_TRACE(name);
        put(log, "a line of the log\n");
        Setup setup = Setup::writing_to(log.string());
        setup.append = true;
        Result run = morv({"demo", "--save", name}, {}, setup);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(slurp(log) == "a line of the log\n" + expected) << slurp(log).size();
        // Twice to the same standard output: one after the other, as a shell's `>` leaves them.
        run = morv({"demo", "--save", name, "--png", "-"}, {}, Setup::writing_to(log.string()));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(slurp(log).substr(0, expected.size()), expected);
        EXPECT_EQ(slurp(log).substr(expected.size(), 4), "\x89PNG");
    }
    // A descriptor that is not open is named as such.
    const Result run = morv({"demo", "--save", "/dev/fd/9"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("morv: cannot write /dev/fd/9: Bad file descriptor"), std::string::npos)
        << run.err;
}

TEST_F(Cli, ALinkSwappedInWhileTheProgramRunsIsFollowedNeverReplaced) {
    // A second process swaps the output's name, again and again, between a regular file, a link
    // to a private file and a link to /dev/null (through a link of the test's own).
    const fs::path out = dir / "out.bin", secret = dir / "secret", null = dir / "null";
    put(secret, "secret");
    ::chmod(secret.c_str(), 0600);
    fs::create_symlink("/dev/null", null);
    put(out, "regular");
    const Identity secret_before = identity(secret), null_before = identity(null);
    struct stat device_before {};
    ASSERT_EQ(::stat("/dev/null", &device_before), 0);
    const pid_t swapper = ::fork();
    if (swapper == 0) {
        const std::string d = dir.string();
        const std::string file = d + "/.file", to_secret = d + "/.secret", to_null = d + "/.null";
        const std::string target = out.string();
        for (;;) {
            ::symlink("secret", to_secret.c_str());
            ::rename(to_secret.c_str(), target.c_str());
            const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::close(fd);
            ::rename(file.c_str(), target.c_str());
            ::symlink("null", to_null.c_str());
            ::rename(to_null.c_str(), target.c_str());
        }
    }
    int failures = 0;
    for (int i = 0; i < 150; ++i) failures += morv({"demo", "--save", out.string()}).status != 0;
    ::kill(swapper, SIGKILL);
    ::waitpid(swapper, nullptr, 0);
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(identity(secret) == secret_before) << "the same file, still 0600";
    EXPECT_TRUE(identity(null) == null_before);
    struct stat device {};
    ASSERT_EQ(::stat("/dev/null", &device), 0);
    EXPECT_TRUE(S_ISCHR(device.st_mode));
    EXPECT_EQ(device.st_rdev, device_before.st_rdev);
    EXPECT_EQ(device.st_ino, device_before.st_ino);
    for (const std::string &name : names_in(dir))
        EXPECT_TRUE(name == "out.bin" || name == "secret" || name == "null" || name == ".file" ||
                    name == ".secret" || name == ".null")
            << "left behind: " << name;
}

// An output known to exceed a file size limit is refused before anything is touched.
TEST_F(Cli, AFileSizeLimitLeavesTheOldFileWhole) {
    // `ulimit -f 2` (2 KiB), and an output of 4000 bytes over a file of 1000.
    const fs::path kept = dir / "kept.bin";
    put(kept, std::string(1000, 'k'));
    Setup setup;
    setup.file_size = 2048;
    const Result run = morv({"demo", "--save", kept.string()}, {}, setup);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("morv: cannot write " + kept.string() + ": File too large"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(slurp(kept), std::string(1000, 'k'));
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"kept.bin"});
}

TEST_F(Cli, AFullFileSystemCutsAnOldFileAndRemovesANewOne) {
    // A small file system of the test's own: a tmpfs in a mount namespace of a child's own, so
    // that nothing is left mounted whatever happens. It needs the right to mount.
    const fs::path small = dir / "small", report = dir / "report";
    fs::create_directory(small);
    const std::string png = morv({"demo", "--png", "-"}).out;
    const pid_t child = ::fork();
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
            std::_Exit(77);
        const fs::path kept = small / "kept.png", made = small / "made.png";
        put(kept, std::string(1000, 'k'));
        // The rest of the room taken.
        const int filler = ::open((small / "filler").c_str(), O_WRONLY | O_CREAT, 0600);
        const std::string block(1024, 'f');
        while (::write(filler, block.data(), block.size()) > 0) {}
        ::close(filler);
        // The picture takes more pages than the file holds: the old file is cut, a start of the
        // picture and nothing of the old; a new one is removed.
        const Result old_one = morv({"demo", "--png", kept.string()});
        const std::string left = slurp(kept);
        const Result new_one = morv({"demo", "--png", made.string()});
        std::ofstream(report) << old_one.status << " " << new_one.status << " "
                              << (png.starts_with(left) && left.size() < png.size()) << " "
                              << fs::exists(made) << "\n"
                              << old_one.err << new_one.err;
        std::_Exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no right to mount a small file system here";
    std::istringstream got(slurp(report));
    int old_status = -1, new_status = -1, a_start = 0, made_left = 1;
    got >> old_status >> new_status >> a_start >> made_left;
    std::string old_message, new_message;
    std::getline(got >> std::ws, old_message);
    std::getline(got, new_message);
    EXPECT_EQ(old_status, 1);
    EXPECT_EQ(a_start, 1) << "a start of the new picture, nothing of the old file";
    EXPECT_NE(old_message.find(": No space left on device (the file was there before: it is left "
                               "cut short, with "),
              std::string::npos)
        << old_message;
    EXPECT_EQ(new_status, 1);
    EXPECT_EQ(made_left, 0) << "the unfinished new file removed";
    EXPECT_NE(new_message.find(": No space left on device (the unfinished file is removed)"),
              std::string::npos)
        << new_message;
}

// A signal while a regular file is written: a file the run made is removed; one that was there
// is left a start of the new output, never a mixture with the old, and the program says so. The
// signal is sent as soon as the writing is seen to begin (the file there, or the old one cut),
// at once and a little later; where the run finished first the file is whole.
TEST_F(Cli, ASignalWhileWritingARegularFileLeavesNoMixture) {
    // A picture of some megabytes: cells of every character and colour.
    const fs::path screen = dir / "screen.bin", expected_png = dir / "expected.png";
    std::string cells;
    for (size_t i = 0; i < 2 * 120 * 80; ++i) cells += static_cast<char>((i * 7919 + i / 3) % 251);
    put(screen, cells);
    const std::vector<std::string> draw = {"png", screen.string(), "--width=120", "-o"};
    std::vector<std::string> args = draw;
    args.push_back(expected_png.string());
    ASSERT_EQ(morv(args).status, 0);
    const std::string expected = slurp(expected_png);
    ASSERT_GT(expected.size(), size_t{1} << 19);
    const fs::path out = dir / "out.png", err = dir / "err";
    const std::string old(expected.size() + 4096, 'o');
    int cut_while_writing = 0;
    // Over a new file and an old one: SIGINT and SIGHUP at once, SIGTERM 300 µs after the writing
    // is seen.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        for (const bool existed : {false, true}) {
            const int delay = signal == SIGTERM ? 300 : 0;
            SCOPED_TRACE(std::to_string(signal) + (existed ? " over an old file" : " new") +
                         " after " + std::to_string(delay) + " µs");
            if (existed)
                put(out, old);
            else
                fs::remove(out);
            args = draw;
            args.push_back(out.string());
            const pid_t pid = ::fork();
            if (pid == 0) {
                const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                ::dup2(fd, 2);
                morv::test::exec(MORV_PROGRAM, args, {});
            }
            // Waits for the writing to begin: the file made, or the old one cut.
            int status = 0;
            for (;;) {
                struct stat now {};
                const bool there = ::stat(out.c_str(), &now) == 0;
                if (existed ? there && static_cast<size_t>(now.st_size) != old.size() : there)
                    break;
                if (::waitpid(pid, &status, WNOHANG) == pid) break;
                ::usleep(20);  // the drawing takes most of the run: not spun through
            }
            if (delay > 0) ::usleep(static_cast<useconds_t>(delay));
            ::kill(pid, signal);
            ::waitpid(pid, &status, 0);
            const std::string left = slurp(out), said = slurp(err);
            if (WIFEXITED(status)) {  // done before the signal came
                EXPECT_EQ(WEXITSTATUS(status), 0);
                EXPECT_TRUE(left == expected);
                continue;
            }
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);
            // Ended once the file was whole, it is kept: the output was done.
            if (!existed) {
                EXPECT_TRUE(!fs::exists(out) || left == expected)
                    << "an unfinished new file is removed: " << left.size();
                continue;
            }
            EXPECT_TRUE(expected.starts_with(left))
                << "a start of the new picture, nothing of the old: " << left.size();
            if (left.size() < expected.size()) {
                ++cut_while_writing;
                EXPECT_NE(said.find("morv: " + out.string() +
                                    " was cut short by a signal: it holds a start of the "
                                    "new output and nothing of the old"),
                          std::string::npos)
                    << said;
            }
        }
    std::printf("signals that cut an old file short: %d of 3\n", cut_while_writing);
}

TEST_F(Cli, AClosedStandardOutputFailsOnlyWhatWritesThere) {
    const fs::path screen = dir / "screen.bin", png = dir / "c1.png";
    put(screen, std::string(160, ' '));
    Setup closed;
    closed.output_closed = true;
    // `morv png screen.bin -o c1.png >&-`: nothing goes to standard output.
    Result run = morv({"png", screen.string(), "-o", png.string()}, {}, closed);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(slurp(png).substr(0, 4), "\x89PNG");
    run = morv({"demo", "--save", (dir / "image.bin").string()}, {}, closed);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(slurp(dir / "image.bin").size(), 4000u);
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"show", screen.string()},
          std::vector<std::string>{"demo", "--save", (dir / "image.bin").string(), "--png", "-"},
          std::vector<std::string>{"demo", "--save", "/dev/stdout"}}) {
        SCOPED_TRACE(args.back());
        run = morv(args, {}, closed);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("Bad file descriptor"), std::string::npos) << run.err;
    }
}

TEST_F(Cli, ASignalWhileWritingLeavesNothingBehind) {
    // A FIFO whose reader takes the first bytes and no more: the program is stopped part way
    // through its output, and killed there.
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ::fcntl(reader, F_SETPIPE_SZ, 4096);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(reader);
        morv::test::exec(MORV_PROGRAM, {"demo", "--png", fifo.string()}, {});
    }
    std::string got;
    char buffer[512];
    while (got.size() < 512) {
        const ssize_t n = ::read(reader, buffer, sizeof buffer);
        if (n > 0) got.append(buffer, static_cast<size_t>(n));
        if (n <= 0) ::usleep(10000);
    }
    ::usleep(100000);
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(reader);
    EXPECT_TRUE(WIFSIGNALED(status)) << "stopped while writing, not done";
    EXPECT_EQ(got.substr(0, 4), "\x89PNG");
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"fifo"});
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
}

#endif

}  // namespace
