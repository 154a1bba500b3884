// The studio loader's placement: every scale rule, every alignment and the timeline it starts.
#include "game/view/VexoReaderManager.h"

#include "engine/action/Action.h"
#include "engine/files/FileUtils.h"
#include "engine/studio/StudioLoader.h"
#include "tests/game/GameTest.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::Vec2;

// A file whose root is stored at (30, 40) with scale 0.5; its one child "part" moves from x 0
// to x 100 in the timeline's second.
constexpr const char* kFile = "probe.csb";
constexpr const char* kProbe = R"({
  "format": "donut-studio", "version": 1,
  "root": {"type": "node", "name": "root", "position": [30, 40], "scale": 0.5,
           "children": [{"type": "node", "name": "part"}]},
  "timeline": {"fps": 60, "length": 60, "tracks": [
    {"path": "part", "property": "position",
     "frames": [{"frame": 0, "value": [0, 0]}, {"frame": 60, "value": [100, 0]}]}]}
})";

class VexoReaderManagerTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        folder.write(kFile, kProbe);
        engine::FileUtils::getInstance()->setAssetRoot(folder.path());
        // Drops a cached probe.csb, so that the file just written in this test's own folder is the
        // one loaded.
        engine::StudioLoader::clearCache();
    }
    void TearDown() override {
        engine::StudioLoader::clearCache();
        GameTest::TearDown();
    }
    testsupport::TempFolder folder;
};

struct AlignCase {
    int align;
    Vec2 at;
};

// With the stored scale 0.5 on an 800 × 1000 design the canvas is 400 × 500 on the
// 1080 × 1920 window: 680 pixels are left across and 1420 up.
TEST_F(VexoReaderManagerTest, EveryAlignmentPlacesTheScaledCanvasAgainstItsEdge) {
    // Centred values are half of what is left: 680 / 2 = 340 and 1420 / 2 = 710. The values 0 and
    // 11 are expected at the origin, just like ALIGN_NONE. The stored position (30, 40) appears in
    // no row, since placement replaces it.
    const AlignCase cases[] = {
        {0, {0, 0}},
        {ALIGN_NONE, {0, 0}},
        {ALIGN_CENTER, {340, 710}},
        {ALIGN_LEFT_BOTTOM, {0, 0}},
        {ALIGN_LEFT_TOP, {0, 1420}},
        {ALIGN_LEFT_CENTER, {0, 710}},
        {ALIGN_CENTER_TOP, {340, 1420}},
        {ALIGN_RIGHT_BOTTOM, {680, 0}},
        {ALIGN_RIGHT_TOP, {680, 1420}},
        {ALIGN_RIGHT_CENTER, {680, 710}},
        {ALIGN_CENTER_BOTTOM, {340, 0}},
        {11, {0, 0}},
    };
    for (const AlignCase& c : cases) {
        engine::Node* node =
            VexoReaderManager::getNodeFromStudio(kFile, c.align, SCALE_NONE, 800, 1000);
        ASSERT_NE(node, nullptr);
        // SCALE_NONE leaves the scale stored in the file, and that scale also sets the canvas size
        // used for the alignment.
        EXPECT_FLOAT_EQ(node->getScaleX(), 0.5f) << c.align;
        EXPECT_NEAR(node->getPosition().distance(c.at), 0, 1e-3)
            << "align " << c.align << " at " << node->getPositionX() << ", "
            << node->getPositionY();
        // The node comes back without a parent, so the caller has to add it to a scene.
        EXPECT_EQ(node->getParent(), nullptr);
    }
}

struct ScaleCase {
    float width, height;
    int scale;
    float sx, sy;
};

