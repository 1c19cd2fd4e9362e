// A main for the fuzz targets without libFuzzer: runs every file named on the command line, and
// every file under every directory named (names that begin with a dot left out), once through
// LLVMFuzzerTestOneInput, in name order. It builds with any compiler, so the seed corpus and the
// saved findings replay as an ordinary test. A failed check traps; the file last named on stderr
// is the one that shows it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

namespace fs = std::filesystem;

// A path as UTF-8 for messages: its native form is wchar_t on Windows.
std::string shown(const fs::path &path) {
    const std::u8string name = path.u8string();
    return {name.begin(), name.end()};
}

bool hidden(const fs::path &path) { return path.filename().string().starts_with("."); }

// The files to replay; false when a path does not exist, so that a mistyped one fails the run.
bool collect(const fs::path &path, std::vector<fs::path> &files) {
    std::error_code error;
    if (fs::is_directory(path, error)) {
        for (const auto &entry : fs::recursive_directory_iterator(path))
            if (entry.is_regular_file() && !hidden(entry.path())) files.push_back(entry.path());
        return true;
    }
    if (fs::is_regular_file(path, error)) {
        files.push_back(path);
        return true;
    }
    std::fprintf(stderr, "replay: no such file or directory: %s\n", shown(path).c_str());
    return false;
}

int replay(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "replay: cannot read %s\n", shown(file).c_str());
        return 1;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A buffer of exactly the input's size, as libFuzzer hands it, so that AddressSanitizer
    // catches a target that reads past its end.
    auto data = std::make_unique<uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), data.get());
    std::fprintf(stderr, "replay: %s (%zu bytes)\n", shown(file).c_str(), bytes.size());
    LLVMFuzzerTestOneInput(data.get(), bytes.size());
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    std::vector<fs::path> files;
    bool found = true;
    for (int i = 1; i < argc; ++i) found = collect(argv[i], files) && found;
    if (!found) return 1;
    std::sort(files.begin(), files.end());
    for (const fs::path &file : files)
        if (replay(file) != 0) return 1;
    std::fprintf(stderr, "replay: %zu inputs, no finding\n", files.size());
    return 0;
}
