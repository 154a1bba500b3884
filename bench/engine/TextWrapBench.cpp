// BM_WrapText: wrapping a 100,000-character text at 640 pixels with the real font (SDL_ttf,
// DejaVu Sans at 24 pixels), as the policy viewer's label does. Argument 0: prose (words of 2 to
// 9 letters); argument 1: one word without a space, broken between characters. Counters:
// us_per_1000_chars (the wrap), copy_us_per_1000_chars (a plain copy of the same text, timed in
// the same run: the physical floor of touching every byte), measure_us_per_1000_chars (the text
// measured once in pieces of 1,000 characters: the floor of looking at every glyph once) and
// lines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "engine/render/TextRasterizer.h"
#include "engine/render/sdl/SdlTextRasterizer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kChars = 100000;
constexpr float kWidth = 640;
constexpr float kFontSize = 24;

std::string textOfKind(int kind) {
    if (kind == 1)
        return std::string(kChars, 'm');
    std::string text;
    unsigned seed = 7;
    while (text.size() < kChars) {
        seed = seed * 1103515245u + 12345u;
        const size_t letters = 2 + (seed >> 16) % 8;
        for (size_t i = 0; i < letters; ++i)
            text += char('a' + (seed >> (i + 3)) % 26);
        text += ' ';
    }
    text.resize(kChars);
    return text;
}

template <typename F>
double bestSeconds(int rounds, F&& f) {
    double best = 1e9;
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = Clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return best;
}

void BM_WrapText(benchmark::State& state) {
    engine::SdlTextRasterizer font;
    const std::string text = textOfKind(int(state.range(0)));
    auto measure = [&font](const std::string& s) { return font.measure("", kFontSize, s); };
    size_t lines = 0;
    for (auto _ : state) {
        const auto wrapped = engine::wrapText(text, kWidth, measure);
        lines = wrapped.size();
        benchmark::DoNotOptimize(wrapped.data());
    }
    const double wrapSeconds = bestSeconds(
        3, [&] { benchmark::DoNotOptimize(engine::wrapText(text, kWidth, measure).size()); });
    std::string copy(text.size(), '\0');
    const double copySeconds = bestSeconds(50, [&] {
        std::memcpy(copy.data(), text.data(), text.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    });
    const double measureSeconds = bestSeconds(3, [&] {
        float total = 0;
        for (size_t at = 0; at < text.size(); at += 1000)
            total += measure(text.substr(at, 1000));
        benchmark::DoNotOptimize(total);
    });
    const double thousands = double(text.size()) / 1000;
    state.counters["us_per_1000_chars"] = wrapSeconds * 1e6 / thousands;
    state.counters["copy_us_per_1000_chars"] = copySeconds * 1e6 / thousands;
    state.counters["measure_us_per_1000_chars"] = measureSeconds * 1e6 / thousands;
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_WrapText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
