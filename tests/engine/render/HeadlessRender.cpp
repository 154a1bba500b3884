/*
 * Runs drawing tests against one SDL platform kept in a function-local static, and compares what
 * they draw with stored PNGs. SetUp resets the director, empties the shared texture cache and
 * starts a new scene, so a test begins without its predecessor's textures; TearDown also clears
 * the asset root and search paths. A test then fills the scene, calls captureWindow, and passes
 * the image to expectMatchesGolden or pixelAt.
 */
#include "tests/engine/render/HeadlessRender.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/render/AssetPaths.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/sdl/SdlDevice.h"
#include "tests/support/SolidTexture.h"

namespace rendertest {

namespace {
engine::SdlPlatform* sharedPlatform() {
    static std::unique_ptr<engine::SdlPlatform> platform;
    if (!platform) {
        platform = std::make_unique<engine::SdlPlatform>();
        engine::SdlPlatformOptions options;
        options.headless = true;
        options.width = HeadlessRenderTest::kSize;
        options.height = HeadlessRenderTest::kSize;
        if (!platform->init(options))
            return nullptr;
    }
    return platform.get();
}
}  // namespace

void HeadlessRenderTest::SetUp() {
    director = engine::Director::getInstance();
    director->reset();
    platform = sharedPlatform();
    // A fatal failure here skips the test body, but gtest still runs TearDown, which therefore
    // checks platform for null.
    ASSERT_NE(platform, nullptr) << "no headless SDL renderer";
    // The platform is shared by every test of the program: one that put a device of its own in
    // place and took it away must not leave the next without this one.
    engine::GraphicsDevice::setCurrent(platform->device());
    platform->textures().removeAllTextures();
    platform->textures().install();
    director->setWinSize(engine::Size(kSize, kSize));
    scene = engine::Scene::create();
    director->runWithScene(scene);
}

void HeadlessRenderTest::TearDown() {
    director->reset();
    if (platform)
        platform->textures().removeAllTextures();
    engine::AssetPaths::setRoot("");
    engine::AssetPaths::setSearchPaths({});
}

engine::Texture* HeadlessRenderTest::solidTexture(int w, int h, const engine::Color4B& color) {
    return testsupport::solidTexture(w, h, color);
}

engine::RefPtr<engine::Image> HeadlessRenderTest::captureWindow() {
    engine::RefPtr<engine::Image> image(engine::Image::create());
    EXPECT_TRUE(platform->capture(image.get()));
    return image;
}

engine::Color4B pixelAt(const engine::Image& image, int x, int y) {
    // Rows are packed, four bytes a pixel: in a 64-wide image (20, 43) starts at byte (43 * 64 +
    // 20) * 4 = 11088. Nothing checks the range, so x and y must lie inside the image.
    const uint8_t* p = image.getData() + (size_t(y) * size_t(image.getWidth()) + size_t(x)) * 4;
    return engine::Color4B(p[0], p[1], p[2], p[3]);
}

void expectMatchesGolden(const engine::Image& image, const std::string& name) {
    const std::string fixture = std::string(DONUT_RENDER_FIXTURES) + "/" + name + ".png";
    const char* update = std::getenv("DONUT_UPDATE_GOLDEN");
    // Only the exact value "1" rewrites the fixture; that run compares nothing.
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(image.saveToFile(fixture));
        return;
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(engine::AssetPaths::readFile(fixture, &bytes)) << "missing fixture " << fixture;
    engine::RefPtr<engine::Image> golden(engine::Image::create());
    ASSERT_TRUE(golden->initWithPngBytes(bytes.data(), bytes.size()));
    // The loop below indexes both buffers with the same offsets, so the sizes must agree first.
    ASSERT_EQ(golden->getWidth(), image.getWidth());
    ASSERT_EQ(golden->getHeight(), image.getHeight());
    size_t off = 0;
    const size_t pixels = image.getDataSize() / 4;
    for (size_t i = 0; i < pixels; ++i) {
        for (size_t c = 0; c < 4; ++c) {
            const int d = int(image.getData()[i * 4 + c]) - int(golden->getData()[i * 4 + c]);
            if (d > 24 || d < -24) {
                ++off;
                // A pixel counts once, however many of its channels differ.
                break;
            }
        }
    }
    // Whole-number arithmetic: of 64 * 64 = 4096 pixels, 20 may differ (4000 <= 4096) but 21 may
    // not (4200).
    const bool ok = off * 200 <= pixels;  // 0.5 %
    if (!ok)
        image.saveToFile(name + ".actual.png");
    EXPECT_TRUE(ok) << off << " of " << pixels << " pixels differ from " << fixture
                    << " (the drawn picture is in " << name << ".actual.png)";
}

}  // namespace rendertest
