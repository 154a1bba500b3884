// Drawing benchmarks.
// BM_DrawSubmit: the engine's own cost of one frame of 2,000 sprites in a tree three levels deep
//   (transforms, colour cascade, ordering, batching, submission) into a backend that only counts
//   vertices. Counters: ns_per_sprite, allocs_per_frame.
// BM_FrameRender1080p: a whole headless frame of 1080 × 1920 (one full-window background and
//   500 rotated, scaled 64 × 64 sprites) drawn by Mesa through SDL, against a memcpy of one
//   1080 × 1920 RGBA frame timed in the same run. Counters: frame_ms, copy_ms, frame_copies.
// BM_StrippedBackground1080p: a full-window 1080 × 1920 picture drawn in a frame from its strip
//   textures (34 strips), against the same picture drawn from one texture in the same run, and
//   against a memcpy of the frame. Counters: strips_ms, whole_ms, strips_per_whole, copy_ms.
// BM_ReadPixels1080p: read-back of a 1080 × 1920 render texture into an image. Counters:
//   read_ms, copy_ms, copies.
// BM_ReadBackStart1080p: what the frame that asks for a paced read-back of a 1080 × 1920 render
//   texture pays (its picture made, unwritten, and a fence), against a memcpy of the picture and
//   against making the same picture cleared, both timed in the same run. Counters: start_ms,
//   cleared_ms, copy_ms, start_copies.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/AllocationCounter.h"
#include "bench/Headless.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/frame/Director.h"
#include "engine/render/BatchRenderer.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"
#include "engine/render/PixelReadBack.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/sdl/SdlDevice.h"
#include "engine/render/sdl/SdlPlatform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

struct CountingSink : BatchSink {
    uint64_t vertices = 0;
    uint64_t batches = 0;
    void submit(const Texture*, BlendMode, const BatchVertex*, int n, const int*, int) override {
        vertices += uint64_t(n);
        ++batches;
    }
    void setClip(bool, int, int, int, int) override {}
};

double frameCopySeconds() {
    return bench::pictureCopySeconds(kWidth, kHeight);
}

void BM_DrawSubmit(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    RefPtr<Texture> textures[4] = {Texture::create(64, 64), Texture::create(64, 64),
                                   Texture::create(32, 32), Texture::create(48, 48)};
    int count = 0;
    for (int g = 0; g < 20; ++g) {
        Node* group = Node::create();
        group->setPosition(float(g % 5) * 200, float(g / 5) * 400);
        group->setRotation(float(g) * 7);
        group->setOpacity(240);
        scene->addChild(group, g % 3 - 1);
        for (int s = 0; s < 10; ++s) {
            Node* sub = Node::create();
            sub->setPosition(float(s) * 15, float(s) * 20);
            sub->setScale(1.1f, 0.9f);
            sub->setColor(Color3B(255, uint8_t(200 + s), 255));
            group->addChild(sub, s % 2);
            for (int k = 0; k < 10; ++k) {
                // Runs of one texture, as a studio file's pieces of one sheet tend to be.
                Sprite* sprite = Sprite::createWithTexture(textures[(s / 3 + k / 5) % 4].get());
                sprite->setPosition(float(k) * 9, float(k) * 4);
                sprite->setRotation(float(k * 13));
                sub->addChild(sprite, k % 3 - 1);
                ++count;
            }
        }
    }
    director->step(1.0f / 60);  // the autorelease pool lets go of the creation references
    CountingSink sink;
    BatchRenderer renderer(&sink);
    auto frame = [&] {
        renderer.beginTarget(kWidth, kHeight);
        scene->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
        renderer.flush();
    };
    for (int i = 0; i < 10; ++i)
        frame();
    const uint64_t allocationsBefore = bench::allocationCount();
    const uint64_t verticesBefore = sink.vertices;
    const auto start = Clock::now();
    for (auto _ : state)
        frame();
    const double ns =
        double(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count());
    const double frames = double(state.iterations());
    state.counters["ns_per_sprite"] = ns / (frames * count);
    state.counters["allocs_per_frame"] =
        double(bench::allocationCount() - allocationsBefore) / frames;
    state.counters["vertices_per_frame"] = double(sink.vertices - verticesBefore) / frames;
    director->reset();
}
BENCHMARK(BM_DrawSubmit);

