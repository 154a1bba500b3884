// Whole levels played by the autoplay bot in the benchmark's process, headless at 1080 × 1920
// with the program's platform (pictures decoded and uploaded as in the game) and without drawing,
// every frame measured by the program's profile (ProfileRun) on the engine's clock.
// BM_PlayToShow: from a first start, one level to an order (two donuts); counters: show_wall_s
//   and show_virtual_s (from the model selection to the eating show, in wall and game seconds),
//   ratio_to_2s (the wall time against its goal of 2 s), speedup (game seconds per wall second).
// BM_BusyUpdate: the same level; for the busiest screens (a station of the machine, the
//   packaging, the show) the p99 and the largest update of a frame, in µs, and p99_to_1ms (the
//   worst p99 among them against its goal of 1 ms); frame_ms is the frame budget (16.7 ms).
//   The label names the screen with the worst p99.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/donut/ScriptDriver.h"
#include "app/donut/StateDump.h"
#include "app/donut/autoplay/Autoplay.h"
#include "app/donut/profile/ProfileRun.h"
#include "bench/Headless.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/MonotonicClock.h"
#include "engine/files/FileUtils.h"
#include "engine/files/ProcessMemory.h"
#include "engine/frame/Director.h"
#include "engine/render/AssetPaths.h"
#include "engine/render/PngWriter.h"
#include "engine/settings/SettingsStore.h"
#include "game/frame/GameReset.h"
#include "game/frame/VexoMain.h"

namespace {

namespace fs = std::filesystem;

class BenchHost : public donut::ScriptHost {
  public:
    donut::ProfileRun* profile = nullptr;
    void runFrames(long long n) override {
        const float dt = engine::Director::getInstance()->getAnimationInterval();
        for (long long i = 0; i < n; ++i)
            profile->frame(dt);
    }
    bool screenshot(std::vector<uint8_t>*, std::string* error) override {
        *error = "no pictures in a benchmark";
        return false;
    }
    std::string stateJson() override {
        return donut::dumpStateJson(engine::Director::getInstance()->getRunningScene());
    }
    std::vector<std::pair<const engine::Texture*, std::string>> pictureNames() override {
        return donut::capturePictureNames();
    }
};

// One level to an order from a first start in a fresh data folder; false (the benchmark
// skipped) when it cannot be played.
bool playLevel(benchmark::State& state,
               const std::function<void(const donut::FrameProfile&)>& use) {
    GameReset::resetAll();
    engine::SdlPlatform platform;
    if (!bench::startHeadless(&platform, state, 1080, 1920))
        return false;
    const fs::path data =
        fs::temp_directory_path() / ("donut-bench-play-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    engine::RecordingAudioEngine audio;
    engine::AudioEngine::setCurrent(&audio);
    engine::AssetPaths::setRoot(DONUT_ASSETS);
    engine::SettingsStore::getInstance()->open(data.string());
    engine::FileUtils::getInstance()->setWritablePath(data.string());
    std::srand(2);
    VexoMain::applicationDidFinishLaunching();

    BenchHost host;
    donut::ProfileRun profile({}, engine::MonotonicClock::nowNanos,
                              engine::ProcessMemory::residentKiB);
    host.profile = &profile;
    donut::AutoplayOptions options;
    options.model = 2;
    options.levels = 1;
    donut::Autoplay bot(&host, options, [&](const std::string&) { profile.levelEnded(); });
    const int status = bot.run();
    const bool played = status == 0 && !profile.profile().levels().empty();
    if (played)
        use(profile.profile());
    engine::PngWriter::finishAll();
    GameReset::resetAll();
    engine::AudioEngine::setCurrent(nullptr);
    platform.shutdown();
    fs::remove_all(data);
    if (!played) {
        state.SkipWithError(("the level was not played: " + bot.error()).c_str());
        return false;
    }
    return true;
}

void BM_PlayToShow(benchmark::State& state) {
    double wall = 0, game = 0;
    for (auto _ : state) {
        const bool played = playLevel(state, [&](const donut::FrameProfile& profile) {
            wall += profile.levels()[0].showWallSeconds;
            game += profile.levels()[0].showVirtualSeconds;
        });
        if (!played)
            return;
    }
    const double n = double(state.iterations());
    state.counters["show_wall_s"] = wall / n;
    state.counters["show_virtual_s"] = game / n;
    state.counters["ratio_to_2s"] = wall / n / 2.0;
    state.counters["speedup"] = game / wall;
}
BENCHMARK(BM_PlayToShow)->Unit(benchmark::kMillisecond)->Iterations(3);

bool busy(const std::string& screen) {
    for (const char* name : {"machine/Make", "packaging/DressUpView", "show/ShowView"}) {
        if (screen.rfind(name, 0) == 0 && screen != "machine/MakeView")
            return true;
    }
    return false;
}

void BM_BusyUpdate(benchmark::State& state) {
    std::string worst;
    double worstP99 = 0;
    for (auto _ : state) {
        const bool played = playLevel(state, [&](const donut::FrameProfile& profile) {
            for (const auto& s : profile.screens()) {
                if (!busy(s->name))
                    continue;
                const double p99 = s->update.percentile(99);
                const std::string key = s->name.substr(s->name.find('/') + 1);
                state.counters[key + "_p99_us"] = p99;
                state.counters[key + "_max_us"] = s->update.max();
                if (p99 > worstP99) {
                    worstP99 = p99;
                    worst = s->name;
                }
            }
        });
        if (!played)
            return;
    }
    state.counters["p99_to_1ms"] = worstP99 / 1000.0;
    state.counters["frame_ms"] = 1000.0 / 60;
    state.SetLabel("worst p99: " + worst);
}
BENCHMARK(BM_BusyUpdate)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
