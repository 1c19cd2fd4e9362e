// The morv program, run as a user runs it: each command's main path, and each bad input with its
// message, its exit status and no output file left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

    // Runs morv with `args`, its output and errors into files; `env` is added to the environment
    // and NO_COLOR taken out of it, so that the caller decides.
    Result morv(const std::vector<std::string> &args, const std::vector<std::string> &env = {}) {
        const fs::path out = dir / ".out", err = dir / ".err";
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(out_fd, 1), ::dup2(err_fd, 2);
            exec(args, env);
        }
        Result run;
        int status = 0;
        ::waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = slurp(out), run.err = slurp(err);
        fs::remove(out), fs::remove(err);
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
    const Result shown = morv({"show", saved.string()});
    EXPECT_EQ(shown.status, 0) << shown.err;
    const std::string painted = morv({"demo"}).out;
    EXPECT_EQ(painted.substr(0, shown.out.size()), shown.out);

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
    EXPECT_EQ(run.out, "morv " MORV_VERSION "\n");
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
        {{"show"}, "FILE is required"},
        {{"png", good.string()}, "--output is required"},
        {{"show", good.string(), "--width", "0"}, "--width"},
        {{"show", good.string(), "--width", "many"}, "--width"},
        {{"show", "--color=sometimes", good.string()}, "--color"},
        {{"colours"}, "CODE is required"},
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

}  // namespace
