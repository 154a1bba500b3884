/*
 * Checks how a loading bar turns its percentage into one textured quad. Each test sets a
 * percentage, draws the scene into a recording renderer and compares the quad's corners and
 * texture coordinates with the 200 × 20 picture placed by the fixture. Clamping, flipping and a
 * picture that does not exist are covered too.
 */
#include "engine/widget/LoadingBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/engine/widget/WidgetTest.h"

namespace {

using engine::LoadingBar;
using engine::Vec2;

class LoadingBarTest : public widgettest::WidgetTest {
  protected:
    void SetUp() override {
        WidgetTest::SetUp();
        textures.add("bar.png", 200, 20);
        bar = LoadingBar::create("bar.png");
        bar->setPosition(100, 50);  // anchor (0.5, 0.5): the picture spans x 0..200, y 40..60
        scene->addChild(bar);
    }
    LoadingBar* bar = nullptr;
};

TEST_F(LoadingBarTest, PercentIsClampedToZeroToHundred) {
    struct Case {
        float given;
        float kept;
    };
    // NaN compares false with everything, so a plain range check could let it through. It follows
    // the 250 case, which leaves 100 behind; reading 0 therefore shows that NaN was stored as zero
    // and not just ignored.
    const Case cases[] = {{-5, 0},    {0, 0},     {42.5f, 42.5f},
                          {100, 100}, {250, 100}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        bar->setPercent(c.given);
        EXPECT_EQ(bar->getPercent(), c.kept) << "given " << c.given;
    }
}

TEST_F(LoadingBarTest, DrawsOnlyTheLeftPartOfThePicture) {
    bar->setPercent(25);
    widgettest::RecordingRenderer renderer;
    draw(renderer);
    ASSERT_EQ(renderer.quads.size(), 1u);
    const auto& q = renderer.quads[0];
    // Corners run from bottom left to bottom right, top right and top left; 25% of 200 puts the
    // right edge at x = 50.
    EXPECT_EQ(q.corners[0], Vec2(0, 40));
    EXPECT_EQ(q.corners[1], Vec2(50, 40));
    EXPECT_EQ(q.corners[2], Vec2(50, 60));
    EXPECT_EQ(q.corners[3], Vec2(0, 60));
    EXPECT_FLOAT_EQ(q.uv[0].x, 0.0f);
    EXPECT_FLOAT_EQ(q.uv[1].x, 0.25f);
    // v grows downwards in the picture, so the lower corners have 1 and the upper ones 0.
    EXPECT_FLOAT_EQ(q.uv[1].y, 1.0f);
    EXPECT_FLOAT_EQ(q.uv[2].y, 0.0f);
    // Layout still sees the whole bar.
    EXPECT_EQ(bar->getContentSize(), engine::Size(200, 20));
}

TEST_F(LoadingBarTest, FullBarDrawsTheWholePictureAndEmptyBarNothing) {
    bar->setPercent(100);
    widgettest::RecordingRenderer full;
    draw(full);
    ASSERT_EQ(full.quads.size(), 1u);
    EXPECT_FLOAT_EQ(full.quads[0].corners[1].x - full.quads[0].corners[0].x, 200.0f);
    EXPECT_FLOAT_EQ(full.quads[0].uv[1].x, 1.0f);

    bar->setPercent(0);
    widgettest::RecordingRenderer empty;
    draw(empty);
    // Zero percent must give no quad at all, not one of zero width.
    EXPECT_TRUE(empty.quads.empty());
}

TEST_F(LoadingBarTest, FlippedBarStillFillsFromTheLeftOfTheScreen) {
    bar->setFlippedX(true);
    bar->setPercent(50);
    widgettest::RecordingRenderer renderer;
    draw(renderer);
    ASSERT_EQ(renderer.quads.size(), 1u);
    const auto& q = renderer.quads[0];
    EXPECT_EQ(q.corners[0].x, 0.0f);
    EXPECT_EQ(q.corners[1].x, 100.0f);
    // The left half on screen is the right half of the picture.
    EXPECT_FLOAT_EQ(q.uv[0].x, 1.0f);
    // u runs backwards from 1 to 0.5: the bar is mirrored, but the filled part stays at the left.
    EXPECT_FLOAT_EQ(q.uv[1].x, 0.5f);
}

TEST_F(LoadingBarTest, MissingPictureGivesAnEmptyBar) {
    LoadingBar* missing = LoadingBar::create("nothing.png", 50);
    scene->addChild(missing);
    // The good bar would draw a quad of its own and hide the result.
    bar->setVisible(false);
    widgettest::RecordingRenderer renderer;
    draw(renderer);
    EXPECT_TRUE(renderer.quads.empty());
    // The percentage is kept even though there is no picture to show it on.
    EXPECT_EQ(missing->getPercent(), 50.0f);
}

}  // namespace
