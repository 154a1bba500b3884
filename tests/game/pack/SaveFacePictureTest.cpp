// The filled box drawn for real on a headless window: the picture taken when the packaging
// screen is left holds both donuts where they lie, and nothing of the box itself.
#include <memory>

#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/sdl/SdlPlatform.h"
#include "engine/scene/Sprite.h"
#include "game/pack/SaveFaceView.h"
#include "game/state/VexoData.h"
#include "tests/game/GameTest.h"
#include "tests/game/support/HeadlessPlatform.h"
#include "tests/support/SolidTexture.h"

namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 200;

class SaveFacePictureTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        platform = startHeadlessPlatform(kWidth, kHeight);
        ASSERT_TRUE(platform) << "no headless SDL renderer";
        view = SaveFaceView::create();
        ui = engine::Node::create();
        view->addChild(ui);
        view->setUINode(ui);
        scene->addChild(view);
    }
    void TearDown() override {
        GameTest::TearDown();
        platform.reset();
    }
    // A 20 × 20 sprite of one colour named `name`, centred at (x, y).
    static engine::Sprite* solid(engine::Node* parent, const char* name,
                                 const engine::Color4B& color, float x, float y) {
        engine::Sprite* sprite =
            engine::Sprite::createWithTexture(testsupport::solidTexture(20, 20, color));
        sprite->setName(name);
        sprite->setPosition(x, y);
        parent->addChild(sprite);
        return sprite;
    }
    // The picture's pixel at window point (x, y), y counted from the bottom as on screen.
    static engine::Color4B pixel(engine::Image& image, int x, int y) {
        const uint8_t* p = image.getData() +
                           (size_t(image.getHeight() - 1 - y) * size_t(image.getWidth()) + x) * 4;
        return engine::Color4B(p[0], p[1], p[2], p[3]);
    }

    std::unique_ptr<engine::SdlPlatform> platform;
    SaveFaceView* view = nullptr;
    engine::Node* ui = nullptr;
};

TEST_F(SaveFacePictureTest, TheFilledBoxPictureHoldsBothDonutsWhereTheyLieAndNoBox) {
    // A blue box body behind two donuts in their slots: red on the left, green on the right.
    solid(ui, "hezi", engine::Color4B(0, 0, 255, 255), 60, 100)->setScale(4);
    solid(ui, "tiantianquan1", engine::Color4B(255, 0, 0, 255), 40, 100);
    solid(ui, "tiantianquan2", engine::Color4B(0, 255, 0, 255), 80, 100);
    view->onSaveFace();
    engine::RenderTexture* picture = VexoData::getInstance()->getSaveFace();
    ASSERT_NE(picture, nullptr);
    engine::Image* image = picture->newImage();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->getWidth(), kWidth);
    ASSERT_EQ(image->getHeight(), kHeight);
    struct Spot {
        int x, y;
        engine::Color4B color;
    };
    const Spot spots[] = {
        {40, 100, engine::Color4B(255, 0, 0, 255)},  // the first donut
        {80, 100, engine::Color4B(0, 255, 0, 255)},  // the second donut
        {60, 130, engine::Color4B(0, 0, 0, 0)},      // the box body alone: transparent
        {5, 5, engine::Color4B(0, 0, 0, 0)},         // nothing at all
    };
    for (const Spot& s : spots) {
        const engine::Color4B got = pixel(*image, s.x, s.y);
        EXPECT_EQ(int(got.r), int(s.color.r)) << s.x << ", " << s.y;
        EXPECT_EQ(int(got.g), int(s.color.g)) << s.x << ", " << s.y;
        EXPECT_EQ(int(got.b), int(s.color.b)) << s.x << ", " << s.y;
        EXPECT_EQ(int(got.a), int(s.color.a)) << s.x << ", " << s.y;
    }
}

}  // namespace
