// A change of screen behind the loading view lets go of the old screen's pictures and studio
// files, so that nothing piles up from one screen to the next however long the game is played.
#include <gtest/gtest.h>

#include <cstddef>
#include <limits>

#include "engine/studio/StudioLoader.h"
#include "game/frame/VexoScreenManager.h"
#include "tests/game/support/FrontTest.h"

namespace {

class ScenePurgeTest : public FrontTest {
  protected:
    struct Counts {
        size_t studio = std::numeric_limits<size_t>::max();
        size_t textures = std::numeric_limits<size_t>::max();
        bool operator==(const Counts&) const = default;
    };
    Counts now() const { return {engine::StudioLoader::cachedFileCount(), textures.size()}; }
};

TEST_F(ScenePurgeTest, EachChangeDropsTheOldScreensFilesAndNothingPilesUp) {
    startGame();
    VexoScreenManager* screens = VexoScreenManager::getInstance();
    screens->changeScene(SCENE_SELECT, false);
    advance(3);
    const Counts select = now();
    ASSERT_GT(select.studio, 0u);
    // Registered after the caches' own hooks: what they left, right after the purge.
    Counts purged;
    director->addPurgeHook("test.counts", [&] { purged = now(); });

    // The screens differ from one visit to the next (a prompt, a guide), but each purge leaves
    // the same: whatever came before is gone.
    Counts kept;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        for (CURRENTSCENE scene : {SCENE_HOME, SCENE_SELECT}) {
            screens->changeScene(scene, true);
            advance(3);
            // Nothing on stage uses a studio file once built, and of the pictures only those of
            // the layers that stay (the button bar) are left.
            EXPECT_EQ(purged.studio, 0u) << scene;
            EXPECT_LT(purged.textures, select.textures) << scene;
            if (round == 0 && scene == SCENE_HOME)
                kept = purged;
            EXPECT_EQ(purged, kept) << scene;
            // The new screen read its own again.
            EXPECT_GT(now().studio, 0u) << scene;
            EXPECT_GT(now().textures, kept.textures) << scene;
        }
    }
    director->removePurgeHook("test.counts");
}

TEST_F(ScenePurgeTest, AChangeWithoutLoadingKeepsWhatIsCached) {
    startGame();
    VexoScreenManager* screens = VexoScreenManager::getInstance();
    screens->changeScene(SCENE_SELECT, false);
    advance(1);
    const Counts select = now();
    screens->changeScene(SCENE_HOME, false);
    advance(1);
    const Counts both = now();
    EXPECT_GT(both.studio, select.studio);  // the home screen's files joined the selection's
    EXPECT_GT(both.textures, select.textures);
    screens->changeScene(SCENE_SELECT, false);
    advance(1);
    EXPECT_GE(now().studio, both.studio);  // nothing dropped
    EXPECT_GE(now().textures, both.textures);
}

}  // namespace
