/*
 * Shared helpers for the drawing benchmarks: a memcpy time to compare with, a headless start and a
 * wait for the renderer.
 */
#include "bench/Headless.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace bench {

double pictureCopySeconds(int width, int height) {
    const size_t bytes = size_t(width) * size_t(height) * 4;
    // Filling both buffers touches their memory before the timing starts.
    std::vector<uint8_t> a(bytes, 1), b(bytes, 2);
    double best = 1e9;
    for (int i = 0; i < 20; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        std::memcpy(b.data(), a.data(), bytes);
        // Without these two calls the compiler could drop the copy, as nothing reads its result.
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

bool startHeadless(engine::SdlPlatform* platform, benchmark::State& state, int width, int height) {
    engine::SdlPlatformOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    if (platform->init(options))
        return true;
    // This does not leave the benchmark function; the caller must return on false.
    state.SkipWithError("no headless renderer");
    return false;
}

void finish(engine::SdlDevice* device) {
    uint8_t pixel[4];
    SDL_Rect one{0, 0, 1, 1};
    // Reading a pixel back needs the queued drawing to be done first.
    SDL_RenderReadPixels(device->sdlRenderer(), &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
    benchmark::DoNotOptimize(pixel);
}

}  // namespace bench
