// The replies of the interactive script mode, built on the model selection's scene as the game
// shows it (root layers, button bar, the screen's studio files from the generated asset pack).
// BM_ReplyDump: `dump -` of the whole tree. Counters: us_per_node (processor time of this
//   thread; the goal is under 2), nodes, bytes, and copy_us, a memcpy of the same number of bytes
//   timed in the same run (the least a reply of that size costs).
// BM_ReplyState: `state -`. Counters: us, bytes, copy_us as above.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "app/donut/SceneDump.h"
#include "app/donut/StateDump.h"
#include "engine/files/FileUtils.h"
#include "engine/frame/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/media/StudioMediaTypes.h"
#include "game/frame/GameReset.h"
#include "game/frame/VexoMain.h"
#include "game/frame/VexoScreenManager.h"

namespace {

using Clock = std::chrono::steady_clock;

// This thread's processor time in seconds: on a shared machine, time spent waiting for a core
// is not the builder's.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The game started on a 1080 × 1920 window and brought to the model selection (pictures as
// size-only textures: no drawing device needed). Nodes in the running scene's tree.
size_t startModelSelection(engine::TextureCache* textures) {
    GameReset::resetAll();
    engine::Director* director = engine::Director::getInstance();
    director->setWinSize(engine::Size(1080, 1920));
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setAssetRoot(DONUT_ASSETS);
    engine::StudioLoader::clearCache();
    engine::registerStudioMediaTypes();
    textures->install();
    VexoMain().onRun();
    VexoScreenManager::getInstance()->changeScene(SCENE_SELECT, false);
    director->advance(3);
    size_t nodes = 0;
    std::vector<const engine::Node*> todo{director->getRunningScene()};
    while (!todo.empty()) {
        const engine::Node* n = todo.back();
        todo.pop_back();
        ++nodes;
        for (const auto& child : n->getChildren())
            todo.push_back(child.get());
    }
    return nodes;
}

void stopGame(engine::TextureCache* textures) {
    GameReset::resetAll();
    textures->uninstall();
    textures->removeAllTextures();
    engine::StudioLoader::clearCache();
}

// Seconds for one memcpy of `bytes` bytes (best of many).
double copySeconds(size_t bytes) {
    std::vector<char> a(bytes, 'a'), b(bytes, 'b');
    double best = 1e9;
    for (int i = 0; i < 200; ++i) {
        const auto t0 = Clock::now();
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return best;
}

void BM_ReplyDump(benchmark::State& state) {
    engine::TextureCache textures;
    const size_t nodes = startModelSelection(&textures);
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    donut::SceneDumpOptions options;
    options.pretty = false;
    options.pictureNames = donut::capturePictureNames();
    size_t bytes = 0;
    const double start = threadSeconds();
    for (auto _ : state) {
        const std::string json = donut::dumpSceneJson(scene, options);
        bytes = json.size();
        benchmark::DoNotOptimize(json.data());
    }
    const double seconds = (threadSeconds() - start) / double(state.iterations());
    state.counters["us_per_node"] = seconds * 1e6 / double(nodes);
    state.counters["nodes"] = double(nodes);
    state.counters["bytes"] = double(bytes);
    state.counters["copy_us"] = copySeconds(bytes) * 1e6;
    stopGame(&textures);
}
BENCHMARK(BM_ReplyDump)->Unit(benchmark::kMicrosecond);

void BM_ReplyState(benchmark::State& state) {
    engine::TextureCache textures;
    startModelSelection(&textures);
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    size_t bytes = 0;
    const double start = threadSeconds();
    for (auto _ : state) {
        const std::string json = donut::dumpStateJson(scene);
        bytes = json.size();
        benchmark::DoNotOptimize(json.data());
    }
    const double seconds = (threadSeconds() - start) / double(state.iterations());
    state.counters["us"] = seconds * 1e6;
    state.counters["bytes"] = double(bytes);
    state.counters["copy_us"] = copySeconds(bytes) * 1e6;
    stopGame(&textures);
}
BENCHMARK(BM_ReplyState)->Unit(benchmark::kMicrosecond);

}  // namespace
