// BM_SceneBuild/<scene>: building a screen as a change of screen does (VexoScreenManager's
// loadingCallBack, through changeScene without the loading view), headless at 1080 × 1920 with
// the program's platform: pictures decoded and uploaded, the GPU waited for. Each build comes
// after the old screen is gone and the caches are purged, as behind the loading view, so every
// picture and studio file is read again. Counters: build_ms, warm_ms (the same build with
// the caches kept), frame_ms (the frame budget, 16.7 ms) and budget_ratio (build_ms / frame_ms;
// the goal is under 1). Scenes: 2 home, 4 model selection, 5 machine, 6 packaging, 7 show.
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

// Milliseconds to build `scene` after the screen before it has gone; with `purge`, the caches
// purged first.
double buildMs(engine::SdlPlatform* platform, CURRENTSCENE scene, bool purge) {
    engine::Director* director = engine::Director::getInstance();
    VexoScreenManager* screens = VexoScreenManager::getInstance();
    screens->changeScene(SCENE_NONE, false);
    director->step(0);  // the old screen's nodes go with the autorelease pool
    if (purge)
        director->purgeCachedData();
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
    buildMs(&platform, scene, true);  // once, for what is loaded only at the first start

    double cold = 0, warm = 0;
    for (auto _ : state) {
        cold += buildMs(&platform, scene, true);
        state.PauseTiming();
        warm += buildMs(&platform, scene, false);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["build_ms"] = cold / n;
    state.counters["warm_ms"] = warm / n;
    state.counters["frame_ms"] = kFrameMs;
    state.counters["budget_ratio"] = cold / n / kFrameMs;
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
