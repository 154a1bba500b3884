// Behind the loading view, the pictures a screen asked for the last time it was built are read
// and decoded off the frame loop while the view waits, so that the build only makes textures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoSceneTable.h"
#include "game/frame/VexoScreenManager.h"
#include "tests/game/support/FrontTest.h"

namespace {

class ScenePrefetchTest : public FrontTest {
  protected:
    // Changes to `scene` behind the loading view and runs frames (letting the decode-ahead
    // finish after each one) until the new screen is built; true when it was.
    bool changeAndBuild(CURRENTSCENE scene) {
        VexoScreenManager::getInstance()->changeScene(scene, true);
        VexoMainLayer* main = VexoMainLayer::getInstance();
        bool removed = false;
        for (int i = 0; i < 5 * 60; ++i) {
            frame();
            textures.waitForPrefetch();
            removed = removed || main->getUINode() == nullptr;
            if (removed && main->getUINode())
                return true;
        }
        return false;
    }
};

TEST_F(ScenePrefetchTest, AScreenBuiltBeforeIsDecodedAheadAndItsBuildDecodesNothing) {
    startGame();
    VexoScreenManager* screens = VexoScreenManager::getInstance();
    ASSERT_TRUE(changeAndBuild(SCENE_SELECT));
    EXPECT_TRUE(screens->getScenePictures(SCENE_SELECT).empty());  // still staying
    ASSERT_TRUE(changeAndBuild(SCENE_HOME));
    const std::vector<std::string> learned = screens->getScenePictures(SCENE_SELECT);
    ASSERT_FALSE(learned.empty());
    advance(2);

    // Counted around the build itself: the button bar, which stays, loads pictures of its own.
    uint64_t here = 0, ahead = 0;
    VexoSceneEntry entry = VexoSceneTable::getEntry(SCENE_SELECT);
    entry.build = [this, &here, build = entry.build] {
        const uint64_t before = textures.decodeCount();
        engine::Node* screen = build();
        here = textures.decodeCount() - before;
        return screen;
    };
    VexoSceneTable::setEntry(SCENE_SELECT, entry);
    director->addPurgeHook("test.decodes", [&] { ahead = textures.prefetchDecodeCount(); });
    ASSERT_TRUE(changeAndBuild(SCENE_SELECT));
    director->removePurgeHook("test.decodes");
    EXPECT_EQ(here, 0u);  // nothing decoded by the build itself
    EXPECT_GE(textures.prefetchDecodeCount() - ahead, learned.size() / 2);
    // What was decoded ahead and not asked for yet waits for the rest of the stay, and is
    // dropped when the screen is left.
    screens->changeScene(SCENE_HOME, false);
    EXPECT_EQ(textures.prefetchedCount(), 0u);
}

TEST_F(ScenePrefetchTest, APictureAskedForDuringTheStayIsDecodedAheadNextTime) {
    startGame();
    ASSERT_TRUE(changeAndBuild(SCENE_SELECT));
    // A pop-up or a station opening later on the screen, after its build.
    const std::string late = "dount/BZ/hezi/hezi_1.png";
    engine::RefPtr<engine::Sprite> first(engine::Sprite::create(late));
    ASSERT_TRUE(first);
    first.reset();
    ASSERT_TRUE(changeAndBuild(SCENE_HOME));
    const std::vector<std::string>& learned =
        VexoScreenManager::getInstance()->getScenePictures(SCENE_SELECT);
    EXPECT_NE(std::find(learned.begin(), learned.end(), late), learned.end());

    ASSERT_TRUE(changeAndBuild(SCENE_SELECT));
    const uint64_t before = textures.decodeCount();
    engine::RefPtr<engine::Sprite> again(engine::Sprite::create(late));
    ASSERT_TRUE(again);
    EXPECT_EQ(textures.decodeCount(), before);  // it was decoded ahead, behind the loading view
}

TEST_F(ScenePrefetchTest, AChangeWithoutLoadingLearnsButDecodesNothingAhead) {
    startGame();
    VexoScreenManager* screens = VexoScreenManager::getInstance();
    screens->changeScene(SCENE_HOME, false);
    screens->changeScene(SCENE_SELECT, false);
    EXPECT_FALSE(screens->getScenePictures(SCENE_HOME).empty());
    screens->changeScene(SCENE_HOME, false);
    advance(1);
    textures.waitForPrefetch();
    EXPECT_EQ(textures.prefetchDecodeCount(), 0u);
}

}  // namespace
