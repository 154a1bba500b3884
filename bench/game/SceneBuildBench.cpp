// BM_SceneBuild/<scene>: building a screen as a change of screen does (VexoScreenManager's
// loadingCallBack, through changeScene without the loading view), headless at 1080 × 1920 with
// the program's platform: pictures decoded and uploaded, the GPU waited for. Each build comes
// after the old screen is gone and the caches are purged, as behind the loading view, so every
// picture and studio file is read again. Counters: build_ms, warm_ms (the same build with
// the caches kept), prefetch_ms (the cold build after the texture cache's decode-ahead has
// decoded the pictures the screen asked for the last time, as behind the loading view; the
// wait for it is not timed), frame_ms (the frame budget, 16.7 ms), budget_ratio (build_ms /
// frame_ms) and prefetch_ratio (prefetch_ms / frame_ms; the goal is under 1). Scenes: 2 home,
// 4 model selection, 5 machine, 6 packaging, 7 show.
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

enum class Caches { Kept, Purged, PurgedAndPrefetched };

// Milliseconds to build `scene` after the screen before it has gone, the caches kept, purged, or
// purged and the screen's pictures decoded ahead (waited for before the timing starts).
double buildMs(engine::SdlPlatform* platform, CURRENTSCENE scene, Caches caches) {
    engine::Director* director = engine::Director::getInstance();
    VexoScreenManager* screens = VexoScreenManager::getInstance();
    screens->changeScene(SCENE_NONE, false);
    director->step(0);  // the old screen's nodes go with the autorelease pool
    if (caches != Caches::Kept)
        director->purgeCachedData();
    if (caches == Caches::PurgedAndPrefetched) {
        platform->textures().prefetch(screens->getScenePictures(scene));
        platform->textures().waitForPrefetch();
    }
    const int64_t t0 = MonotonicClock::nowNanos();
    screens->changeScene(scene, false);
    bench::finish(platform->device());
    return MonotonicClock::micros(t0, MonotonicClock::nowNanos()) * 1e-3;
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
        prefetched += buildMs(&platform, scene, Caches::PurgedAndPrefetched);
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
