// The morv program's output files, on every system it builds for: the bytes written are the bytes
// read back (binary mode: 0x1A, CR and LF untouched), a file is written over whole, and a device is
// written through, never replaced.
#include "cli/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

class Files : public ::testing::Test {
protected:
    // A folder of this test's own: CTest runs each case alone and the whole program at once, in
    // processes side by side, so the name is drawn at random, never one that is there.
    void SetUp() override {
        std::random_device random;
        do {
            dir = fs::temp_directory_path() /
                  ("morv_files_" + std::to_string(random()) + "_" + std::to_string(random()));
        } while (!fs::create_directory(dir));
    }
    void TearDown() override { fs::remove_all(dir); }

    static std::string contents(const fs::path &path) {
        std::string bytes(static_cast<size_t>(fs::file_size(path)), '\0');
        std::ifstream(path, std::ios::binary)
            .read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return bytes;
    }

    fs::path dir;
};

TEST_F(Files, BytesAreWrittenAndReadAsTheyAre) {
    const fs::path path = dir / "screen.bin";
    // A screen image holds any byte: the end-of-file byte, CR and LF, NUL.
    for (const std::string &bytes : {"\xC9\x1E\x1A\x07\r\n\0\x0D"s, "\x1A"s, ""s}) {
        SCOPED_TRACE(bytes.size());
        std::string error;
        ASSERT_EQ(morv::cli::write_file(path.string(), bytes, error), morv::cli::Written::done) << error;
        EXPECT_EQ(contents(path), bytes);
        const std::optional<std::string> back = morv::cli::read_file(path.string(), error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(*back, bytes);
    }
}

TEST_F(Files, AFileIsReplacedWholeAndNothingIsLeftBeside) {
    const fs::path path = dir / "out.png";
    std::string error;
    ASSERT_EQ(morv::cli::write_file(path.string(), std::string(5000, 'a'), error), morv::cli::Written::done) << error;
    ASSERT_EQ(morv::cli::write_file(path.string(), "b", error), morv::cli::Written::done) << error;
    EXPECT_EQ(contents(path), "b");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(Files, AFileWithASecondNameIsWrittenInPlace) {
    // Written over, not replaced: both names still lead to the one file, longer or shorter.
    const fs::path path = dir / "out.png", second = dir / "second.png";
    std::string error;
    ASSERT_EQ(morv::cli::write_file(path.string(), std::string(3000, 'a'), error), morv::cli::Written::done) << error;
    fs::create_hard_link(path, second);
    for (const std::string &bytes : {std::string(9000, 'b'), "c"s}) {
        SCOPED_TRACE(bytes.size());
        ASSERT_EQ(morv::cli::write_file(path.string(), bytes, error), morv::cli::Written::done) << error;
        EXPECT_EQ(contents(second), bytes);
    }
}

TEST_F(Files, TheNullDeviceIsWrittenNotReplaced) {
#if defined(_WIN32)
    const std::string device = "NUL";  // a name that the file system knows no file by
#else
    // Through a link of the test's own, so that a fault replaces the link, never the device.
    const fs::path device = dir / "null";
    fs::create_symlink("/dev/null", device);
#endif
    std::string error;
    EXPECT_EQ(morv::cli::write_file(fs::path(device).string(), "bytes", error), morv::cli::Written::done) << error;
    EXPECT_FALSE(fs::is_regular_file(device));
}

TEST_F(Files, AFolderThatIsMissingIsAnError) {
    std::string error;
    EXPECT_EQ(morv::cli::write_file((dir / "no" / "out.bin").string(), "x", error), morv::cli::Written::failed);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace
