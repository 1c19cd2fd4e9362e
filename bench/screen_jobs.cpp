// The screen routines' benchmark jobs, and the count of heap allocations.
#include "bench/screen_jobs.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <cstdint>
#include <cstring>
#include <random>
#include <stdexcept>

#include "screen/box_strokes.h"

namespace morv::screen_bench {
namespace {

// Builds repeatable 80 x 25 and other screen images from seeded random numbers, turns a routine's
// name and an image size into ready argument lists, and measures plain copying, filling and
// in-place rewriting as yardsticks beside them. The job lists and the yardsticks draw their images
// from the same seeds, so both work on the same screens. A size has to be a row of the geometry
// table, or building the images throws. The allocation functions at the end stand in for the C
// library's throughout the program and share one flag and one counter with the benchmarks.
struct Geometry {
    int64_t bytes, columns, rows;
};
// In each row bytes is 2 * columns * rows, as in 2 * 80 * 25 = 4000. The yardsticks touch `bytes`
// bytes of an image built from columns and rows, so a row that broke this would send them past its
// end. Each entry of `sizes` needs a row here.
constexpr std::array<Geometry, 7> geometries = {{
    {1000, 50, 10},
    {2000, 50, 20},
    {4000, 80, 25},
    {8000, 80, 50},
    {16000, 80, 100},
    {32000, 100, 160},
    {64000, 200, 160},
}};

// Only an exact size matches; nothing is rounded to the nearest row.
Geometry geometry(int64_t bytes) {
    for (const Geometry &g : geometries)
        if (g.bytes == bytes) return g;
    throw std::invalid_argument("no geometry for this size");
}

constexpr std::array<uint8_t, 10> palette = {0x1E, 0x1F, 0x70, 0x4F, 0x3E,
                                             0x07, 0x0F, 0x8F, 0x17, 0x71};
constexpr std::array<uint8_t, 12> graphics = {0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDD,
                                              0xDE, 0xDF, 0xFE, 0xF9, 0xFA, 0xAF};
// The blank occurs three times, so it is drawn three times as often as any other character.
constexpr std::string_view letters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,:;-+*/()  ";
constexpr std::array<uint8_t, 2> line_runs = {0xC4, 0xCD};  // ─ ═

// A screen of `columns` x `rows` cells: runs of text, of lines with junctions and of graphics in
// random colours, about a third of the cells box-drawing. No byte is NUL.
std::string realistic_image(int64_t columns, int64_t rows, uint32_t seed) {
    // The standard fixes the sequence of mt19937, and the picks below use % instead of a library
    // distribution, whose results may differ between libraries. A seed therefore names one image.
    std::mt19937 rng(seed);
    std::string image;
    image.reserve(static_cast<size_t>(2 * columns * rows));
    // The cell count advances in the inner loop, one step for each cell written.
    for (int64_t cell = 0; cell < columns * rows;) {
        // 0 to 44 gives text, 45 to 77 lines and 78 to 99 graphics: 33 in 100 runs are
        // box-drawing.
        const auto kind = static_cast<uint32_t>(rng() % 100);
        // Drawn once a run, so neighbouring cells share a colour as on a real screen.
        const auto attribute = static_cast<char>(palette[rng() % palette.size()]);
        const uint8_t line = line_runs[rng() % line_runs.size()];
        // A run has 1 to 12 cells. The second condition cuts the last one short, so that the image
        // ends at exactly columns * rows cells.
        for (auto run = static_cast<uint32_t>(1 + rng() % 12); run > 0 && cell < columns * rows;
             --run, ++cell) {
            uint8_t character;
            if (kind < 45)
                character = static_cast<uint8_t>(letters[rng() % letters.size()]);
            else if (kind < 78)
                character =
                    rng() % 3 == 0
                        ? static_cast<uint8_t>(screen::first_box_code + rng() % screen::box_codes)
                        : line;
            else
                character = graphics[rng() % graphics.size()];
            // Character first, attribute second: characters_of relies on characters being at the
            // even offsets.
            image += static_cast<char>(character);
            image += attribute;
        }
    }
    return image;
}

// A screen of `columns` x `rows` cells each drawn alone, in a random colour: half text, a third
// box-drawing (lines and junctions alike), the rest other graphics. No byte is NUL.
std::string random_image(int64_t columns, int64_t rows, uint32_t seed) {
    std::mt19937 rng(seed);
    std::string image;
    image.reserve(static_cast<size_t>(2 * columns * rows));
    for (int64_t cell = 0; cell < columns * rows; ++cell) {
        const auto kind = static_cast<uint32_t>(rng() % 6);
        uint8_t character;
        if (kind < 3)
            character = static_cast<uint8_t>(letters[rng() % letters.size()]);
        else if (kind < 5)
            character = static_cast<uint8_t>(screen::first_box_code + rng() % screen::box_codes);
        else
            character = graphics[rng() % graphics.size()];
        image += static_cast<char>(character);
        image += static_cast<char>(palette[rng() % palette.size()]);
    }
    return image;
}

// The character bytes of an image: a text as long as the image has cells.
std::string characters_of(const std::string &image) {
    std::string text;
    for (size_t i = 0; i < image.size(); i += 2) text += image[i];
    return text;
}

Arg string(int index) { return Arg{index, 0}; }
// The value must fit 16 bits to arrive unchanged: 64000 would become -1536. whole_image tells
// which routines that concerns.
Arg number(int64_t n) { return Arg{-1, static_cast<int16_t>(n)}; }

Job job(std::string_view routine, const Geometry &g, uint32_t seed, Images images) {
    const auto image_of = [&](uint32_t s) {
        return images == Images::screens ? realistic_image(g.columns, g.rows, s)
                                         : random_image(g.columns, g.rows, s);
    };
    const std::string image = image_of(seed);
    const int64_t cells = g.bytes / 2;
    const int64_t last_row = g.rows - 1, last_column = g.columns - 1;
    if (routine == "BT") return {{image}, {string(0), number(0x1F), number(g.bytes)}};
    if (routine == "SSWITCH")
        return {{image},
                {string(0), number(0x1E), number(0x70), number(0x70), number(0x1E), number(0x4F),
                 number(0x3E), number(0), number(0), number(0), number(0), number(0), number(0)}};
    // Pairs that keep the foreground and swap: 0x1F and 0x17, 0x07 and 0x70, 0x4E and 0x3E.
    if (routine == "SSWITCH-swaps")
        return {{image},
                {string(0), number(0x1F), number(0x17), number(0x17), number(0x1F), number(0x07),
                 number(0x70), number(0x70), number(0x07), number(0x4E), number(0x3E), number(0x3E),
                 number(0x4E)}};
    // Swaps of 0x1E and 0x1F, 0x70 and 0x4F, 0x3E and 0x0F.
    if (routine == "SSWITCH-two-tables")
        return {{image},
                {string(0), number(0x1E), number(0x1F), number(0x1F), number(0x1E), number(0x70),
                 number(0x4F), number(0x4F), number(0x70), number(0x3E), number(0x0F), number(0x0F),
                 number(0x3E)}};
    // Blinking toggled in 0x0F and 0x0E, and a swap of 0x07 and 0x1E.
    if (routine == "SSWITCH-no-table")
        return {{image},
                {string(0), number(0x0F), number(0x8F), number(0x8F), number(0x0F), number(0x0E),
                 number(0x8E), number(0x8E), number(0x0E), number(0x07), number(0x1E), number(0x1E),
                 number(0x07)}};
    if (routine == "BU") return {{image}, {string(0), number(g.bytes)}};
    if (routine == "QURSG") return {{image}, {string(0), number(0x4F)}};
    if (routine == "CA") {
        const std::string text = characters_of(image_of(seed + 1));
        return {{image, text}, {string(1), string(0), number(0x1E), number(0x4F)}};
    }
    if (routine == "ZEXTRACTS")
        return {{image, std::string(static_cast<size_t>(cells), '.')},
                {string(1), string(0), number(cells)}};
    if (routine == "ZSCRTEXT") {
        const std::string text = characters_of(image_of(seed + 1));
        return {{image, text}, {string(0), string(1), number(cells)}};
    }
    if (routine == "ZSCRSAY") {
        const std::string text = characters_of(image_of(seed + 1));
        return {{image, text}, {number(0x1E), number(0), number(0), string(1), string(0)}};
    }
    if (routine == "BS") {
        const int64_t row_bytes = 2 * g.columns;
        std::string edge, row_template;
        for (int64_t o = 0; o < row_bytes - 4; o += 2) edge += "\xC4\x1E";
        row_template = "\xB3\x1E";
        for (int64_t o = 2; o < row_bytes - 2; o += 2) row_template += " \x1E";
        row_template += "\xB3\x1E";
        return {{image, edge, row_template, "\xDA\xC4\xBF\xB3\xD9\xC0"},
                {number(0), number(last_row), number(0), number(last_column), string(0), string(1),
                 string(2), string(3)}};
    }
    if (routine == "BL") {
        const std::string window = image_of(seed + 1);
        return {{image, window, image_of(seed + 2)},
                {string(0), number(2 * g.columns), string(1), number(0), number(0),
                 number(last_row), number(last_column), string(2)}};
    }
    if (routine == "ZSCRFRAME") return {{image}, {number(g.rows), number(g.columns), string(0)}};
    if (routine == "SETGLIST") return {{image}, {string(0), number(200), number(0x70)}};
    if (routine == "ZCCOMBOS") return {{image}, {string(0)}};
    if (routine == "ZCALCGRAPH") return {{image}, {string(0)}};
    throw std::invalid_argument("no job for this routine");
}

}  // namespace

bool whole_image(std::string_view routine, int64_t bytes) {
    return bytes <= INT16_MAX || (routine != "BT" && routine != "BU");
}

// Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a literal added to a temporary
// string.
std::string row_name(std::string_view kind, std::string_view routine, int64_t bytes,
                     std::string_view form, Images images) {
    std::string row(kind);
    (row += '/') += routine;
    (row += '/') += std::to_string(bytes);
    (row += '/') += form;
    if (images != Images::screens) (row += '/') += images_name(images);
    return row;
}

std::vector<Job> jobs(std::string_view routine, int64_t bytes, Images images) {
    std::vector<Job> out;
    for (uint32_t k = 0; k < jobs_per_size; ++k)
        out.push_back(job(routine, geometry(bytes), 3 * k, images));
    return out;
}

namespace {

std::vector<std::string> images(int64_t bytes) {
    const Geometry g = geometry(bytes);
    std::vector<std::string> out;
    // The same seeds as in jobs(), so these are the strings[0] of its jobs.
    for (uint32_t k = 0; k < jobs_per_size; ++k)
        out.push_back(realistic_image(g.columns, g.rows, 3 * k));
    return out;
}

}  // namespace

// Each copy goes to the same place in a 64-byte line as its source: glibc copies a few KiB and
// more with `rep movsb`, which on some processors runs some 20 times slower when the two
// addresses differ in their low bits, and where the allocator happens to put the strings would
// then decide the yardstick.
void memcpy_baseline(benchmark::State &state, int64_t bytes) {
    const std::vector<std::string> sources = images(bytes);
    // Reaching a line boundary takes up to 63 bytes and the source's offset up to 63 more, so 128
    // spare bytes are enough.
    std::string room(static_cast<size_t>(bytes) + 2 * 64, ' ');
    const auto line_of = [](const char *p) { return reinterpret_cast<uintptr_t>(p) & 63; };
    // An address 48 bytes into its line moves on by 16. The outer % 64 turns 64 into 0 for one
    // already on a boundary.
    char *const line_start = room.data() + (64 - line_of(room.data())) % 64;
    size_t next = 0;
    for (auto _ : state) {
        const char *const source = sources[next].data();
        char *const target = line_start + line_of(source);
        std::memcpy(target, source, static_cast<size_t>(bytes));
        // This and the next call make the compiler treat the copied bytes as used; otherwise it
        // could drop the copy.
        benchmark::DoNotOptimize(target);
        benchmark::ClobberMemory();
        if (++next == sources.size()) next = 0;
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void memset_baseline(benchmark::State &state, int64_t bytes) {
    // After the first round the images hold nothing but blanks, which leaves the work of memset
    // the same.
    std::vector<std::string> targets = images(bytes);
    size_t next = 0;
    for (auto _ : state) {
        std::memset(targets[next].data(), ' ', static_cast<size_t>(bytes));
        benchmark::DoNotOptimize(targets[next].data());
        benchmark::ClobberMemory();
        if (++next == targets.size()) next = 0;
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

namespace {

// Each byte of the image read and written back changed, the widest vectors the processor runs:
// the least that a routine rewriting an image in place can cost.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("avx2"))) void rewrite_avx2(char *p, int64_t n) {
    const __m256i one = _mm256_set1_epi8(1);
    int64_t i = 0;
    // Whole vectors first, then single bytes: 1000 bytes are 31 vectors, or 992 bytes, and a tail
    // of 8.
    for (; i + 32 <= n; i += 32) {
        auto *const v = reinterpret_cast<__m256i *>(p + i);
        // Unaligned load and store, because a string's buffer need not start on a 32-byte
        // boundary.
        _mm256_storeu_si256(v, _mm256_xor_si256(_mm256_loadu_si256(v), one));
    }
    for (; i < n; ++i) p[i] = static_cast<char>(p[i] ^ 1);
}
// SSE2 belongs to every x86-64 processor, so this version needs no target attribute and serves as
// the fallback.
void rewrite_sse2(char *p, int64_t n) {
    const __m128i one = _mm_set1_epi8(1);
    int64_t i = 0;
    for (; i + 16 <= n; i += 16) {
        auto *const v = reinterpret_cast<__m128i *>(p + i);
        _mm_storeu_si128(v, _mm_xor_si128(_mm_loadu_si128(v), one));
    }
    for (; i < n; ++i) p[i] = static_cast<char>(p[i] ^ 1);
}
void rewrite(char *p, int64_t n) {
    // Asked once, on the first call. The test must come before rewrite_avx2, whose instructions
    // fault on a processor without AVX2.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    avx2 ? rewrite_avx2(p, n) : rewrite_sse2(p, n);
}
#else
void rewrite(char *p, int64_t n) {
    for (int64_t i = 0; i < n; ++i) p[i] = static_cast<char>(p[i] ^ 1);
}
#endif

}  // namespace

void inplace_baseline(benchmark::State &state, int64_t bytes) {
    std::vector<std::string> targets = images(bytes);
    size_t next = 0;
    for (auto _ : state) {
        // Flipping the lowest bit twice restores it, so each image alternates between two states
        // and the work stays equal.
        rewrite(targets[next].data(), bytes);
        benchmark::DoNotOptimize(targets[next].data());
        benchmark::ClobberMemory();
        if (++next == targets.size()) next = 0;
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

// Both start as constants, set before any code runs, so allocations made while the program starts
// find the flag off.
bool counting = false;
uint64_t allocations = 0;

}  // namespace morv::screen_bench

// Every allocation goes through malloc, calloc or realloc (operator new calls malloc): counted
// while `counting` is set, then handed to the C library's own allocator.
extern "C" {
// glibc's own entry points. Calling malloc from the replacement below would only call itself
// again.
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *p, size_t size);

// Runs for every malloc in the program, so nothing in here may allocate. The call is counted
// before its outcome is known, so a failed one counts too.
void *malloc(size_t size) {
    if (morv::screen_bench::counting) ++morv::screen_bench::allocations;
    return __libc_malloc(size);
}
// One call adds one, however many elements it asks for.
void *calloc(size_t count, size_t size) {
    if (morv::screen_bench::counting) ++morv::screen_bench::allocations;
    return __libc_calloc(count, size);
}
// Counted even where the block only shrinks or grows in place, so the counter gives calls, not new
// blocks.
void *realloc(void *p, size_t size) {
    if (morv::screen_bench::counting) ++morv::screen_bench::allocations;
    return __libc_realloc(p, size);
}
}
