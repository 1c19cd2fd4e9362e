// In-place removal on texts of 4 KiB to 16 MiB with an occurrence every 64 bytes, beside
// memmove and memcpy of the same text: the per-byte cost should stay flat as the text grows and
// near that of moving it once.
//
// Each call edits its text, so the text is restored before every call, outside the time taken:
// the routine and the baselines start from the same text, as warm in the caches as a restore
// leaves it. The time of a call is the clock read after it less the one read before, less what
// reading the clock twice takes with nothing between (about 30 ns here, much of a 4 KiB move).
//
// Every buffer copied from or to stands at the same place within a 64-byte line as the other:
// from 4 KiB to the second-level cache's size, glibc's memcpy copies with `rep movsb`, which
// some processors run some 20 times slower when the two addresses differ in their low 5 bits
// (this one: 0.5 ns a byte at an offset of 16, as malloc's alignment can leave them).
//
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include <morv/runtime.h>

#include "bench/allocations.h"
#include "core/forms.h"
#include "strings/remove.h"

namespace {

constexpr size_t period = 64;

// `size` bytes and a NUL, starting `offset` bytes into a 64-byte line.
class Buffer {
public:
    Buffer(size_t size, size_t offset)
        : storage_(size + 128, '\0'),
          data_(storage_.data() + (offset - reinterpret_cast<uintptr_t>(storage_.data())) % 64) {}
    char *data() { return data_; }

private:
    std::string storage_;
    char *data_;
};

size_t line_offset(const char *at) { return reinterpret_cast<uintptr_t>(at) % 64; }

// What the clock takes to be read twice with nothing between: the least of many tries.
double clock_cost() {
    static const double cost = [] {
        double least = 1.0;
        for (int i = 0; i < 20000; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const auto stop = std::chrono::steady_clock::now();
            least = std::min(least, std::chrono::duration<double>(stop - start).count());
        }
        return least;
    }();
    return cost;
}

// `mark` at the start of every 64 bytes, letters elsewhere.
std::string marked_text(size_t size, std::string_view mark) {
    std::string text(size, 'a');
    for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + i % 26);
    for (size_t at = 0; at + mark.size() <= size; at += period) text.replace(at, mark.size(), mark);
    return text;
}

// Times `work` on a fresh copy of `original` in `storage` in every iteration.
template <class Work>
void timed_on_fresh_copies(benchmark::State &state, const std::string &original, char *storage,
                           Work work) {
    Buffer source(original.size(), line_offset(storage));
    std::memcpy(source.data(), original.data(), original.size());
    const double cost = clock_cost();
    for (auto _ : state) {
        std::memcpy(storage, source.data(), original.size());
        benchmark::ClobberMemory();
        const auto start = std::chrono::steady_clock::now();
        work();
        benchmark::ClobberMemory();
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(
            std::max(std::chrono::duration<double>(stop - start).count() - cost, 0.0));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(original.size()));
}

void removal(benchmark::State &state, size_t size, const char *routine, std::string_view mark,
             double code1, double code2) {
    const std::string original = marked_text(size, mark);
    morv::Value text = morv::Value::character(original);
    const morv_routine_fn fn = morv::find_routine(routine)->fn;
    const morv::Value first = morv::Value::numeric(code1), second = morv::Value::numeric(code2);
    const morv::Argument args[] = {morv::ref(text), first, second};
    timed_on_fresh_copies(state, original, text.storage(), [&] { morv::call(fn, args); });
    morv::bench::count_allocations(state, fn, args);
}

// Each '^' takes the three characters after it.
void zstrrchar_of(benchmark::State &state, size_t size) {
    removal(state, size, "ZSTRRCHAR", "^", '^', 3);
}
void zstrrchar(benchmark::State &state) {
    zstrrchar_of(state, static_cast<size_t>(state.range(0)));
}

// "<<" every 64 bytes: every other stretch between them goes.
void zstrrstr_of(benchmark::State &state, size_t size) {
    removal(state, size, "ZSTRRSTR", "<<", '<', '<');
}
void zstrrstr(benchmark::State &state) { zstrrstr_of(state, static_cast<size_t>(state.range(0))); }