TEST_F(VexoReaderManagerTest, EveryScaleRuleAgainstTheDesignBothWaysOfAskingForIt) {
    // On the tall window the width ratio is about 1.588 and the height ratio 1.875, so the small
    // scale comes from the width and the big one from the height.
    const float tallSmall = 1080 / 680.0f, tallBig = 1920 / 1024.0f;
    // Here the width ratio, about 2.259, is larger than the height ratio, 2, so the roles swap.
    // This tells rules that pick the larger or smaller ratio from those tied to one axis, which
    // would look alike on one window alone.
    const float wideBig = 1536 / 680.0f, wideSmall = 2048 / 1024.0f;
    // The rules 0 and 7 are expected to keep the stored 0.5, as SCALE_NONE does. SCALE_FULL is the
    // one rule that scales each axis by its own ratio and so may distort the picture.
    const ScaleCase cases[] = {
        {1080, 1920, 0, 0.5f, 0.5f},
        {1080, 1920, SCALE_NONE, 0.5f, 0.5f},
        {1080, 1920, SCALE_BIG, tallBig, tallBig},
        {1080, 1920, SCALE_SMALL, tallSmall, tallSmall},
        {1080, 1920, SCALE_FULL, tallSmall, tallBig},
        {1080, 1920, SCALE_FULL_X, tallSmall, tallSmall},
        {1080, 1920, SCALE_FULL_Y, tallBig, tallBig},
        {1080, 1920, 7, 0.5f, 0.5f},
        {1536, 2048, SCALE_BIG, wideBig, wideBig},
        {1536, 2048, SCALE_SMALL, wideSmall, wideSmall},
        {1536, 2048, SCALE_FULL, wideBig, wideSmall},
        {1536, 2048, SCALE_FULL_X, wideBig, wideBig},
        {1536, 2048, SCALE_FULL_Y, wideSmall, wideSmall},
    };
    for (const ScaleCase& c : cases) {
        // The window size goes first, because the scale is worked out from it when the node is
        // made.
        director->setWinSize(engine::Size(c.width, c.height));
        // The same load is asked for twice, once with the design size passed in and once through
        // the call that has 680 × 1024 fixed, and both must agree.
        engine::Node* asked =
            VexoReaderManager::getNodeFromStudio(kFile, ALIGN_NONE, c.scale, 680, 1024);
        engine::Node* fixed =
            VexoReaderManager::getNodeFromStudio680_1024(kFile, ALIGN_NONE, c.scale);
        for (engine::Node* node : {asked, fixed}) {
            EXPECT_FLOAT_EQ(node->getScaleX(), c.sx) << c.width << " scale " << c.scale;
            EXPECT_FLOAT_EQ(node->getScaleY(), c.sy) << c.width << " scale " << c.scale;
        }
    }
}

TEST_F(VexoReaderManagerTest, ATallWindowCentresTheFittedCanvasUpAndTheCoveringOneAcross) {
    engine::Node* fits =
        VexoReaderManager::getNodeFromStudio(kFile, ALIGN_CENTER, SCALE_SMALL, 680, 1024);
    EXPECT_FLOAT_EQ(fits->getScale(), 1.5882353f);
    EXPECT_FLOAT_EQ(fits->getPositionX(), 0);
    // The canvas is 1024 × 1.5882 = 1626.35 high, which leaves 293.65 of 1920, and half of that is
    // below it.
    EXPECT_NEAR(fits->getPositionY(), 146.8235f, 1e-3);
    engine::Node* covers =
        VexoReaderManager::getNodeFromStudio680_1024(kFile, ALIGN_CENTER, SCALE_BIG);
    EXPECT_FLOAT_EQ(covers->getScale(), 1.875f);
    // The canvas is 680 × 1.875 = 1275 wide, which is 195 more than the window. Half of it hangs
    // over on the left, hence the negative x.
    EXPECT_FLOAT_EQ(covers->getPositionX(), -97.5f);
    EXPECT_FLOAT_EQ(covers->getPositionY(), 0);
}

TEST_F(VexoReaderManagerTest, TheTimelineIsTaggedAndPlaysFromTheStartOnceOrLooping) {
    for (bool loop : {false, true}) {
        engine::Node* node =
            VexoReaderManager::getActionNodeFromStudio(kFile, ALIGN_CENTER, SCALE_SMALL, loop);
        EXPECT_NEAR(node->getPositionY(), 146.8235f, 1e-3) << "placed as the plain loader does";
        // The timeline is already attached under its tag before the node enters a scene, so
        // callers can find it or stop it by that tag.
        ASSERT_NE(node->getActionByTag(VexoReaderManager::kTimelineTag), nullptr) << loop;
        EXPECT_EQ(VexoReaderManager::kTimelineTag, 1101);
        scene->addChild(node);
        advance(1.5);
        // After 1.5 seconds a single run has ended and stays at 100, while a loop is halfway
        // through its second lap, at 50. The tolerance of 1 covers the frame steps.
        EXPECT_NEAR(node->getChildByName("part")->getPositionX(), loop ? 50 : 100, 1) << loop;
        node->removeFromParent();
    }
    // The action is not yet running on a node, so the test holds a reference to keep it alive
    // until runAction.
    engine::RefPtr<engine::Action> loose(VexoReaderManager::getActionFromStudio(kFile, true));
    EXPECT_EQ(loose->getTag(), 1101);
    engine::Node* node =
        VexoReaderManager::getNodeFromStudio(kFile, ALIGN_NONE, SCALE_NONE, 680, 1024);
    scene->addChild(node);
    node->runAction(loose.get());
    // One full lap and a quarter of the next, so the part stands at 25.
    advance(1.25);
    EXPECT_NEAR(node->getChildByName("part")->getPositionX(), 25, 1) << "a loop from frame 0";
}

}  // namespace
