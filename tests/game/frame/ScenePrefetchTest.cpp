// Behind the loading view, the pictures a screen asked for the last time it was built are read
// and decoded off the frame loop while the view waits, so that the build only makes textures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "engine/studio/StudioLoader.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoSceneTable.h"
#include "game/frame/VexoScreenManager.h"
#include "game/state/VexoData.h"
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
            engine::StudioLoader::waitAheadIdle();
            removed = removed || main->getUINode() == nullptr;
            if (removed && main->getUINode())
                return true;
        }
        return false;
    }
    // Wraps the build of `scene` to count the pictures decoded on the frame loop while it runs
    // (the button bar, which stays, loads pictures of its own outside it).
    void countBuildDecodes(CURRENTSCENE scene, uint64_t* decodes) {
        VexoSceneEntry entry = VexoSceneTable::getEntry(scene);
        entry.build = [this, decodes, build = entry.build] {
            const uint64_t before = textures.decodeCount();
            engine::Node* screen = build();
            *decodes = textures.decodeCount() - before;
            return screen;
        };
        VexoSceneTable::setEntry(scene, entry);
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

    uint64_t here = 0, ahead = 0;
    countBuildDecodes(SCENE_SELECT, &here);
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

TEST_F(ScenePrefetchTest, AScreenBuiltBeforeFindsItsStudioFilesParsedAheadBehindTheLoadingView) {
    startGame();
    ASSERT_TRUE(changeAndBuild(SCENE_SELECT));
    ASSERT_TRUE(changeAndBuild(SCENE_HOME));
    ASSERT_FALSE(VexoScreenManager::getInstance()->getScenePictures(SCENE_SELECT).empty());
    VexoSceneEntry entry = VexoSceneTable::getEntry(SCENE_SELECT);
    const std::vector<std::string> files = entry.studioFiles;
    ASSERT_FALSE(files.empty());
    std::vector<std::string> dropped, notKept;
    // The purge of the change lets them go; the build finds them kept again.
    director->addPurgeHook("test.studio", [&] {
        for (const std::string& file : files) {
            if (!engine::StudioLoader::isCached(file))
                dropped.push_back(file);
        }
    });
    entry.build = [&, build = entry.build] {
        for (const std::string& file : files) {
            if (!engine::StudioLoader::isCached(file))
                notKept.push_back(file);
        }
        return build();
    };
    VexoSceneTable::setEntry(SCENE_SELECT, entry);
    ASSERT_TRUE(changeAndBuild(SCENE_SELECT));
    director->removePurgeHook("test.studio");
    EXPECT_EQ(dropped, files);
    EXPECT_TRUE(notKept.empty()) << notKept.front();
    EXPECT_EQ(engine::StudioLoader::aheadCount(), 0u);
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
    // The more-games button decodes its next picture ahead wherever it is: all are made here
    // first, so that only a decode-ahead of the screens would count.
    for (int n = 1; n <= 7; ++n)
        ASSERT_NE(textures.getTexture("moregames/" + std::to_string(n) + ".png"), nullptr);
    textures.waitForPrefetch();
    const uint64_t before = textures.prefetchDecodeCount();
    VexoScreenManager* screens = VexoScreenManager::getInstance();
    screens->changeScene(SCENE_HOME, false);
    screens->changeScene(SCENE_SELECT, false);
    EXPECT_FALSE(screens->getScenePictures(SCENE_HOME).empty());
    screens->changeScene(SCENE_HOME, false);
    advance(1);
    textures.waitForPrefetch();
    EXPECT_EQ(textures.prefetchDecodeCount(), before);
}

class FirstVisitTest : public ScenePrefetchTest,
                       public ::testing::WithParamInterface<CURRENTSCENE> {};

TEST_P(FirstVisitTest, DecodesAheadWhatTheScreensStudioFilesDraw) {
    const CURRENTSCENE scene = GetParam();
    startGame();
    VexoScreenManager* screens = VexoScreenManager::getInstance();
    const std::vector<std::string> listed = screens->getPicturesAhead(scene);
    ASSERT_FALSE(listed.empty());
    uint64_t here = 0;
    countBuildDecodes(scene, &here);
    ASSERT_TRUE(changeAndBuild(scene));
    screens->changeScene(SCENE_NONE, false);
    // The build decoded itself only what it asked for and no file listed, and that is little.
    const std::vector<std::string>& asked = screens->getScenePictures(scene);
    const auto unlisted = std::count_if(asked.begin(), asked.end(), [&](const std::string& n) {
        return std::find(listed.begin(), listed.end(), n) == listed.end();
    });
    EXPECT_LE(here, uint64_t(unlisted));
    EXPECT_LT(uint64_t(unlisted), asked.size() / 4);
}

INSTANTIATE_TEST_SUITE_P(Screens, FirstVisitTest,
                         ::testing::Values(SCENE_HOME, SCENE_SELECT, SCENE_MAKE, SCENE_DRESSUP,
                                           SCENE_SHOW));

TEST_F(ScenePrefetchTest, EveryStudioFileOfTheTableDrawsPictures) {
    startGame();
    for (int scene = SCENE_NONE; scene <= SCENE_TROPHY; ++scene) {
        for (const std::string& file : VexoSceneTable::getEntry(scene).studioFiles) {
            SCOPED_TRACE(file);
            EXPECT_FALSE(engine::StudioLoader::listPictures({file}).empty());
        }
    }
}

TEST_F(ScenePrefetchTest, BeforeAStayTheTableSaysWhatToDecodeAheadAfterOneTheStayDoes) {
    startGame();
    VexoScreenManager* screens = VexoScreenManager::getInstance();
    VexoSceneEntry entry = VexoSceneTable::getEntry(SCENE_SELECT);
    entry.pictures = {"dount/BZ/hezi/hezi_1.png"};
    // What the player chose comes last, asked at every change.
    std::string chosen = "dount/BZ/hezi/hezi_7.png";
    entry.chosenPictures = [&chosen] { return std::vector<std::string>{chosen}; };
    VexoSceneTable::setEntry(SCENE_SELECT, entry);
    std::vector<std::string> expected = engine::StudioLoader::listPictures(entry.studioFiles);
    expected.push_back(entry.pictures.front());
    expected.push_back(chosen);
    EXPECT_EQ(screens->getPicturesAhead(SCENE_SELECT), expected);

    ASSERT_TRUE(changeAndBuild(SCENE_SELECT));
    // Asked for during the stay, named by no file of the table.
    const std::string late = "dount/BZ/caidaixuanze/caidai_1.png";
    engine::RefPtr<engine::Sprite> sprite(engine::Sprite::create(late));
    ASSERT_TRUE(sprite);
    sprite.reset();
    ASSERT_TRUE(changeAndBuild(SCENE_HOME));
    const std::vector<std::string> learned = screens->getScenePictures(SCENE_SELECT);
    EXPECT_NE(std::find(learned.begin(), learned.end(), late), learned.end());
    entry.studioFiles = {"nowhere.csb"};  // not read again: the stay has said it all
    VexoSceneTable::setEntry(SCENE_SELECT, entry);
    chosen = "dount/BZ/hezi/hezi_8.png";
    std::vector<std::string> afterStay = learned;
    afterStay.push_back(chosen);
    EXPECT_EQ(screens->getPicturesAhead(SCENE_SELECT), afterStay);
}

// The show builds the packed box again from the box and ribbon chosen, whose pictures went with
// the packaging screen: they are decoded ahead behind its loading view.
TEST_F(ScenePrefetchTest, TheShowDecodesTheChosenBoxAndRibbonAhead) {
    startGame();
    VexoScreenManager* screens = VexoScreenManager::getInstance();
    VexoData* data = VexoData::getInstance();
    const auto has = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    data->setDressHeZi(5);
    data->setDressCaiDai(3);
    std::vector<std::string> ahead = screens->getPicturesAhead(SCENE_SHOW);
    for (const char* name :
         {"dount/BZ/hezi/hezi_5.png", "dount/BZ/hezi/gaizi_05.png",
          "dount/BZ/hezi2caidai/he2caidai_3.png", "dount/BZ/hudiejie/hudiejie_3.png"})
        EXPECT_TRUE(has(ahead, name)) << name;
    data->setDressHeZi(0);
    data->setDressCaiDai(0);
    ahead = screens->getPicturesAhead(SCENE_SHOW);
    EXPECT_FALSE(has(ahead, "dount/BZ/hezi/hezi_5.png")) << "nothing chosen, nothing of it";
    EXPECT_FALSE(has(ahead, "dount/BZ/hudiejie/hudiejie_3.png"));
}

}  // namespace
