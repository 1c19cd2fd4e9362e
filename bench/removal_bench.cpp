// In-place removal over a 16 MiB text with an occurrence every 64 bytes: one pass, so the time
// grows with the text, not with the number of occurrences times the text.
#include <benchmark/benchmark.h>

#include <string>

#include <morv/runtime.h>

namespace {

constexpr size_t text_size = size_t{16} << 20;
constexpr size_t period = 64;

// `mark` at the start of every 64 bytes, letters elsewhere.
std::string marked_text(std::string_view mark) {
    std::string text(text_size, 'a');
    for (size_t i = 0; i < text_size; ++i) text[i] = static_cast<char>('a' + i % 26);
    for (size_t at = 0; at + mark.size() <= text_size; at += period)
        text.replace(at, mark.size(), mark);
    return text;
}

void run(benchmark::State &state, std::string_view routine, std::string_view mark, double code1,
         double code2) {
    const std::string original = marked_text(mark);
    for (auto _ : state) {
        state.PauseTiming();
        morv::Value text = morv::Value::character(original);
        state.ResumeTiming();
        morv::call(routine,
                   {morv::ref(text), morv::Value::numeric(code1), morv::Value::numeric(code2)});
        benchmark::DoNotOptimize(text.storage());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text_size));
}

// Each '^' takes the three characters after it.
void zstrrchar_every_64_bytes(benchmark::State &state) { run(state, "ZSTRRCHAR", "^", '^', 3); }

// "<<" every 64 bytes: every other span between them goes.
void zstrrstr_every_64_bytes(benchmark::State &state) { run(state, "ZSTRRSTR", "<<", '<', '<'); }

BENCHMARK(zstrrchar_every_64_bytes)->Unit(benchmark::kMillisecond);
BENCHMARK(zstrrstr_every_64_bytes)->Unit(benchmark::kMillisecond);

}  // namespace
