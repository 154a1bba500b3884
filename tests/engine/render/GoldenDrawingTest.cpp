// Drawing through the SDL backend, compared with reviewed pictures in fixtures/.
#include <gtest/gtest.h>

#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/HeadlessRender.h"

namespace {

using namespace engine;
using rendertest::expectMatchesGolden;
using rendertest::pixelAt;

class GoldenDrawing : public rendertest::HeadlessRenderTest {};

TEST_F(GoldenDrawing, RotationAndNonUniformScaleUnderARotatedParent) {
    // A parent turned 45° clockwise holds a square child stretched 2 × 0.5 and turned a further
    // 15°: on screen a thin bar 40 × 10 at 60° clockwise (a rectangle, not a rhombus).
    Node* parent = Node::create();
    parent->setPosition(32, 32);
    parent->setRotation(45);
    scene->addChild(parent);
    Sprite* bar = Sprite::createWithTexture(solidTexture(20, 20, Color4B(255, 200, 0, 255)));
    bar->setScale(2.0f, 0.5f);
    bar->setRotation(15);
    parent->addChild(bar);
    Sprite* marker = Sprite::createWithTexture(solidTexture(6, 6, Color4B(0, 120, 255, 255)));
    marker->setPosition(0, 20);  // the parent's "up", turned 45° clockwise with it
    parent->addChild(marker);
    auto image = captureWindow();
    expectMatchesGolden(*image, "rotation_nonuniform_scale");
    // The marker sits at (0, 20) turned 45° clockwise: up-right of the centre on screen.
    const Color4B m = pixelAt(*image, 32 + 14, 64 - (32 + 14));
    EXPECT_GT(m.b, 200);
    EXPECT_LT(m.r, 40);
}

TEST_F(GoldenDrawing, AnchorPointsPlaceTheContentAroundThePosition) {
    const Color4B colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    const Vec2 anchors[] = {{0, 0}, {0.5f, 0.5f}, {1, 1}};
    for (int i = 0; i < 3; ++i) {
        Sprite* s = Sprite::createWithTexture(solidTexture(12, 12, colours[i]));
        s->setAnchorPoint(anchors[i]);
        s->setPosition(16.0f + float(i) * 16, 32);
        scene->addChild(s);
    }
    auto image = captureWindow();
    expectMatchesGolden(*image, "anchor_points");
    // Anchor (0, 0): the sprite lies up-right of its position; (1, 1): down-left.
    EXPECT_EQ(pixelAt(*image, 16 + 6, 64 - 32 - 6), Color4B(255, 0, 0, 255));
    EXPECT_EQ(pixelAt(*image, 48 - 6, 64 - 32 + 6), Color4B(0, 0, 255, 255));
    EXPECT_EQ(pixelAt(*image, 32, 32), Color4B(0, 255, 0, 255));
}

TEST_F(GoldenDrawing, ZOrderDrawsNegativeChildrenBehindTheirParentAndTiesInOrderAdded) {
    Sprite* parent = Sprite::createWithTexture(solidTexture(24, 24, Color4B(255, 0, 0, 255)));
    parent->setPosition(28, 32);
    scene->addChild(parent);
    Sprite* behind = Sprite::createWithTexture(solidTexture(24, 24, Color4B(0, 0, 255, 255)));
    behind->setPosition(24, 4);  // overlaps the parent's right half, drawn first
    parent->addChild(behind, -1);
    Sprite* front = Sprite::createWithTexture(solidTexture(10, 10, Color4B(0, 255, 0, 255)));
    front->setPosition(12, 12);
    parent->addChild(front, 0);
    Sprite* late = Sprite::createWithTexture(solidTexture(10, 10, Color4B(255, 255, 255, 255)));
    late->setPosition(16, 16);  // same z as "front", added later: on top of it
    parent->addChild(late, 0);
    auto image = captureWindow();
    expectMatchesGolden(*image, "z_order");
    EXPECT_EQ(pixelAt(*image, 36, 64 - 26), Color4B(255, 0, 0, 255));  // parent over "behind"
    EXPECT_EQ(pixelAt(*image, 48, 63 - 16), Color4B(0, 0, 255, 255));  // "behind" alone
    EXPECT_EQ(pixelAt(*image, 30, 64 - 34), Color4B(255, 255, 255, 255));
}

TEST_F(GoldenDrawing, OpacityAndColourCascadeMultiplyDownTheTree) {
    Node* group = Node::create();
    group->setOpacity(128);
    group->setColor(Color3B(255, 128, 0));
    scene->addChild(group);
    Sprite* child = Sprite::createWithTexture(solidTexture(24, 24, Color4B(255, 255, 255, 255)));
    child->setPosition(20, 32);
    child->setColor(Color3B(255, 255, 128));
    group->addChild(child);
    Sprite* inner = Sprite::createWithTexture(solidTexture(12, 12, Color4B(255, 255, 255, 255)));
    inner->setPosition(36, 12);
    inner->setOpacity(128);  // a quarter in all
    child->addChild(inner);
    auto image = captureWindow();
    expectMatchesGolden(*image, "opacity_colour_cascade");
    // White × (255, 128, 0) × (255, 255, 128), half transparent over black.
    const Color4B half = pixelAt(*image, 12, 32);
    EXPECT_NEAR(half.r, 128, 3);
    EXPECT_NEAR(half.g, 64, 3);
    EXPECT_NEAR(half.b, 0, 3);
    const Color4B quarter = pixelAt(*image, 20 - 12 + 36, 64 - (32 - 12 + 12));
    EXPECT_NEAR(quarter.r, 64, 3);
    EXPECT_NEAR(quarter.g, 32, 3);
}

TEST_F(GoldenDrawing, RenderTextureCapturesATreeWhereItStandsAndShowsItThroughItsSprite) {
    Node* holder = Node::create();
    holder->setPosition(8, 8);
    scene->addChild(holder);
    Sprite* piece = Sprite::createWithTexture(solidTexture(16, 16, Color4B(255, 0, 255, 255)));
    piece->setAnchorPoint(Vec2(0, 0));
    piece->setPosition(4, 4);  // window (12, 12) .. (28, 28)
    holder->addChild(piece);
    RenderTexture* rt = RenderTexture::create(64, 64);
    rt->beginWithClear(Color4B(0, 0, 0, 0));
    rt->visitNode(holder);
    rt->end();
    RefPtr<Image> captured(rt->newImage());
    ASSERT_NE(captured.get(), nullptr);
    EXPECT_EQ(pixelAt(*captured, 20, 63 - 20), Color4B(255, 0, 255, 255));
    EXPECT_EQ(pixelAt(*captured, 40, 20).a, 0);
    // Shown again: the inner sprite's anchor at the captured piece's corner puts the copy at
    // the render texture's position; its content size changes nothing that is drawn.
    holder->setVisible(false);
    rt->getSprite()->setAnchorPoint(Vec2(12.0f / 64, 12.0f / 64));
    rt->setPosition(36, 36);
    rt->setContentSize(Size(16, 16));
    scene->addChild(rt);
    auto image = captureWindow();
    expectMatchesGolden(*image, "render_texture_capture");
    EXPECT_EQ(pixelAt(*image, 44, 63 - 44), Color4B(255, 0, 255, 255));
    EXPECT_EQ(pixelAt(*image, 20, 63 - 20), Color4B(0, 0, 0, 255));
}

TEST_F(GoldenDrawing, ReadBackIsRgbaRowsTopFirstWithStraightAlpha) {
    RenderTexture* rt = RenderTexture::create(8, 4);
    Sprite* red = Sprite::createWithTexture(solidTexture(1, 1, Color4B(255, 0, 0, 255)));
    red->setAnchorPoint(Vec2(0, 0));
    red->setPosition(0, 3);  // the top-left pixel (y up: the top row is y = 3)
    scene->addChild(red);
    Sprite* blue = Sprite::createWithTexture(solidTexture(1, 1, Color4B(0, 0, 255, 128)));
    blue->setAnchorPoint(Vec2(0, 0));
    blue->setPosition(7, 0);  // the bottom-right pixel, half transparent
    scene->addChild(blue);
    rt->begin();
    rt->visitNode(red);
    rt->visitNode(blue);
    rt->end();
    RefPtr<Image> image(rt->newImage());
    ASSERT_NE(image.get(), nullptr);
    ASSERT_EQ(image->getWidth(), 8);
    ASSERT_EQ(image->getHeight(), 4);
    const uint8_t* p = image->getData();
    EXPECT_EQ(p[0], 255);  // R
    EXPECT_EQ(p[1], 0);    // G
    EXPECT_EQ(p[2], 0);    // B
    EXPECT_EQ(p[3], 255);  // A
    const uint8_t* last = p + (3 * 8 + 7) * 4;
    EXPECT_EQ(last[0], 0);
    EXPECT_NEAR(last[2], 255, 2);  // straight alpha: the colour is not darkened
    EXPECT_NEAR(last[3], 128, 2);
    EXPECT_EQ(p[4 + 3], 0);  // untouched pixels stay transparent
}

TEST_F(GoldenDrawing, NestedClipsIntersect) {
    Sprite* full = Sprite::createWithTexture(solidTexture(64, 64, Color4B(0, 255, 0, 255)));
    full->setPosition(32, 32);
    RenderTexture* rt = RenderTexture::create(64, 64);
    Renderer* r = GraphicsDevice::current()->beginTarget(rt->getTexture());
    r->pushClipRect(Rect(0, 0, 40, 40));
    r->pushClipRect(Rect(20, 20, 40, 40));
    full->visit(*r, AffineTransform::identity(), 255, Color3B::white());
    r->popClipRect();
    r->popClipRect();
    GraphicsDevice::current()->endTarget();
    RefPtr<Image> image(rt->newImage());
    ASSERT_NE(image.get(), nullptr);
    EXPECT_EQ(pixelAt(*image, 30, 63 - 30).g, 255);  // inside both
    EXPECT_EQ(pixelAt(*image, 10, 63 - 10).a, 0);    // inside the outer clip only
    EXPECT_EQ(pixelAt(*image, 50, 63 - 50).a, 0);    // inside the inner clip only
}

TEST_F(GoldenDrawing, ReadBackOfALargeTargetKeepsEveryRowInPlaceWithStraightAlpha) {
    // Large enough to be read in several strips; the bands cross 16-pixel runs unevenly.
    constexpr int kW = 640;
    constexpr int kH = 720;
    struct Band {
        int top;  // rows from the top
        Color4B color;
    };
    const Band bands[] = {
        {0, Color4B(255, 0, 0, 255)},      {37, Color4B(40, 200, 90, 160)},
        {101, Color4B(0, 0, 255, 96)},     {250, Color4B(250, 250, 250, 255)},
        {409, Color4B(200, 100, 40, 128)}, {715, Color4B(10, 20, 30, 200)},
    };
    constexpr int kBandRows = 5;
    RenderTexture* rt = RenderTexture::create(kW, kH);
    rt->beginWithClear(Color4B(0, 0, 0, 0));
    for (const Band& band : bands) {
        Sprite* s = Sprite::createWithTexture(solidTexture(kW - 10, kBandRows, band.color));
        s->setAnchorPoint(Vec2(0, 1));
        s->setPosition(3, float(kH - band.top));
        scene->addChild(s);
        rt->visitNode(s);
    }
    rt->end();
    RefPtr<Image> image(rt->newImage());
    ASSERT_NE(image.get(), nullptr);
    ASSERT_EQ(image->getWidth(), kW);
    ASSERT_EQ(image->getHeight(), kH);
    for (const Band& band : bands) {
        for (int y : {band.top, band.top + kBandRows - 1}) {
            for (int x : {3, 18, kW / 2, kW - 8}) {
                const Color4B p = pixelAt(*image, x, y);
                SCOPED_TRACE(testing::Message() << "x " << x << " y " << y);
                EXPECT_NEAR(p.r, band.color.r, 3);
                EXPECT_NEAR(p.g, band.color.g, 3);
                EXPECT_NEAR(p.b, band.color.b, 3);
                EXPECT_NEAR(p.a, band.color.a, 1);
            }
            EXPECT_EQ(pixelAt(*image, 2, y).a, 0);       // left of the band
            EXPECT_EQ(pixelAt(*image, kW - 7, y).a, 0);  // right of it
        }
        if (band.top + kBandRows < kH) {
            EXPECT_EQ(pixelAt(*image, kW / 2, band.top + kBandRows).a, 0);  // below it
        }
    }
}

}  // namespace