// A texture of one colour, w × h pixels; speckled: every seventh pixel half transparent.
Texture* solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, bool speckled = true) {
    RefPtr<Image> image(Image::create(w, h));
    for (size_t i = 0; i < image->getDataSize(); i += 4) {
        image->getData()[i] = r;
        image->getData()[i + 1] = g;
        image->getData()[i + 2] = b;
        image->getData()[i + 3] = uint8_t(speckled && i % 7 == 0 ? 128 : 255);
    }
    return GraphicsDevice::current()->createTexture(*image, "");
}

using bench::finish;

bool startHeadless(SdlPlatform* platform, benchmark::State& state) {
    return bench::startHeadless(platform, state, kWidth, kHeight);
}

void BM_FrameRender1080p(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->reset();
    SdlPlatform platform;
    if (!startHeadless(&platform, state))
        return;
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    Sprite* background = Sprite::createWithTexture(solid(64, 64, 250, 230, 210));
    background->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    background->setScale(kWidth / 64.0f, kHeight / 64.0f);
    scene->addChild(background);
    Texture* piece = solid(64, 64, 200, 80, 120);
    for (int i = 0; i < 500; ++i) {
        Sprite* s = Sprite::createWithTexture(piece);
        s->setPosition(float((i * 97) % kWidth), float((i * 193) % kHeight));
        s->setRotation(float(i * 17 % 360));
        s->setScale(0.8f + float(i % 5) * 0.2f);
        scene->addChild(s);
    }
    director->step(1.0f / 60);
    const double copy = frameCopySeconds();
    for (int i = 0; i < 5; ++i) {
        platform.device()->drawScene(scene, Color4B(0, 0, 0, 255));
        finish(platform.device());
    }
    const auto start = Clock::now();
    for (auto _ : state) {
        platform.device()->drawScene(scene, Color4B(0, 0, 0, 255));
        finish(platform.device());
    }
    const double frame =
        std::chrono::duration<double>(Clock::now() - start).count() / double(state.iterations());
    state.counters["frame_ms"] = frame * 1e3;
    state.counters["copy_ms"] = copy * 1e3;
    state.counters["frame_copies"] = frame / copy;
    state.SetLabel(platform.rendererName());
    director->reset();
    platform.shutdown();
}
BENCHMARK(BM_FrameRender1080p)->Unit(benchmark::kMillisecond);

void BM_StrippedBackground1080p(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->reset();
    SdlPlatform platform;
    if (!startHeadless(&platform, state))
        return;
    SdlDevice* device = platform.device();
    RefPtr<Image> image(Image::create(kWidth, kHeight));
    for (size_t i = 0; i < image->getDataSize(); ++i)
        image->getData()[i] = uint8_t(i * 7 + i / 4099);
    RefPtr<Texture> strips(device->createTexture(*image, ""));
    device->setStripBytes(size_t(-1));
    RefPtr<Texture> whole(device->createTexture(*image, ""));
    device->setStripBytes(SdlDevice::kStripBytes);
    Scene* scenes[2] = {Scene::create(), Scene::create()};
    RefPtr<Scene> held[2] = {scenes[0], scenes[1]};
    for (int k = 0; k < 2; ++k) {
        Sprite* background = Sprite::createWithTexture(k == 0 ? strips.get() : whole.get());
        background->setPosition(kWidth / 2.0f, kHeight / 2.0f);
        scenes[k]->addChild(background);
    }
    director->step(1.0f / 60);
    double seconds[2] = {0, 0};
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            const auto t0 = Clock::now();
            device->drawScene(scenes[k], Color4B(0, 0, 0, 255));
            finish(device);
            seconds[k] += std::chrono::duration<double>(Clock::now() - t0).count();
        }
    }
    const double n = double(state.iterations());
    state.counters["strips_ms"] = seconds[0] / n * 1e3;
    state.counters["whole_ms"] = seconds[1] / n * 1e3;
    state.counters["strips_per_whole"] = seconds[0] / seconds[1];
    state.counters["copy_ms"] = frameCopySeconds() * 1e3;
    state.SetLabel(platform.rendererName());
    held[0] = held[1] = nullptr;
    strips = whole = nullptr;
    director->reset();
    platform.shutdown();
}
BENCHMARK(BM_StrippedBackground1080p)->Unit(benchmark::kMillisecond);