// The text moved down one byte within itself, as a removal moves what it keeps.
void memmove_text(benchmark::State &state) {
    const auto size = static_cast<size_t>(state.range(0));
    const std::string original = marked_text(size, "^");
    Buffer text(size, 0);
    char *const at = text.data();
    timed_on_fresh_copies(state, original, at, [&] { std::memmove(at, at + 1, size - 1); });
}

// The text copied to a second buffer at the same place in its line.
void memcpy_text(benchmark::State &state) {
    const auto size = static_cast<size_t>(state.range(0));
    const std::string original = marked_text(size, "^");
    Buffer text(size, 0), copy(size, 0);
    char *const from = text.data(), *const to = copy.data();
    timed_on_fresh_copies(state, original, from, [&] { std::memcpy(to, from, size); });
}

void sizes(benchmark::internal::Benchmark *b) {
    b->Arg(int64_t{4} << 10);
    for (int64_t size = int64_t{64} << 10; size <= int64_t{16} << 20; size *= 4) b->Arg(size);
    b->UseManualTime()->Unit(benchmark::kMicrosecond);
}

// A routine's benchmark under one instruction set.
void under(benchmark::State &state, void (*bench)(benchmark::State &, size_t), size_t size,
           morv::Form form) {
    const morv::Form widest = morv::current_form();
    morv::use_form(form);
    bench(state, size);
    morv::use_form(widest);
}

// The edits alone, a form's called directly on the text: what the call through the runtime adds
// shows against the form/ rows.
void kernel(benchmark::State &state, size_t size, bool spans, morv::Form form) {
    const morv::strings::Removals &forms = *morv::strings::form_removals(form);
    const std::string original = marked_text(size, spans ? "<<" : "^");
    Buffer text(size, 0);
    char *const at = text.data();
    const auto length = static_cast<int64_t>(size);
    timed_on_fresh_copies(state, original, at, [&] {
        if (spans)
            forms.remove_spans(at, length, '<', '<');
        else
            forms.remove_characters(at, length, '^', 3);
    });
}

// "/<size>/<form>", the end of a row's name; appended piece by piece, since GCC 12 warns
// falsely (-Wrestrict) on a literal added to a temporary string.
std::string suffix_of(size_t size, morv::Form form) {
    std::string suffix = "/";
    suffix += std::to_string(size);
    suffix += '/';
    suffix += morv::form_name(form);
    return suffix;
}

const bool registered = [] {
    // The routines under every form the processor runs, those without a removal form of their
    // own too (the widest narrower one runs), so that each form's targets are measured.
    for (morv::Form form : morv::supported_forms())
        for (size_t size : {size_t{64} << 10, size_t{16} << 20}) {
            const std::string suffix = suffix_of(size, form);
            benchmark::RegisterBenchmark(("form/ZSTRRCHAR" + suffix).c_str(), under, zstrrchar_of,
                                         size, form)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("form/ZSTRRSTR" + suffix).c_str(), under, zstrrstr_of,
                                         size, form)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
        }
    // The edits alone from 4 KiB, within the first-level cache, to 16 MiB, past the last.
    for (morv::Form form : morv::supported_forms())
        if (morv::strings::form_removals(form) != nullptr)
            for (size_t size :
                 {size_t{4} << 10, size_t{64} << 10, size_t{1} << 20, size_t{16} << 20})
                for (bool spans : {false, true}) {
                    const std::string suffix = suffix_of(size, form);
                    benchmark::RegisterBenchmark(
                        ((spans ? "kernel/ZSTRRSTR" : "kernel/ZSTRRCHAR") + suffix).c_str(), kernel,
                        size, spans, form)
                        ->UseManualTime()
                        ->Unit(benchmark::kMicrosecond);
                }
    return true;
}();

BENCHMARK(zstrrchar)->Name("removal/ZSTRRCHAR")->Apply(sizes);
BENCHMARK(zstrrstr)->Name("removal/ZSTRRSTR")->Apply(sizes);
BENCHMARK(memmove_text)->Name("baseline/memmove")->Apply(sizes);
BENCHMARK(memcpy_text)->Name("baseline/memcpy")->Apply(sizes);

}  // namespace
