// BM_SceneBuild/<scene>: building a screen as a change of screen does (VexoScreenManager's
// loadingCallBack), headless at 1080 × 1920 with the program's platform: pictures decoded and
// uploaded, the GPU waited for. Counters:
// - build_ms: a cold build through changeScene without the loading view, after the old screen
//   is gone and the caches are purged, so every picture and studio file is read again;
// - warm_ms: the same build with the caches kept;
// - prefetch_ms: the change a player gets, behind the loading view, on a revisit: the purge,
//   the decode-ahead of what the screen asked for during its last stay (its workers given the
//   time the loading view waits, 0.3 s at 60 frames a second; that wait is not timed), the frames
//   between, and then the frame that builds the screen, which alone is timed;
// - frame_ms (the frame budget, 16.7 ms), budget_ratio (build_ms / frame_ms) and prefetch_ratio
//   (prefetch_ms / frame_ms; the goal is under 1).
// Scenes: 2 home, 4 model selection, 5 machine, 6 packaging, 7 show.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/Headless.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/MonotonicClock.h"
#include "engine/files/FileUtils.h"
#include "engine/frame/Director.h"
#include "engine/render/AssetPaths.h"
#include "game/frame/GameReset.h"
#include "game/frame/VexoMain.h"
#include "game/frame/VexoScreenManager.h"

namespace {

using engine::MonotonicClock;

constexpr double kFrameMs = 1000.0 / 60;

enum class Caches { Kept, Purged };

// Milliseconds to build `scene` after the screen before it has gone, the caches kept or purged.
double buildMs(engine::SdlPlatform* platform, CURRENTSCENE scene, Caches caches) {
    engine::Director* director = engine::Director::getInstance();
    VexoScreenManager* screens = VexoScreenManager::getInstance();
    screens->changeScene(SCENE_NONE, false);
    director->step(0);  // the old screen's nodes go with the autorelease pool
    if (caches == Caches::Purged)
        director->purgeCachedData();
    const int64_t t0 = MonotonicClock::nowNanos();
    screens->changeScene(scene, false);
    bench::finish(platform->device());
    return MonotonicClock::micros(t0, MonotonicClock::nowNanos()) * 1e-3;
}

// Milliseconds of the frame that builds `scene` in a change behind the loading view from the
// screen shown (the same one, so that its last stay is what is decoded ahead).
double behindLoadingMs(engine::SdlPlatform* platform, CURRENTSCENE scene) {
    engine::Director* director = engine::Director::getInstance();
    VexoScreenManager* screens = VexoScreenManager::getInstance();
    const float dt = 1.0f / 60;
    const unsigned long long builds = screens->getBuildCount();
    screens->changeScene(scene, true);
    // The loading view covers the screen (0.3 s), the old screen goes (0.3 s), then the purge
    // and the decode-ahead start; its workers get what the view's next 0.3 s give them.
    for (int i = 0; i < 38; ++i)
        director->step(dt);
    platform->textures().waitForPrefetch();
    double ms = -1;
    for (int i = 0; i < 60 && ms < 0; ++i) {
        const int64_t t0 = MonotonicClock::nowNanos();
        director->step(dt);
        bench::finish(platform->device());
        if (screens->getBuildCount() != builds)
            ms = MonotonicClock::micros(t0, MonotonicClock::nowNanos()) * 1e-3;
    }
    for (int i = 0; i < 60; ++i)  // the loading view dissolves and goes
        director->step(dt);
    return ms;
}

void BM_SceneBuild(benchmark::State& state) {
    const auto scene = CURRENTSCENE(state.range(0));
    GameReset::resetAll();
    engine::SdlPlatform platform;
    if (!bench::startHeadless(&platform, state, 1080, 1920))
        return;
    engine::RecordingAudioEngine audio;
    engine::AudioEngine::setCurrent(&audio);
    engine::AssetPaths::setRoot(DONUT_ASSETS);
    engine::FileUtils::getInstance()->setAssetRoot(DONUT_ASSETS);
    VexoMain().onRun();
    // Once, for what is loaded only at the first start (and for the pictures the screen asks
    // for, which the decode-ahead goes by).
    buildMs(&platform, scene, Caches::Purged);

    double cold = 0, warm = 0, prefetched = 0;
    for (auto _ : state) {
        cold += buildMs(&platform, scene, Caches::Purged);
        state.PauseTiming();
        warm += buildMs(&platform, scene, Caches::Kept);
        prefetched += behindLoadingMs(&platform, scene);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["build_ms"] = cold / n;
    state.counters["warm_ms"] = warm / n;
    state.counters["prefetch_ms"] = prefetched / n;
    state.counters["frame_ms"] = kFrameMs;
    state.counters["budget_ratio"] = cold / n / kFrameMs;
    state.counters["prefetch_ratio"] = prefetched / n / kFrameMs;
    GameReset::resetAll();
    engine::AudioEngine::setCurrent(nullptr);
    platform.shutdown();
}
BENCHMARK(BM_SceneBuild)
    ->Arg(SCENE_HOME)
    ->Arg(SCENE_SELECT)
    ->Arg(SCENE_MAKE)
    ->Arg(SCENE_DRESSUP)
    ->Arg(SCENE_SHOW)
    ->Unit(benchmark::kMillisecond);

}  // namespace
