// BM_ActionStep: the engine's cost of stepping running actions.
// A scene of 2,000 nodes, each running forever a sequence of an eased scale and a rotate.
// Counters: ns_per_action (nanoseconds per running action per step of 1/60 s) and
// allocs_per_frame (heap allocations per steady-state frame).
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/AllocationCounter.h"
#include "engine/action/EaseBackOut.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/frame/Director.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kNodes = 2000;

void BM_ActionStep(benchmark::State& state) {
    using namespace engine;
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    for (int i = 0; i < kNodes; ++i) {
        Node* node = Node::create();
        node->setContentSize(Size(64, 64));
        node->setPosition(static_cast<float>(i % 40) * 20, static_cast<float>(i / 40) * 20);
        scene->addChild(node);
        // Staggered lengths so that the parts of the loops end in different frames.
        const float d = 0.2f + static_cast<float>(i % 7) * 0.05f;
        node->runAction(RepeatForever::create(Sequence::create(
            EaseBackOut::create(ScaleTo::create(d, 1.5f)), RotateBy::create(d, 90), nullptr)));
    }
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 120; ++i)
        director->step(dt);  // reach the steady state

    const uint64_t allocationsBefore = bench::allocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        director->step(dt);
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const uint64_t allocations = bench::allocationCount() - allocationsBefore;
    const double frames = static_cast<double>(state.iterations());
    const double ns =
        static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
    state.counters["ns_per_action"] = ns / (frames * kNodes);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    director->reset();
}

}  // namespace

BENCHMARK(BM_ActionStep)->Unit(benchmark::kMicrosecond);
