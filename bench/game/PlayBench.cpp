// Whole levels played by the autoplay bot in the benchmark's process, headless at 1080 × 1920
// with the program's platform (pictures decoded and uploaded as in the game) and without drawing,
// every frame measured by the program's profile (ProfileRun) on the engine's clock.
// BM_PlayToShow: from a first start, one level to an order (two donuts); counters: show_wall_s
//   and show_virtual_s (from the model selection to the eating show, in wall and game seconds),
//   ratio_to_2s (the wall time against its goal of 2 s), speedup (game seconds per wall second).
// BM_BusyUpdate: the same level; for the busiest screens (a station of the machine, the
//   packaging, the show) the p99 and the largest update of a frame, in µs, and p99_to_1ms (the
//   worst p99 among them against its goal of 1 ms); frame_ms is the frame budget (16.7 ms).
//   The label names the screen with the worst p99. The level is played a second time paced:
//   after each frame the run gives the engine's picture decode-ahead what is left of the frame's
//   16.7 ms of wall time (waiting only while it has pictures to decode), as the player's device
//   would between two frames; without it a level's 130 s of play pass in about 0.2 s and the
//   pictures the 0.6 s flight of a chosen box hides are still being decoded when it lands.
//   paced_p99_to_1ms is that run's worst p99 against the goal, and the label names its screen.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/donut/FramePacer.h"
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
    // When set, each frame is followed by up to the rest of its interval for the decode-ahead.
    donut::FramePacer* paced = nullptr;
    void runFrames(long long n) override {
        const float dt = engine::Director::getInstance()->getAnimationInterval();
        for (long long i = 0; i < n; ++i) {
            const int64_t start = engine::MonotonicClock::nowNanos();
            profile->frame(dt);
            if (paced)
                paced->afterFrame(start, dt);
        }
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
bool playLevel(benchmark::State& state, const std::function<void(const donut::FrameProfile&)>& use,
               bool paced = false) {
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
    donut::FramePacer pacer(&platform.textures());
    host.paced = paced ? &pacer : nullptr;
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

// The busy screen with the worst p99 of update, and that p99 (µs).
std::pair<std::string, double> worstBusy(const donut::FrameProfile& profile) {
    std::pair<std::string, double> worst{"", 0};
    for (const auto& s : profile.screens()) {
        const double p99 = s->update.percentile(99);
        if (busy(s->name) && p99 > worst.second)
            worst = {s->name, p99};
    }
    return worst;
}

void BM_BusyUpdate(benchmark::State& state) {
    std::pair<std::string, double> worst, pacedWorst;
    for (auto _ : state) {
        const bool played = playLevel(state, [&](const donut::FrameProfile& profile) {
            for (const auto& s : profile.screens()) {
                if (!busy(s->name))
                    continue;
                const std::string key = s->name.substr(s->name.find('/') + 1);
                state.counters[key + "_p99_us"] = s->update.percentile(99);
                state.counters[key + "_max_us"] = s->update.max();
            }
            worst = worstBusy(profile);
        });
        if (!played)
            return;
        const bool pacedPlayed = playLevel(
            state, [&](const donut::FrameProfile& profile) { pacedWorst = worstBusy(profile); },
            true);
        if (!pacedPlayed)
            return;
    }
    state.counters["p99_to_1ms"] = worst.second / 1000.0;
    state.counters["paced_p99_to_1ms"] = pacedWorst.second / 1000.0;
    state.counters["frame_ms"] = 1000.0 / 60;
    state.SetLabel("worst p99: " + worst.first + "; paced: " + pacedWorst.first);
}
BENCHMARK(BM_BusyUpdate)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
