/*
 * Checks the effect nodes at three depths. The fade formula is called directly with a progress
 * value, then the action and the streak run on nodes in a scene stepped by frames, and last a
 * half-done fade is drawn and its pixels are read back. The node tests depend on elapsed scene
 * time, so each expected number follows from the durations passed to advance().
 */
#include <gtest/gtest.h>

#include "engine/render/MotionStreak.h"
#include "engine/render/NodeGrid.h"
#include "engine/render/TiledFadeOut.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/EngineTest.h"
#include "tests/engine/render/HeadlessRender.h"

namespace {

using namespace engine;
using Corner = TiledFadeOut::Corner;

TEST(TiledFadeOut, TilesGoFromTheStartingCornerToTheOppositeOne) {
    // Top-right first: at a quarter of the way that tile is half gone, the far one untouched.
    EXPECT_FLOAT_EQ(TiledFadeOut::tileOpacity(0.25f, 7, 7, 8, 8, Corner::TopRight), 0.5f);
    // The expected values put the far tile half the run behind the near one: (7, 7) is at 0.5 when
    // progress is 0.25, (0, 0) only when it is 0.75.
    EXPECT_FLOAT_EQ(TiledFadeOut::tileOpacity(0.25f, 0, 0, 8, 8, Corner::TopRight), 1.0f);
    EXPECT_FLOAT_EQ(TiledFadeOut::tileOpacity(0.75f, 0, 0, 8, 8, Corner::TopRight), 0.5f);
    // From the other corner the order is mirrored, so (0, 0) now has the value (7, 7) had above.
    EXPECT_FLOAT_EQ(TiledFadeOut::tileOpacity(0.25f, 0, 0, 8, 8, Corner::BottomLeft), 0.5f);
    for (int c = 0; c < 8; ++c) {
        for (int r = 0; r < 8; ++r)
            EXPECT_FLOAT_EQ(TiledFadeOut::tileOpacity(1.0f, c, r, 8, 8, Corner::TopRight), 0.0f);
    }
}

class EffectNodes : public enginetest::EngineTest {};

TEST_F(EffectNodes, TiledFadeOutOnAGridNodeFadesItsTilesAndOnAPlainNodeFadesItWhole) {
    NodeGrid* grid = NodeGrid::create();
    scene->addChild(grid);
    grid->runAction(TiledFadeOut::create(1.5f, 8, 8));
    // 0.75 s of 1.5 s is the halfway point, where the first tile has finished and the last has not
    // begun.
    advance(0.75);
    ASSERT_TRUE(grid->isGridActive());
    EXPECT_EQ(grid->getGridColumns(), 8);
    EXPECT_LT(grid->getTileOpacity(7, 7), 0.01f);
    EXPECT_FLOAT_EQ(grid->getTileOpacity(0, 0), 1.0f);
    Node* plain = Node::create();
    scene->addChild(plain);
    plain->runAction(TiledFadeOut::create(1.0f, 8, 8));
    advance(0.5);
    // Half of 255 is 127.5; the margin of 2 allows for rounding.
    EXPECT_NEAR(plain->getOpacity(), 128, 2);
    advance(0.5);
    EXPECT_EQ(plain->getOpacity(), 0);
}

TEST_F(EffectNodes, MotionStreakRecordsMovesAndDropsPointsOlderThanItsFadeTime) {
    MotionStreak* streak = MotionStreak::create(0.5f, 2, 10, Color3B(255, 255, 255), "");
    scene->addChild(streak);
    // The first position counts as well, so ten rounds give ten points. The loop has to finish
    // within the 0.5 s fade time, or the earliest points would already be gone.
    for (int i = 0; i < 10; ++i) {
        streak->setPosition(float(i) * 5, 0);
        frame();
    }
    EXPECT_EQ(streak->getPointCount(), 10u);
    frame();  // no move: no new point
    EXPECT_EQ(streak->getPointCount(), 10u);
    advance(0.5);
    EXPECT_LE(streak->getPointCount(), 1u);
}

class GridDrawing : public rendertest::HeadlessRenderTest {};

TEST_F(GridDrawing, AHalfDoneTiledFadeOutShowsTheFarCornerAndHidesTheNearOne) {
    NodeGrid* grid = NodeGrid::create();
    scene->addChild(grid);
    Sprite* full = Sprite::createWithTexture(solidTexture(64, 64, Color4B(255, 255, 0, 255)));
    full->setPosition(32, 32);
    grid->addChild(full);
    grid->runAction(TiledFadeOut::create(1.0f, 8, 8));
    advance(0.5);
    auto image = captureWindow();
    rendertest::expectMatchesGolden(*image, "tiled_fade_out");
    // Rows count from the top and tiles are 64 / 8 = 8 pixels wide, so (60, 3) lies in the
    // top-right tile and (3, 60) in the bottom-left one.
    EXPECT_EQ(rendertest::pixelAt(*image, 60, 3), Color4B(0, 0, 0, 255));      // top right: gone
    EXPECT_EQ(rendertest::pixelAt(*image, 3, 60), Color4B(255, 255, 0, 255));  // bottom left
    // The top-left tile is half gone: all of it, to its edges, is half faded (no gap opens
    // around a tile, where the black below would show as an outline).
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const Color4B c = rendertest::pixelAt(*image, x, y);
            EXPECT_NEAR(c.r, 128, 4) << x << "," << y;
            EXPECT_NEAR(c.g, 128, 4) << x << "," << y;
        }
    }
}

}  // namespace
