// BM_SceneLoad: loading a 300-node studio file into a node tree (read from disk, parsed,
// checked and built: the cache is cleared every time), against parsing the same JSON text
// alone in the same run. Counters: ratio_to_parse (load time / parse time; goal <= 3),
// us_per_node (microseconds of loading per node), and warm_us_per_node (a load of a file that is
// already in the cache, as the game's second and later loads are).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/files/FileUtils.h"
#include "engine/frame/Director.h"
#include "engine/json/JsonDocument.h"
#include "engine/scene/Node.h"
#include "engine/studio/StudioLoader.h"

namespace {

constexpr int kGroups = 30;  // 30 groups of 1 + 9 nodes = 300 nodes

// A scene of plain nodes and sprites with the usual members, 300 nodes in all.
std::string sceneText() {
    std::string s = R"({"format": "donut-studio", "version": 1, "designSize": [680, 1024],
  "root": {"type": "node", "name": "root", "children": [)";
    int n = 1;  // the root
    for (int g = 0; g < kGroups; ++g) {
        if (g > 0)
            s += ",";
        s += "\n  {\"type\": \"node\", \"name\": \"group" + std::to_string(g) +
             "\", \"position\": [" + std::to_string(g * 20) +
             ", 40], \"z\": " + std::to_string(g % 3) + ", \"children\": [";
        ++n;
        const int children = g == kGroups - 1 ? 8 : 9;  // the root makes up the 300th
        for (int c = 0; c < children; ++c) {
            if (c > 0)
                s += ",";
            s += "\n    {\"type\": \"sprite\", \"name\": \"item\", \"tag\": " + std::to_string(c) +
                 ", \"picture\": \"dount/JQ/item" + std::to_string(c) + ".png\", \"position\": [" +
                 std::to_string(c * 11.5) + ", " + std::to_string(c * 7.25) +
                 "], \"anchor\": [0.5, 0.5], \"scale\": [1.1, 0.9], \"rotation\": 12.5, "
                 "\"opacity\": 200, \"color\": [255, 240, 220], \"visible\": true}";
            ++n;
        }
        s += "]}";
    }
    s += "]}}\n";
    if (n != 300)
        std::fprintf(stderr, "BM_SceneLoad: the scene has %d nodes\n", n);
    return s;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SceneLoad(benchmark::State& state) {
    using namespace engine;
    const std::string text = sceneText();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("donut-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "scene.csb", std::ios::binary) << text;
    FileUtils::getInstance()->reset();
    FileUtils::getInstance()->setAssetRoot(folder.string());
    Director::getInstance()->reset();
    StudioLoader::clearCache();

    double loadSeconds = 0, parseSeconds = 0, warmSeconds = 0;
    for (auto _ : state) {
        StudioLoader::clearCache();
        auto start = std::chrono::steady_clock::now();
        Node* root = StudioLoader::load("scene.csb");
        benchmark::DoNotOptimize(root);
        loadSeconds += secondsSince(start);

        start = std::chrono::steady_clock::now();
        Node* warm = StudioLoader::load("scene.csb");
        benchmark::DoNotOptimize(warm);
        warmSeconds += secondsSince(start);

        start = std::chrono::steady_clock::now();
        JsonDocument doc = JsonDocument::parse(text);
        benchmark::DoNotOptimize(doc.ok());
        parseSeconds += secondsSince(start);

        state.PauseTiming();
        Director::getInstance()->step(0);  // drains the autorelease pool: the trees go
        state.ResumeTiming();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ratio_to_parse"] = loadSeconds / parseSeconds;
    state.counters["us_per_node"] = loadSeconds * 1e6 / (iterations * 300);
    state.counters["parse_us_per_node"] = parseSeconds * 1e6 / (iterations * 300);
    state.counters["warm_us_per_node"] = warmSeconds * 1e6 / (iterations * 300);

    StudioLoader::clearCache();
    FileUtils::getInstance()->reset();
    Director::getInstance()->reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

}  // namespace

BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMicrosecond);
