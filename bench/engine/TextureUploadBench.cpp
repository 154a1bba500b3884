// Making textures from decoded pictures, as the texture cache does ahead of their use.
// BM_TextureStrip/<bytes>: one strip of a 1080 × 1920 picture sent into its texture (full
//   rows, about <bytes> bytes), against a memcpy of the same bytes timed in the same run and
//   against the frame budget of 16.7 ms. Counters: strip_us, copy_us, copies, frame_share.
// BM_TextureWhole1080p: a whole 1080 × 1920 texture made at once from its picture, as a picture
//   asked for before it was made ahead costs. Counters: make_ms, copy_ms, copies.
// BM_TextureEmpty1080p: an empty 1080 × 1920 texture in one piece (the device clears it), and
//   one strip of it as the device makes a big picture's strips (60 rows). Counters: make_us,
//   strip_us, frame_share (of the whole one).
// BM_TextureAheadFrame: one frame of the cache making a screen's decoded pictures ahead, within
//   its per-frame byte budget, against a memcpy of the budget's bytes. Counters: frame_us,
//   copy_us, copies, frame_share.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/Headless.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/frame/Director.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/SdlDevice.h"
#include "engine/render/sdl/SdlPlatform.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr double kFrameSeconds = 1.0 / 60;

double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Best of several memcpy's of `bytes`.
double copySeconds(size_t bytes) {
    std::vector<uint8_t> a(bytes, 1), b(bytes, 2);
    double best = 1e9;
    for (int i = 0; i < 20; ++i) {
        const auto t0 = Clock::now();
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
        best = std::min(best, seconds(t0));
    }
    return best;
}

RefPtr<Image> picture() {
    RefPtr<Image> image(Image::create(kWidth, kHeight));
    for (size_t i = 0; i < image->getDataSize(); ++i)
        image->getData()[i] = uint8_t(i * 7);
    return image;
}

SdlDevice* device() {
    return static_cast<SdlDevice*>(GraphicsDevice::current());
}

void BM_TextureStrip(benchmark::State& state) {
    Director::getInstance()->reset();
    SdlPlatform platform;
    if (!bench::startHeadless(&platform, state, kWidth, kHeight))
        return;
    RefPtr<Image> image = picture();
    RefPtr<Texture> texture(device()->createEmptyTexture(kWidth, kHeight, ""));
    const int rows = std::clamp(int(state.range(0) / (kWidth * 4)), 1, kHeight);
    const size_t bytes = size_t(rows) * kWidth * 4;
    int row = 0;
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        device()->updateTexture(texture.get(), *image, 0, row, kWidth, rows);
        bench::finish(device());
        total += seconds(t0);
        row = row + 2 * rows > kHeight ? 0 : row + rows;
    }
    const double strip = total / double(state.iterations());
    const double copy = copySeconds(bytes);
    state.counters["strip_us"] = strip * 1e6;
    state.counters["copy_us"] = copy * 1e6;
    state.counters["copies"] = strip / copy;
    state.counters["frame_share"] = strip / kFrameSeconds;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_TextureStrip)->Arg(64 << 10)->Arg(256 << 10)->Arg(1 << 20)->Arg(2 << 20);

void BM_TextureWhole1080p(benchmark::State& state) {
    Director::getInstance()->reset();
    SdlPlatform platform;
    if (!bench::startHeadless(&platform, state, kWidth, kHeight))
        return;
    RefPtr<Image> image = picture();
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        RefPtr<Texture> texture(device()->createTexture(*image, ""));
        bench::finish(device());
        total += seconds(t0);
        texture = nullptr;
        AutoreleasePool::current().drain();
    }
    const double make = total / double(state.iterations());
    const double copy = copySeconds(image->getDataSize());
    state.counters["make_ms"] = make * 1e3;
    state.counters["copy_ms"] = copy * 1e3;
    state.counters["copies"] = make / copy;
}
BENCHMARK(BM_TextureWhole1080p);

void BM_TextureEmpty1080p(benchmark::State& state) {
    Director::getInstance()->reset();
    SdlPlatform platform;
    if (!bench::startHeadless(&platform, state, kWidth, kHeight))
        return;
    const int stripRows = int(SdlDevice::kStripBytes / (kWidth * 4));
    double total = 0, strips = 0;
    for (auto _ : state) {
        device()->setStripBytes(size_t(-1));
        auto t0 = Clock::now();
        RefPtr<Texture> texture(device()->createEmptyTexture(kWidth, kHeight, ""));
        bench::finish(device());
        total += seconds(t0);
        device()->setStripBytes(SdlDevice::kStripBytes);
        t0 = Clock::now();
        RefPtr<Texture> strip(device()->createEmptyTexture(kWidth, stripRows, ""));
        bench::finish(device());
        strips += seconds(t0);
        texture = strip = nullptr;
        AutoreleasePool::current().drain();
    }
    const double make = total / double(state.iterations());
    state.counters["make_us"] = make * 1e6;
    state.counters["strip_us"] = strips / double(state.iterations()) * 1e6;
    state.counters["frame_share"] = make / kFrameSeconds;
}
BENCHMARK(BM_TextureEmpty1080p);

// A screen's pictures decoded ahead (two of 512 × 512, the biggest made ahead, and twelve of
// 256 × 256), made by
// the cache a frame's budget at a time: the time of one such frame, against a memcpy of the
// budget's bytes and against the frame.
void BM_TextureAheadFrame(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->reset();
    SdlPlatform platform;
    if (!bench::startHeadless(&platform, state, kWidth, kHeight))
        return;
    char folderName[] = "/tmp/texture-ahead-XXXXXX";
    if (!mkdtemp(folderName)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string folder = folderName;
    std::vector<std::string> names;
    auto write = [&](const std::string& name, int w, int h) {
        RefPtr<Image> image(Image::create(w, h));
        for (size_t i = 0; i < image->getDataSize(); ++i)
            image->getData()[i] = uint8_t(i * 7 + i / 4099);
        image->saveToFile(folder + "/" + name);
        names.push_back(folder + "/" + name);
    };
    write("back0.png", 512, 512);
    write("back1.png", 512, 512);
    for (int i = 0; i < 12; ++i)
        write("piece" + std::to_string(i) + ".png", 256, 256);
    TextureCache* cache = &platform.textures();
    double total = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        cache->removeAllTextures();
        AutoreleasePool::current().drain();
        cache->prefetch(names);
        cache->waitForPrefetch();
        state.ResumeTiming();
        while (cache->hasAheadWork()) {
            const auto t0 = Clock::now();
            cache->makeAhead();
            bench::finish(device());
            total += seconds(t0);
            ++frames;
        }
    }
    const double frame = total / double(frames);
    const double copy = copySeconds(TextureCache::kAheadBytesPerFrame);
    state.counters["frame_us"] = frame * 1e6;
    state.counters["copy_us"] = copy * 1e6;
    state.counters["copies"] = frame / copy;
    state.counters["frame_share"] = frame / kFrameSeconds;
    state.counters["frames_per_screen"] = double(frames) / double(state.iterations());
    cache->removeAllTextures();
    std::filesystem::remove_all(folder);
    director->reset();
}
BENCHMARK(BM_TextureAheadFrame)->Unit(benchmark::kMillisecond);

}  // namespace
