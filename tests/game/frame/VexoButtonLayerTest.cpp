#include "game/frame/VexoButtonLayer.h"

#include "engine/audio/RecordingAudioEngine.h"
#include "game/frame/VexoMain.h"
#include "game/frame/VexoSceneTable.h"
#include "game/frame/VexoScreenManager.h"
#include "game/view/VexoEffectLayer.h"
#include "game/view/VexoSoundManager.h"
#include "tests/game/GameTest.h"
#include "tests/game/support/GameAssets.h"

namespace {

using engine::Vec2;

class VexoButtonLayerTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        useGameAssets();
        engine::AudioEngine::setCurrent(&audio);
        VexoMain().onRun();
        bar = VexoButtonLayer::getInstance();
        VexoScreenManager::getInstance()->changeScene(SCENE_MAKE, false);
        advance(1);
    }
    void tapButton(engine::Node* button) {
        const Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
        tap(at.x, at.y);
    }
    int played(const std::string& file) {
        int n = 0;
        for (const auto& c : audio.calls()) {
            if (c.rfind("playEffect " + file + " ", 0) == 0)
                ++n;
        }
        return n;
    }
    int particles() {
        int n = 0;
        for (const auto& c : VexoEffectLayer::getInstance()->getChildren()) {
            if (std::string(c->getClassName()) == "ParticleSystem")
                ++n;
        }
        return n;
    }
    VexoButtonLayer* bar = nullptr;
    engine::RecordingAudioEngine audio;
};

TEST_F(VexoButtonLayerTest, StartsFoldedBelowTheNotchWithTheStepOfThePicture) {
    EXPECT_TRUE(bar->isVisible());  // the machine screen shows the bar
    EXPECT_TRUE(bar->getSetOnButton()->isVisible());
    EXPECT_FALSE(bar->getSetOffButton()->isVisible());
    EXPECT_FALSE(bar->getHomeButton()->isVisible());
    const float small = VexoScreenManager::getInstance()->getScreenSmallScale(680, 1024);
    EXPECT_FLOAT_EQ(bar->getStep(), (bar->getSetOnButton()->getContentSize().width + 10) * small);
    EXPECT_EQ(bar->getMapButton()->getPosition(), Vec2(0, -bar->getStep()));
}

TEST_F(VexoButtonLayerTest, UnfoldingTwiceQuicklyLeavesOneUnfoldedColumn) {
    tapButton(bar->getSetOnButton());
    advance(0.1);
    tapButton(bar->getSetOnButton());  // still on screen while it turns away
    advance(1);
    const float step = bar->getStep();
    EXPECT_TRUE(bar->getSetOffButton()->isVisible());
    EXPECT_FALSE(bar->getSetOnButton()->isVisible());
    EXPECT_NEAR(bar->getHomeButton()->getPositionX(), step, 1e-3);
    EXPECT_NEAR(bar->getSaveButton()->getPositionY(), -2 * step, 1e-3);
    EXPECT_NEAR(bar->getCommonButton()->getPositionY(), -3 * step, 1e-3);
    EXPECT_NEAR(bar->getMapButton()->getPositionY(), -4 * step, 1e-3);
    EXPECT_EQ(bar->getHomeButton()->getRotation(), 0);
}