void BM_ReadPixels1080p(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->reset();
    SdlPlatform platform;
    if (!startHeadless(&platform, state))
        return;
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    RefPtr<RenderTexture> rt(RenderTexture::create(kWidth, kHeight));
    // As the game's captures are: a picture in the middle of a transparent window-size target
    // (two donuts, a box), opaque inside, soft at its edges.
    Sprite* picture = Sprite::createWithTexture(solid(64, 64, 90, 160, 220, false));
    picture->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    picture->setScale(900 / 64.0f, 700 / 64.0f);
    scene->addChild(picture);
    rt->beginWithClear(Color4B(0, 0, 0, 0));
    rt->visitNode(picture);
    rt->end();
    RefPtr<Image> image(Image::create());
    const double copy = frameCopySeconds();
    platform.device()->readPixels(rt->getTexture(), image.get());
    const auto start = Clock::now();
    for (auto _ : state) {
        platform.device()->readPixels(rt->getTexture(), image.get());
        benchmark::DoNotOptimize(image->getData());
    }
    const double read =
        std::chrono::duration<double>(Clock::now() - start).count() / double(state.iterations());
    state.counters["read_ms"] = read * 1e3;
    state.counters["copy_ms"] = copy * 1e3;
    state.counters["copies"] = read / copy;
    state.SetLabel(platform.rendererName());
    rt = nullptr;
    image = nullptr;
    director->reset();
    platform.shutdown();
}
BENCHMARK(BM_ReadPixels1080p)->Unit(benchmark::kMillisecond);

void BM_ReadBackStart1080p(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->reset();
    SdlPlatform platform;
    if (!startHeadless(&platform, state))
        return;
    RefPtr<RenderTexture> rt(RenderTexture::create(kWidth, kHeight));
    const double copy = frameCopySeconds();
    // Big blocks come fresh from the system and go back to it when freed (bench/main.cpp sets
    // it up as the program does): each picture here, let go of before the next is made, gets
    // pages never touched, as the game's reads do.
    double cleared = 1e9;
    for (int i = 0; i < 10; ++i) {
        const auto t0 = Clock::now();
        Image* image = Image::create(kWidth, kHeight);
        benchmark::DoNotOptimize(image->getData());
        cleared = std::min(cleared, std::chrono::duration<double>(Clock::now() - t0).count());
        AutoreleasePool::current().drain();
    }
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        RefPtr<PixelReadBack> read(rt->readBack());
        benchmark::DoNotOptimize(read.get());
        total += std::chrono::duration<double>(Clock::now() - t0).count();
        state.PauseTiming();
        read->cancel();
        read = nullptr;
        AutoreleasePool::current().drain();
        state.ResumeTiming();
    }
    const double start = total / double(state.iterations());
    state.counters["start_ms"] = start * 1e3;
    state.counters["cleared_ms"] = cleared * 1e3;
    state.counters["copy_ms"] = copy * 1e3;
    state.counters["start_copies"] = start / copy;
    state.SetLabel(platform.rendererName());
    rt = nullptr;
    director->reset();
    platform.shutdown();
}
BENCHMARK(BM_ReadBackStart1080p)->Unit(benchmark::kMillisecond);

}  // namespace
