// Eating-show benchmark.
// BM_Bite1080p: one bite of radius 50 into the 1080 × 1920 picture of the packed donuts (the
//   pixels cleared in memory, then the changed rectangle sent to the texture, the GPU waited
//   for), against a memcpy of the whole picture timed in the same run. Counters: bite_ms,
//   copy_ms, copies (the bite in memcpys of the picture; the goal is under 3), and
//   whole_upload_copies: a new texture of the whole picture, the way a bite without a partial
//   upload shows itself, for comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench/Headless.h"
#include "engine/core/RefPtr.h"
#include "engine/frame/Director.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/pack/VexoEatManager.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// As the packed donuts are captured: transparent, with an opaque block where the box was.
RefPtr<Image> packedPicture() {
    RefPtr<Image> image(Image::create(kWidth, kHeight));
    for (int row = 600; row < 1300; ++row) {
        uint8_t* p = image->getData() + size_t(row) * kWidth * 4;
        for (int col = 90; col < 990; ++col) {
            p[col * 4] = 200, p[col * 4 + 1] = 120, p[col * 4 + 2] = 80, p[col * 4 + 3] = 255;
        }
    }
    return image;
}

void BM_Bite1080p(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->reset();
    SdlPlatform platform;
    if (!bench::startHeadless(&platform, state, kWidth, kHeight))
        return;
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    RefPtr<Image> picture = packedPicture();
    GraphicsDevice* device = GraphicsDevice::current();
    Sprite* sprite = Sprite::createWithTexture(device->createTexture(*picture, ""));
    sprite->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    scene->addChild(sprite);
    director->step(1.0f / 60);
    VexoEatManager::resetInstance();
    VexoEatManager* eat = VexoEatManager::getInstance();
    eat->setImage(picture.get());
    eat->setSprite(sprite);

    const double copy = bench::pictureCopySeconds(kWidth, kHeight);
    double whole = 1e9;
    for (int i = 0; i < 5; ++i) {
        const auto t0 = Clock::now();
        RefPtr<Texture> fresh(device->createTexture(*picture, ""));
        bench::finish(platform.device());
        whole = std::min(whole, std::chrono::duration<double>(Clock::now() - t0).count());
    }

    int n = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        // Bites wander over the donuts, in every shape.
        const float x = 100.0f + float((n * 131) % 880);
        const float y = 630.0f + float((n * 71) % 640);
        benchmark::DoNotOptimize(eat->bite(x, y, VexoEatManager::kBiteRadius, n % 4));
        bench::finish(platform.device());
        ++n;
    }
    const double bite =
        std::chrono::duration<double>(Clock::now() - start).count() / double(state.iterations());
    state.counters["bite_ms"] = bite * 1e3;
    state.counters["copy_ms"] = copy * 1e3;
    state.counters["copies"] = bite / copy;
    state.counters["whole_upload_copies"] = whole / copy;
    state.SetLabel(platform.rendererName());
    VexoEatManager::resetInstance();
    director->reset();
    platform.shutdown();
}
BENCHMARK(BM_Bite1080p)->Unit(benchmark::kMillisecond);

}  // namespace