TEST_F(VexoButtonLayerTest, AQuickSecondTapOnTheGearNeverPressesAButtonSlidingBeneathIt) {
    // While the column slides out of or back into the gear, its buttons are still under the
    // finger; the gear is drawn over them and must answer.
    // (The set-off button shows 0.3 s after an unfolding and turns away for 0.3 s when folding;
    // whichever gear button is on top answers.)
    struct Case {
        const char* what;
        bool foldFirst;
        double wait;
        bool unfolded;
    };
    const Case cases[] = {{"a double tap", false, 0.03, true},
                          {"folding and tapping again at once", true, 0.25, false},
                          {"folding and reopening a little later", true, 0.32, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tapButton(bar->getSetOnButton());
        if (c.foldFirst) {
            advance(1);
            tapButton(bar->getSetOffButton());
        }
        advance(c.wait);
        tapButton(bar->getSetOnButton());
        advance(3);
        EXPECT_EQ(VexoScreenManager::getInstance()->getCurrentScene(), SCENE_MAKE);
        EXPECT_EQ(bar->getSetOffButton()->isVisible(), c.unfolded);
        bar->onSetOff(nullptr);
        advance(1);
    }
}

TEST_F(VexoButtonLayerTest, AHiddenBarTakesNoTouchEvenWhenItWasLeftUnfolded) {
    int below = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&below](engine::Touch*, engine::Event*) {
        ++below;
        return false;
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    tapButton(bar->getSetOnButton());
    advance(1);
    VexoScreenManager::getInstance()->changeScene(SCENE_SHOW, false);  // hides the bar
    ASSERT_FALSE(bar->isVisible());
    tap(900, 900);
    EXPECT_EQ(below, 1) << "the first tap on the next screen reaches it";
    VexoScreenManager::getInstance()->changeScene(SCENE_DRESSUP, false);
    tap(900, 900);
    EXPECT_EQ(below, 1) << "a shown, unfolded bar still takes a tap beside its buttons";
    director->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(VexoButtonLayerTest, ATouchBesideTheButtonsFoldsTheBarAndIsSwallowed) {
    tapButton(bar->getSetOnButton());
    advance(1);
    tap(900, 900);
    advance(1);
    EXPECT_TRUE(bar->getSetOnButton()->isVisible());
    EXPECT_FALSE(bar->getHomeButton()->isVisible());
    EXPECT_FALSE(bar->getSaveButton()->isVisible());
}

TEST_F(VexoButtonLayerTest, TheMusicButtonFollowsTheSoundSwitch) {
    tapButton(bar->getSetOnButton());
    advance(1);
    tapButton(bar->getMusicOnButton());
    EXPECT_FALSE(VexoSoundManager::getInstance()->getIsSound());
    EXPECT_TRUE(bar->getMusicOffButton()->isVisible());
    EXPECT_FALSE(bar->getMusicOnButton()->isVisible());
    bar->onSetOff(nullptr);
    advance(1);
    bar->onSetOn(nullptr);
    advance(1);
    EXPECT_TRUE(bar->getMusicOffButton()->isVisible());
    EXPECT_FALSE(bar->getMusicOnButton()->isVisible());
    tapButton(bar->getMusicOffButton());
    EXPECT_TRUE(bar->getMusicOnButton()->isVisible());
}

TEST_F(VexoButtonLayerTest, ShowingAVisibleNextButtonAgainNeitherSparklesNorChimes) {
    bar->onNextVisible(false);
    bar->onNextVisible(true);
    EXPECT_EQ(played("lingling.mp3"), 1);
    EXPECT_EQ(particles(), 1);
    bar->onNextVisible(true);
    EXPECT_EQ(played("lingling.mp3"), 1);
    EXPECT_EQ(particles(), 1);
}

TEST_F(VexoButtonLayerTest, EachSceneShowsItsPartsOfTheBar) {
    struct Case {
        CURRENTSCENE scene;
        bool layer, nextAndMap;
    };
    const Case cases[] = {{SCENE_LOGO, false, true}, {SCENE_HOME, false, true},
                          {SCENE_MAP, true, false},  {SCENE_SELECT, false, true},
                          {SCENE_MAKE, true, true},  {SCENE_DRESSUP, true, true},
                          {SCENE_SHOW, false, true}, {SCENE_TROPHY, true, true}};
    // The bar's own rule, without the screens (the machine and packaging screens hide next
    // until their work is done).
    for (const Case& c : cases) {
        VexoSceneEntry entry = VexoSceneTable::getEntry(c.scene);
        entry.build = nullptr;
        VexoSceneTable::setEntry(c.scene, entry);
    }
    for (const Case& c : cases) {
        VexoScreenManager::getInstance()->changeScene(c.scene, false);
        EXPECT_EQ(bar->isVisible(), c.layer) << c.scene;
        EXPECT_EQ(bar->getMapButton()->isVisible(), c.nextAndMap) << c.scene;
        EXPECT_EQ(bar->getNextButton()->isVisible(), c.nextAndMap) << c.scene;
    }
}

}  // namespace
