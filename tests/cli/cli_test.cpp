// The morv program, run as a user runs it: each command's main path, and each bad input with its
// message, its exit status and no output file left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
    if (FILE *f = std::fopen(path.c_str(), "rb")) {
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
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "morv_cli_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    // How a run is set up beyond its arguments: its standard input, its standard output (a
    // file of the test's own unless `output` names another), a limit to its address space.
    struct Setup {
        std::string input;
        std::string output;
        rlim_t address_space = 0;

        static Setup reading(std::string input) { return {std::move(input), "", 0}; }
        static Setup writing_to(std::string output) { return {"", std::move(output), 0}; }
        static Setup within(rlim_t bytes) { return {"", "", bytes}; }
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
        const pid_t pid = ::fork();
        if (pid == 0) {
            const std::string out_path = setup.output.empty() ? out.string() : setup.output;
            const int in_fd = ::open(in.c_str(), O_RDONLY);
            const int out_fd = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(in_fd, 0), ::dup2(out_fd, 1), ::dup2(err_fd, 2);
            if (setup.address_space != 0) {
                const rlimit limit{setup.address_space, setup.address_space};
                ::setrlimit(RLIMIT_AS, &limit);
            }
            exec(args, env);
        }
        Result run;
        int status = 0;
        ::waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = slurp(out), run.err = slurp(err);
        fs::remove(in), fs::remove(out), fs::remove(err);
        return run;
    }

    // The same on a terminal: its output as the terminal received it.
    Result morv_on_terminal(const std::vector<std::string> &args,
                            const std::vector<std::string> &env = {}) {
        int master = -1;
        const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
        if (pid == 0) exec(args, env);
        Result run;
        char buffer[4096];
        for (ssize_t got; (got = ::read(master, buffer, sizeof buffer)) > 0;)
            run.out.append(buffer, static_cast<size_t>(got));
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(master);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    [[noreturn]] static void exec(const std::vector<std::string> &args,
                                  const std::vector<std::string> &env) {
        ::unsetenv("NO_COLOR");
        ::setenv("TERM", "xterm", 1);
        for (const std::string &setting : env) ::putenv(const_cast<char *>(setting.c_str()));
        std::vector<char *> argv{const_cast<char *>(MORV_PROGRAM)};
        for (const std::string &arg : args) argv.push_back(const_cast<char *>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(MORV_PROGRAM, argv.data());
        std::_Exit(127);
    }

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
    EXPECT_NE(piped.out.find("ZCALCGRAPH reads"), std::string::npos) << "the legend";
    // Every line fits the 80 columns of the screen it paints, so the legend never wraps.
    for (const bool colour : {false, true}) {
        const Result run = morv({"demo", colour ? "--color=always" : "--color=never"});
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

    const Result terminal = morv_on_terminal({"demo"});
    EXPECT_EQ(terminal.status, 0);
    EXPECT_NE(terminal.out.find("\x1b[0;36;44m░"), std::string::npos)
        << "the desktop, cyan on blue";
    EXPECT_FALSE(has_escapes(morv_on_terminal({"demo"}, {"NO_COLOR=1"}).out));
    EXPECT_TRUE(has_escapes(morv_on_terminal({"demo"}, {"NO_COLOR="}).out))
        << "an empty NO_COLOR is unset";
    EXPECT_FALSE(has_escapes(morv_on_terminal({"demo"}, {"TERM=dumb"}).out));
    EXPECT_FALSE(has_escapes(morv_on_terminal({"demo", "--color=never"}).out));
    EXPECT_TRUE(has_escapes(morv({"demo", "--color=always"}, {"NO_COLOR=1"}).out))
        << "told, it colours";
    EXPECT_TRUE(has_escapes(morv({"--color", "always", "demo"}).out)) << "before the command too";
}

TEST_F(Cli, DemoSavesItsImageAndDrawsIt) {
    const fs::path saved = dir / "showcase.bin", png = dir / "showcase.png";
    ASSERT_EQ(morv({"demo", "--save", saved.string()}).status, 0);
    const std::string image = slurp(saved);
    EXPECT_EQ(image.size(), 4000u) << "25 rows of 80 cells";

    // The saved image shown is the painted showcase without its legend.
    const Result shown = morv({"show", saved.string(), "--color=always"});
    EXPECT_EQ(shown.status, 0) << shown.err;
    const std::string painted = morv({"demo", "--color=always"}).out;
    EXPECT_TRUE(painted.starts_with(shown.out));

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
    run = morv({"--version"});
    EXPECT_EQ(run.status, 0);
    // The version, then the forms of the kernels held and the one running.
    EXPECT_EQ(run.out.rfind("morv " MORV_VERSION "\nforms: baseline", 0), 0) << run.out;
    EXPECT_NE(run.out.find(" (running "), std::string::npos) << run.out;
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
        {{"show"}, "morv: FILE is required (morv --help says more)"},
        {{"png", good.string()}, "morv: --output is required"},
        {{"show", "--color=sometimes", good.string()}, "morv: --color"},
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
             " holds 81 cells, not whole rows of 80 cells (--width gives the cells a row)"},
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

    // A regular file is replaced, keeping its permission bits.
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
    const std::string why = ::geteuid() == 0
                                ? "no new file can be made in /proc to replace it"
                                : "Permission denied";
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
        {"demo"}, {"demo", "--png", "-"}, {"demo", "--save", "-"}, {"show", screen.string()},
        {"png", screen.string(), "-o", "-"}, {"colours", "4>3>10Y"}, {"--help"}, {"png", "--help"},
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
        {"0", 2, "morv: --width: 0 is not from 1 to 100000"},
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
        {{"demo", "--width\x07"}, "morv: unexpected argument --width\\x07"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        const Result run = morv(c.args);
        EXPECT_NE(run.status, 0);
        EXPECT_EQ(run.err.find_first_of("\x1b\x07"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

TEST_F(Cli, AMemoWritFileIsShownAndFourByteCellsAreNamed) {
    // MemoWrit() writes the image and the end-of-file byte 0x1A.
    const fs::path memo = dir / "memo.bin";
    put(memo, "\xC9\x1E\xBB\x1E" "\x1A");
    Result run = morv({"show", memo.string(), "--width=2"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "╔╗\n");
    EXPECT_EQ(morv({"png", memo.string(), "--width=2", "-o", "-"}).status, 0);

    // Harbour's screen buffer without its compatible mode: 80 × 25 cells of a 16-bit character,
    // the colour and flags, 8000 bytes, and 8001 as MemoWrit() writes them.
    std::string wide;
    for (int cell = 0; cell < 80 * 25; ++cell)
        wide += cell % 80 == 0 ? "\x54\x25\x1E\x00"s : "A\0\x07\0"s;  // ╔ U+2554, then A
    for (const std::string &bytes : {wide, wide + "\x1A"}) {
        SCOPED_TRACE(bytes.size());
        put(memo, bytes);
        for (const std::vector<std::string> &args :
             {std::vector<std::string>{"show", memo.string()},
              std::vector<std::string>{"png", memo.string(), "-o", "-"}}) {
            run = morv(args);
            EXPECT_EQ(run.status, 2);
            EXPECT_TRUE(run.out.empty());
            for (const char *expected :
                 {"holds 4-byte cells", "SaveScreen() in a program linked with morv's Harbour"})
                EXPECT_NE(run.err.find(expected), std::string::npos) << run.err;
        }
    }
    // A screen of 2-byte cells 8000 bytes long is 50 rows, and is shown.
    put(memo, std::string(8000, '\x07'));
    EXPECT_EQ(morv({"show", memo.string()}).status, 0);
    put(memo, std::string(8000, '\0'));
    EXPECT_EQ(morv({"show", memo.string()}).status, 0);
    // 80 × 25 text cells, all of attribute 0: read as 4-byte cells they would be 12½ rows.
    std::string black;
    for (int cell = 0; cell < 80 * 25; ++cell) black += "A\0"s;
    put(memo, black);
    run = morv({"show", memo.string()});
    EXPECT_EQ(run.status, 0) << run.err;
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
#ifndef MORV_SANITIZED
    // The largest picture takes about 1.5 GiB: within 600 MB it is refused with a message.
    const fs::path largest = dir / "largest.bin";
    put(largest, std::string(2 * 1365 * 682, '\xDB'));
    run = morv({"png", largest.string(), "--width=1365", "-o", out.string()}, {},
               Setup::within(rlim_t{600} << 20));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("morv: not enough memory to draw " + largest.string() +
                           ": its picture of 16380 × 16368 pixels needs about"),
              std::string::npos)
        << run.err;
#endif
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(Cli, ColoursKeepsItsTableInLineWithCharactersOutsideAscii) {
    const Result run = morv({"colours", "4\xE9" "3>10Y"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\n  1  '4'    4 R    window"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n  2  'Θ'    0 N    standard"), std::string::npos) << run.out;
}

TEST_F(Cli, PlainOutputShowsTheChartsAttributesAsNumbers) {
    const Result plain = morv({"demo"});
    EXPECT_NE(plain.out.find("║ 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F║"),
              std::string::npos)
        << plain.out;
    EXPECT_NE(plain.out.find("║ 70 71 72"), std::string::npos);
    EXPECT_NE(plain.out.find("shown without\n                colour as each attribute in hex"),
              std::string::npos);
    const Result coloured = morv({"demo", "--color=always"});
    EXPECT_NE(coloured.out.find("■"), std::string::npos);
    EXPECT_EQ(coloured.out.find("0A 0B"), std::string::npos);
}

TEST(Program, CarriesNoSanitizerSettings) {
    const std::string program = slurp(MORV_PROGRAM);
    ASSERT_FALSE(program.empty());
#ifndef MORV_SANITIZED
    EXPECT_EQ(program.find("leak:libfontconfig"), std::string::npos);
#endif
}

}  // namespace
