// The screenshot drawn for real on a headless window: the PNG file at the host's path holds the
// screen's root layers but not the effect layer.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/sdl/SdlPlatform.h"
#include "engine/scene/Sprite.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoUiLayer.h"
#include "game/pack/PrintScreenManager.h"
#include "game/pack/PrintScreenView.h"
#include "game/view/VexoEffectLayer.h"
#include "tests/game/support/FrontTest.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kWidth = 108;
constexpr int kHeight = 192;

class PrintScreenPictureTest : public FrontTest {
  protected:
    void SetUp() override {
        FrontTest::SetUp();
        platform = std::make_unique<engine::SdlPlatform>();
        engine::SdlPlatformOptions options;
        options.headless = true;
        options.width = kWidth;
        options.height = kHeight;
        ASSERT_TRUE(platform->init(options)) << "no headless SDL renderer";
        director->setWinSize(engine::Size(kWidth, kHeight));
        platform->textures().install();
        startGame();
    }
    void TearDown() override {
        engine::PngWriter::finishAll();
        engine::Log::setSink({});
        FrontTest::TearDown();
        platform.reset();
    }

    // A w × h sprite of one colour, centred at (x, y) on `layer`.
    static void addSolid(engine::Node* layer, const engine::Color4B& color, float x, float y) {
        engine::RefPtr<engine::Image> image(engine::Image::create(16, 16));
        uint8_t* p = image->getData();
        for (size_t i = 0; i < image->getDataSize(); i += 4) {
            p[i] = color.r;
            p[i + 1] = color.g;
            p[i + 2] = color.b;
            p[i + 3] = color.a;
        }
        engine::Texture* texture = engine::GraphicsDevice::current()->createTexture(*image, "");
        engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
        sprite->setPosition(x, y);
        layer->addChild(sprite);
    }
    PrintScreenView* openPopUp() {
        auto* view = PrintScreenView::create();
        VexoUiLayer::getInstance()->addHideBannerUI(view);
        return view;
    }
    static engine::Color4B pixel(const engine::Image& image, int x, int yFromTop) {
        const uint8_t* p =
            image.getData() + (size_t(yFromTop) * size_t(image.getWidth()) + size_t(x)) * 4;
        return engine::Color4B(p[0], p[1], p[2], p[3]);
    }

    std::unique_ptr<engine::SdlPlatform> platform;
    testsupport::TempFolder folder;
};

TEST_F(PrintScreenPictureTest, PhotoWritesThePngOfTheScreenWithoutTheEffectLayer) {
    // Green on the screen, red on the effect layer, at two spots of the window.
    addSolid(VexoMainLayer::getInstance(), engine::Color4B(0, 255, 0, 255), 20, 20);
    addSolid(VexoEffectLayer::getInstance(), engine::Color4B(255, 0, 0, 255), 80, 20);
    const std::string path = folder.path() + "/DCIM/shot 1.png";
    std::filesystem::create_directories(folder.path() + "/DCIM");
    host.picturePath = path;

    PrintScreenView* view = openPopUp();
    tapNode(PrintScreenView::findNode(view->getUINode(), "photo"));
    engine::PngWriter::finishAll();

    std::string bytes;
    ASSERT_TRUE(engine::FileUtils::readFile(path, &bytes)) << "no picture at " << path;
    engine::RefPtr<engine::Image> image(engine::Image::create());
    ASSERT_TRUE(
        image->initWithPngBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_EQ(image->getWidth(), kWidth);
    ASSERT_EQ(image->getHeight(), kHeight);
    const engine::Color4B green = pixel(*image, 20, kHeight - 20);
    EXPECT_EQ(int(green.g), 255);
    EXPECT_EQ(int(green.r), 0);
    EXPECT_EQ(int(pixel(*image, 80, kHeight - 20).r), 0) << "the effect layer was captured";
    const auto entries = std::distance(std::filesystem::directory_iterator(folder.path() + "/DCIM"),
                                       std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 1) << "only the picture itself is left in the host's folder";
}

TEST_F(PrintScreenPictureTest, APlaceThatCannotBeWrittenGivesOneLogLineAndTheHostIsStillTold) {
    std::vector<std::string> warnings;
    const engine::LogLevel level = engine::Log::level();
    engine::Log::setLevel(engine::LogLevel::Warning);
    engine::Log::setSink([&](engine::LogLevel level, const std::string& line) {
        if (level >= engine::LogLevel::Warning)
            warnings.push_back(line);
    });
    host.picturePath = folder.path() + "/no such folder/shot.png";
    PrintScreenView* view = openPopUp();
    host.calls.clear();
    tapNode(PrintScreenView::findNode(view->getUINode(), "photo"));
    engine::PngWriter::finishAll();
    advance(0.5);
    engine::Log::setLevel(level);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(host.picturePath));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"getSDPictures", "savePrintScreen"}));
}

TEST_F(PrintScreenPictureTest, EachScreenshotStartsFromAClearedPicture) {
    addSolid(VexoMainLayer::getInstance(), engine::Color4B(0, 255, 0, 255), 20, 20);
    PrintScreenView* first = openPopUp();
    engine::RenderTexture* capture = PrintScreenManager::getInstance()->getCapture();
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(int(pixel(*capture->newImage(), 20, kHeight - 20).g), 255);
    VexoUiLayer::getInstance()->removeHideBannerUI(first);
    // The screen is empty now: where the green square was, the next shot is transparent.
    VexoMainLayer::getInstance()->removeAllChildren();
    openPopUp();
    ASSERT_EQ(PrintScreenManager::getInstance()->getCapture(), capture) << "one capture, reused";
    const engine::Color4B after = pixel(*capture->newImage(), 20, kHeight - 20);
    EXPECT_EQ(int(after.g), 0);
    EXPECT_EQ(int(after.a), 0);
}

}  // namespace
