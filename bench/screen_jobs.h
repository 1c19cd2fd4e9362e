// screen_jobs.h: the screen routines' benchmark jobs as data, shared by the benchmark through the
// embedded runtime (screen_bench) and the one through a host of its own (screen_host_bench).
//
// A job is one call of a routine on a realistic screen image of a given size: text, boxes and
// graphics mixed, about a third of the cells box-drawing. Each size has several jobs on different
// images, which a benchmark takes in turn so that branch prediction cannot learn one image.
#ifndef MORV_BENCH_SCREEN_JOBS_H
#define MORV_BENCH_SCREEN_JOBS_H

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morv::screen_bench {

// One argument: a string of the job, passed by reference, or a number.
struct Arg {
    int string = -1;  // index into Job::strings, or -1 for a number
    int16_t number = 0;
};

struct Job {
    std::vector<std::string> strings;  // strings[0] is the image the routine works on
    std::vector<Arg> args;
};

// The routines measured. SSWITCH-swaps is SSWITCH with six pairs whose attributes share their
// foregrounds, swapped two by two; the other SSWITCH job's three pairs differ in them. The
// pairs of SSWITCH-two-tables are parted by no one table of 16 slots but by two, one by the low
// 4 bits and one by the byte shifted (the kernels' nibble tables); those of SSWITCH-no-table by
// neither.
inline constexpr std::array<std::string_view, 17> routines = {
    "BT",    "SSWITCH",   "SSWITCH-swaps", "SSWITCH-two-tables", "SSWITCH-no-table", "BU",
    "QURSG", "CA",        "ZEXTRACTS",     "ZSCRTEXT",           "ZSCRSAY",          "BS",
    "BL",    "ZSCRFRAME", "SETGLIST",      "ZCCOMBOS",           "ZCALCGRAPH"};

// The routine a job of `name` calls: the name up to a '-'.
constexpr std::string_view routine_called(std::string_view name) {
    return name.substr(0, name.find('-'));
}

// The image sizes measured, in bytes; 4000 is 80 x 25 cells, 32000 is 100 x 160.
inline constexpr std::array<int64_t, 7> sizes = {1000, 2000, 4000, 8000, 16000, 32000, 64000};

// Whether the routine can work on the whole of an image of `bytes` bytes: BT and BU take a byte
// count, a 16-bit number, so an image of more than 32 767 bytes is beyond them.
bool whole_image(std::string_view routine, int64_t bytes);

// How many jobs, on as many images, each benchmark takes in turn.
constexpr size_t jobs_per_size = 8;

// The images a job works on: the bench's screens (runs of text, of lines and of graphics, as
// screens hold them), or random ones, each cell drawn alone: half text, a third box-drawing, the
// rest other graphics, so that a kernel that branches on what it finds meets its worst case.
enum class Images { screens, random };
constexpr std::string_view images_name(Images images) {
    return images == Images::screens ? "screens" : "random";
}

// The name of a row of one form: <kind>/<routine>/<bytes>/<form>, then /random on random images.
std::string row_name(std::string_view kind, std::string_view routine, int64_t bytes,
                     std::string_view form, Images images);

// The jobs of `routine` on images of `bytes` bytes.
std::vector<Job> jobs(std::string_view routine, int64_t bytes, Images images = Images::screens);

// memcpy of an image of `bytes` bytes into a buffer, and memset of an image, taking as many
// images in turn as a routine's benchmark does.
void memcpy_baseline(benchmark::State &state, int64_t bytes);
void memset_baseline(benchmark::State &state, int64_t bytes);
// The in-place limit: each byte of an image read and written back, as fast as the processor's
// widest vectors go.
void inplace_baseline(benchmark::State &state, int64_t bytes);

// Counting of heap allocations (malloc, calloc, realloc and so operator new) while `counting`
// is set, for the user counter "allocs".
extern bool counting;
extern uint64_t allocations;

}  // namespace morv::screen_bench

#endif
