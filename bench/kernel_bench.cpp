// The screen kernels alone (screen/kernels.h), each form of each called directly on the
// benchmark's images with the bounds its routine would give it, beside memcpy of the same size:
// kernel/<ROUTINE>/<bytes>/<form> (on random images: kernel/<ROUTINE>/<bytes>/<form>/random), and BU on images that still hold double lines,
// kernel/BU-fresh/<bytes>/<form> beside restore/<bytes>; and BU's and QURSG's last steps,
// tail/<ROUTINE>/<bytes>/<form>. What a call through a host adds shows against the form/ rows of
// screen_bench.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/screen_jobs.h"
#include "core/forms.h"
#include "screen/cell.h"
#include "screen/kernels.h"

namespace {

using namespace morv::screen;
using morv::screen_bench::Images;
using morv::screen_bench::jobs;

using Kernel = std::function<void(const Kernels &, char *image, const char *text, int64_t bytes)>;

// SSWITCH's pairs of the benchmark's jobs as the routine keeps them: three (0x1E and 0x70
// swapped, 0x4F into 0x3E); six that share foregrounds, swapped two by two; six that two nibble
// tables part, and six that none do (screen_jobs.h).
template <size_t N>
Substitutions sswitch_pairs(const std::array<std::array<uint8_t, 2>, N> &pairs) {
    Substitutions subs{};
    for (size_t i = 0; i < pairs.size(); ++i)
        subs.pair[i] = {with_attribute(0, pairs[i][0]),
                        with_attribute(0, static_cast<uint8_t>(pairs[i][0] ^ pairs[i][1]))};
    return subs;
}
const Substitutions three_pairs = sswitch_pairs<3>({{{0x1E, 0x70}, {0x70, 0x1E}, {0x4F, 0x3E}}});
const Substitutions swapped_pairs = sswitch_pairs<6>(
    {{{0x1F, 0x17}, {0x17, 0x1F}, {0x07, 0x70}, {0x70, 0x07}, {0x4E, 0x3E}, {0x3E, 0x4E}}});
const Substitutions two_table_pairs = sswitch_pairs<6>(
    {{{0x1E, 0x1F}, {0x1F, 0x1E}, {0x70, 0x4F}, {0x4F, 0x70}, {0x3E, 0x0F}, {0x0F, 0x3E}}});
const Substitutions no_table_pairs = sswitch_pairs<6>(
    {{{0x0F, 0x8F}, {0x8F, 0x0F}, {0x0E, 0x8E}, {0x8E, 0x0E}, {0x07, 0x1E}, {0x1E, 0x07}}});

// SSWITCH's kernels as the routine calls them: the blocks, then the plain steps from there.
Kernel sswitch_kernel(const Substitutions &subs, size_t kept) {
    return [&subs, kept](const Kernels &k, char *image, const char *, int64_t bytes) {
        const int64_t done = k.substitute_blocks(image, bytes, subs, kept);
        k.substitute(image + done, (bytes - done) / 2, subs, kept);
    };
}

// The images have no NUL: the blocks run to the end, the plain steps take what is left.
const std::array<std::pair<const char *, Kernel>, 12> kernels_measured = {{
    {"BT", [](const Kernels &k, char *image, const char *,
              int64_t bytes) { k.set_attributes(image, bytes / 2, 0x1F); }},
    {"SSWITCH", sswitch_kernel(three_pairs, 3)},
    {"SSWITCH-swaps", sswitch_kernel(swapped_pairs, 6)},
    {"SSWITCH-two-tables", sswitch_kernel(two_table_pairs, 6)},
    {"SSWITCH-no-table", sswitch_kernel(no_table_pairs, 6)},
    {"BU", [](const Kernels &k, char *image, const char *,
              int64_t bytes) { k.single_lines(image, bytes / 2); }},
    {"QURSG",
     [](const Kernels &k, char *image, const char *, int64_t bytes) {
         const int64_t done = k.colour_graphics_blocks(image, bytes, 0x4F);
         k.colour_graphics(image + done, (bytes - done) / 2, 0x4F);
     }},
    {"CA",
     [](const Kernels &k, char *image, const char *text, int64_t bytes) {
         const int64_t done = k.put_coloured_blocks(image, text, bytes / 2, 0x1E, 0x4F);
         k.put_coloured(image + 2 * done, text + done, bytes / 2 - done, 0x1E, 0x4F);
     }},
    {"ZSCRSAY",
     [](const Kernels &k, char *image, const char *text, int64_t bytes) {
         const int64_t done = k.say_blocks(image, text, bytes / 2, 0x1E);
         k.say(image + 2 * done, text + done, bytes / 2 - done, 0x1E);
     }},
    {"ZSCRTEXT", [](const Kernels &k, char *image, const char *text,
                    int64_t bytes) { k.put_characters(image, text, bytes / 2); }},
    {"ZEXTRACTS",
     [](const Kernels &k, char *image, const char *text, int64_t bytes) {
         k.take_characters(const_cast<char *>(text), image, bytes / 2);
     }},
    {"BS", [](const Kernels &k, char *image, const char *,
              int64_t bytes) { k.set_characters(image, bytes / 2, ' '); }},
}};

void kernel(benchmark::State &state, const Kernel &run, int64_t bytes, morv::Form form,
            morv::screen_bench::Images kind) {
    const Kernels &forms = *form_kernels(form);
    std::vector<std::string> images, texts;
    for (const auto &job : jobs("BT", bytes, kind)) {
        images.push_back(job.strings[0]);
        std::string text(static_cast<size_t>(bytes / 2), ' ');
        for (size_t i = 0; i < text.size(); ++i) text[i] = images.back()[2 * i];
        texts.push_back(text);
    }
    size_t next = 0;
    for (auto _ : state) {
        run(forms, images[next].data(), texts[next].data(), bytes);
        benchmark::DoNotOptimize(images[next].data());
        benchmark::ClobberMemory();
        if (++next == images.size()) next = 0;
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

// BU on images as they are made, with their double lines: each call's image is first restored
// from a copy, since BU leaves none to convert in the image it has been called on (the rows
// above time it on those). restore/<bytes> times the copy alone, in the same loop.
void single_lines_fresh(benchmark::State &state, int64_t bytes, const Kernels *forms) {
    // The jobs' images turned by a few cells each, so many of them that branch prediction
    // cannot learn them (BU's SSE2 form branches on what it finds) while the copies stay in L2
    // at 4 000 bytes.
    const size_t turns = bytes <= 4000 ? 8 : 1;
    std::vector<std::string> made, images;
    for (const auto &job : jobs("BU", bytes))
        for (size_t t = 0; t < turns; ++t) {
            std::string image = job.strings[0];
            std::rotate(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(74 * t),
                        image.end());
            made.push_back(image);
        }
    images = made;
    size_t next = 0;
    for (auto _ : state) {
        std::memcpy(images[next].data(), made[next].data(), static_cast<size_t>(bytes));
        if (forms != nullptr) forms->single_lines(images[next].data(), bytes / 2);
        benchmark::DoNotOptimize(images[next].data());
        benchmark::ClobberMemory();
        if (++next == images.size()) next = 0;
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

// The kernels' last steps: images cut from the bench's screens to sizes that leave none after the
// blocks (3 968 B, 31 blocks of 128), a few bytes (4 006), nearly a block (4 094) or 32 bytes
// (4 000), and short images, shorter than a block or a vector, that are all last step.
constexpr std::array<int64_t, 8> tail_sizes = {2, 30, 62, 126, 3968, 4000, 4006, 4094};
void tail(benchmark::State &state, const Kernel &run, int64_t bytes, morv::Form form) {
    const Kernels &forms = *form_kernels(form);
    std::vector<std::string> images;
    for (const auto &job : jobs("BT", 8000))
        images.push_back(job.strings[0].substr(0, static_cast<size_t>(bytes)));
    size_t next = 0;
    for (auto _ : state) {
        run(forms, images[next].data(), nullptr, bytes);
        benchmark::DoNotOptimize(images[next].data());
        benchmark::ClobberMemory();
        if (++next == images.size()) next = 0;
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

const bool registered = [] {
    for (int64_t bytes : {int64_t{4000}, int64_t{32000}}) {
        const std::string size = std::to_string(bytes);
        benchmark::RegisterBenchmark(("baseline/memcpy/" + size).c_str(),
                                     morv::screen_bench::memcpy_baseline, bytes);
        for (const auto kind : {Images::screens, Images::random})
            for (const auto &[name, run] : kernels_measured)
                for (morv::Form form : morv::supported_forms()) {
                    if (form_kernels(form) == nullptr) continue;
                    const std::string row = morv::screen_bench::row_name(
                        "kernel", name, bytes, morv::form_name(form), kind);
                    benchmark::RegisterBenchmark(row.c_str(), kernel, run, bytes, form, kind);
                }
        benchmark::RegisterBenchmark(("restore/" + size).c_str(), single_lines_fresh, bytes,
                                     nullptr);
        for (morv::Form form : morv::supported_forms())
            if (form_kernels(form) != nullptr)
                benchmark::RegisterBenchmark(
                    ("kernel/BU-fresh/" + size + "/" + morv::form_name(form)).c_str(),
                    single_lines_fresh, bytes, form_kernels(form));
    }
    for (const auto &[name, run] : kernels_measured) {
        if (std::string_view(name) != "BU" && std::string_view(name) != "QURSG") continue;
        for (int64_t bytes : tail_sizes)
            for (morv::Form form : morv::supported_forms())
                if (form_kernels(form) != nullptr)
                    benchmark::RegisterBenchmark(
                        ("tail/" + std::string(name) + "/" + std::to_string(bytes) + "/" +
                         morv::form_name(form))
                            .c_str(),
                        tail, run, bytes, form);
    }
    return true;
}();

}  // namespace
