// A scaled sprite is drawn filtered: between the centres of two texels its colour runs smoothly
// from one to the other, so an app icon or a button scaled up shows no stepped edges.
#include <gtest/gtest.h>

#include <set>

#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/HeadlessRender.h"

namespace {

using namespace engine;

class TextureFilter : public rendertest::HeadlessRenderTest {};

TEST_F(TextureFilter, AScaledSpriteRunsSmoothlyFromTexelToTexel) {
    // Two texels, black and white, stretched 24 times across: 48 pixels on screen.
    RefPtr<Image> picture(Image::create(2, 1));
    uint8_t* p = picture->getData();
    for (int i = 0; i < 4; ++i) {
        p[i] = 0;
        p[4 + i] = 255;
    }
    p[3] = 255;
    Texture* texture = GraphicsDevice::current()->createTexture(*picture, "");
    ASSERT_NE(texture, nullptr);
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setScale(24, 24);
    sprite->setPosition(32, 32);
    scene->addChild(sprite);
    auto image = captureWindow();
    std::set<int> greys;
    for (int x = 8; x < 56; ++x) {
        const Color4B c = rendertest::pixelAt(*image, x, 32);
        EXPECT_EQ(c.r, c.g);
        greys.insert(c.r);
    }
    // Nearest sampling would give two greys; filtering gives a ramp over the 24 pixels between
    // the two texel centres.
    EXPECT_GE(greys.size(), 16u);
    // Ends as the texels are: black at the left, white at the right.
    EXPECT_LT(rendertest::pixelAt(*image, 10, 32).r, 20);
    EXPECT_GT(rendertest::pixelAt(*image, 53, 32).r, 235);
}

}  // namespace
