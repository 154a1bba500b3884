/*
 * Drives the button bar mainly by taps that go through the touch dispatch at a button's place on
 * the screen, runs the frames by hand, and reads the outcome from node visibility, positions and
 * scales. The fixture starts the game with an audio engine and a host that record their calls,
 * then swaps the screens for plain views while keeping each scene's next rule. Every test starts
 * on the machine screen with the bar folded. Sizes and places are checked against the bar's own
 * step or the small screen scale.
 */
#include "game/frame/VexoButtonLayer.h"

#include <algorithm>

#include "engine/audio/RecordingAudioEngine.h"
#include "game/frame/LoadingView.h"
#include "game/frame/VexoMain.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoSceneTable.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoUiLayer.h"
#include "game/host/VexoSDKManager.h"
#include "game/pack/PrintScreenView.h"
#include "game/view/VexoBaseView.h"
#include "game/view/VexoEffectLayer.h"
#include "game/view/VexoSoundManager.h"
#include "tests/game/GameTest.h"
#include "tests/game/support/GameAssets.h"
#include "tests/game/support/RecordingHost.h"

namespace {

using engine::Vec2;

class VexoButtonLayerTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        useGameAssets();
        // Both recorders are in place before onRun, so calls made during start-up are recorded
        // too; tests that count from zero clear them first.
        engine::AudioEngine::setCurrent(&audio);
        VexoSDKManager::setBackend(&host);
        VexoMain().onRun();
        // Plain stand-ins for the screens, so that the bar is tested on its own; each scene
        // keeps its own rules, and the screen the bar hands to a next rule is noted.
        for (int scene = SCENE_HOME; scene <= SCENE_TROPHY; ++scene) {
            // `entry` is a copy, so the edits below reach the table only through setEntry.
            VexoSceneEntry entry = VexoSceneTable::getEntry(scene);
            entry.build = []() -> engine::Node* { return VexoBaseView::create(); };
            // The old rule is copied into the capture before the assignment replaces it, so the
            // wrapper can still call it. The screen is noted before the rule runs, and also when a
            // scene has no rule.
            entry.next = [this, next = entry.next](engine::Node* screen) {
                told.push_back(screen);
                if (next)
                    next(screen);
            };
            VexoSceneTable::setEntry(scene, entry);
        }
        bar = VexoButtonLayer::getInstance();
        // Comes after the table is rewritten, so that the machine scene is built from the plain
        // view and not from its real screen.
        VexoScreenManager::getInstance()->changeScene(SCENE_MAKE, false);
        advance(1);
    }
    void unfold() {
        tapButton(bar->getSetOnButton());
        advance(1);
    }
    static CURRENTSCENE currentScene() {
        return VexoScreenManager::getInstance()->getCurrentScene();
    }
    // Only direct children of the effect layer are searched, so this tells whether a loading view
    // is there at this moment, not whether one was shown earlier.
    static bool loading() {
        for (const auto& c : VexoEffectLayer::getInstance()->getChildren()) {
            if (dynamic_cast<LoadingView*>(c.get()))
                return true;
        }
        return false;
    }
    // The largest and smallest scale `node` takes over `seconds`, frame by frame.
    std::pair<float, float> scaleRange(engine::Node* node, double seconds) {
        // The range starts from the present scale and is widened after each frame. 3.2 seconds
        // make 192 frames. The node is left where the last frame put it, so a caller can check the
        // resting scale afterwards.
        float low = node->getScaleX(), high = low;
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            frame();
            low = std::min(low, node->getScaleX());
            high = std::max(high, node->getScaleX());
        }
        return {low, high};
    }
    // A position is given in the parent's space, hence the conversion through the parent. Whatever
    // is on top at that point answers the tap, which need not be `button`; calling a handler such
    // as onSetOn directly skips that contest.
    void tapButton(engine::Node* button) {
        const Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
        tap(at.x, at.y);
    }
    int played(const std::string& file) {
        int n = 0;
        for (const auto& c : audio.calls()) {
            // rfind from position 0 is a "starts with" test, and the space after the name keeps a
            // longer file name from matching. The count runs from the last audio.clear().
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
    RecordingHost host;
    std::vector<engine::Node*> told;  // the screens the next button was pressed on
};

TEST_F(VexoButtonLayerTest, StartsFoldedBelowTheNotchWithTheStepOfThePicture) {
    EXPECT_TRUE(bar->isVisible());  // the machine screen shows the bar
    EXPECT_TRUE(bar->getSetOnButton()->isVisible());
    EXPECT_FALSE(bar->getSetOffButton()->isVisible());
    EXPECT_FALSE(bar->getHomeButton()->isVisible());
    const float small = VexoScreenManager::getInstance()->getScreenSmallScale(680, 1024);
    // One step is the gear's width plus a gap of 10 design units, both scaled. The column's places
    // are whole multiples of it.
    EXPECT_FLOAT_EQ(bar->getStep(), (bar->getSetOnButton()->getContentSize().width + 10) * small);
    // Folded, the map button takes the first place under the gear; unfolded, it moves down to the
    // fourth.
    EXPECT_EQ(bar->getMapButton()->getPosition(), Vec2(0, -bar->getStep()));
}

TEST_F(VexoButtonLayerTest, UnfoldingTwiceQuicklyLeavesOneUnfoldedColumn) {
    tapButton(bar->getSetOnButton());
    // The gear takes 0.3 s to turn away, so at 0.1 s the second tap still hits the set-on button
    // and asks for a second unfolding.
    advance(0.1);
    tapButton(bar->getSetOnButton());  // still on screen while it turns away
    advance(1);
    const float step = bar->getStep();
    EXPECT_TRUE(bar->getSetOffButton()->isVisible());
    EXPECT_FALSE(bar->getSetOnButton()->isVisible());
    // Home goes one step to the right, the others go down: music at one step, save at two, common
    // at three, map at four. A second unfolding that added its moves to the first would overshoot
    // these places.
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
    // At 0.03 s the set-on button is still on top, so the bar stays unfolded. At 0.25 s into a
    // fold the set-off button has not yet turned away and the bar ends folded. At 0.32 s the
    // set-on button is back and unfolds the bar again.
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
        // The set-on button's place is tapped whether or not it is the one showing, since both
        // gear buttons are meant to be hit at the same spot.
        tapButton(bar->getSetOnButton());
        advance(3);
        // A home or map button caught by the tap would have changed the scene, so an unchanged
        // scene shows that the gear answered.
        EXPECT_EQ(VexoScreenManager::getInstance()->getCurrentScene(), SCENE_MAKE);
        EXPECT_EQ(bar->getSetOffButton()->isVisible(), c.unfolded);
        // Folds the bar for the next case, as each one begins with a tap that unfolds it.
        bar->onSetOff(nullptr);
        advance(1);
    }
}

TEST_F(VexoButtonLayerTest, AHiddenBarTakesNoTouchEvenWhenItWasLeftUnfolded) {
    int below = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Counts the touches that the bar lets through. Returning false leaves the touch unclaimed, so
    // the listener watches without taking part.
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
    // The count is exactly 1, so the earlier tap on the gear did not get through to the listener
    // either.
    EXPECT_EQ(below, 1) << "the first tap on the next screen reaches it";
    // The bar comes back on this scene still unfolded, because hiding it did not fold it; the same
    // tap is now kept from the listener.
    VexoScreenManager::getInstance()->changeScene(SCENE_DRESSUP, false);
    tap(900, 900);
    EXPECT_EQ(below, 1) << "a shown, unfolded bar still takes a tap beside its buttons";
    // The listener holds a reference to the local `below`, so it must be gone before the test
    // returns.
    director->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(VexoButtonLayerTest, ATouchBesideTheButtonsFoldsTheBarAndIsSwallowed) {
    tapButton(bar->getSetOnButton());
    advance(1);
    // This point lies beside the column, so the fold comes from the touch itself and not from the
    // set-off button.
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
    // Folding and unfolding again checks that the unfolding picks the music button by the sound
    // switch instead of bringing back the "on" button each time.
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
    // Hiding first makes the next call a real change from hidden to shown, which is what earns the
    // one chime and the one burst of particles.
    bar->onNextVisible(false);
    bar->onNextVisible(true);
    // The recording was not cleared, so a count of 1 also means that reaching the machine screen
    // in SetUp made no chime.
    EXPECT_EQ(played("lingling.mp3"), 1);
    EXPECT_EQ(particles(), 1);
    bar->onNextVisible(true);
    EXPECT_EQ(played("lingling.mp3"), 1);
    EXPECT_EQ(particles(), 1);
}

TEST_F(VexoButtonLayerTest, EachSceneShowsItsPartsOfTheBar) {
    // `nextAndMap` is the buttons' own visible flag, which is independent of the bar's: on the
    // logo scene the bar is hidden while both buttons still report visible.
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
        // Without a builder no screen is made that could hide or show the next button itself, so
        // only the entry's flags decide.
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

TEST_F(VexoButtonLayerTest, UnfoldingSpreadsTheColumnThenSwapsTheSettingsButtons) {
    tapButton(bar->getSetOnButton());
    // At 0.25 s the 0.3 s turn is not over; the further 0.1 s brings it to 0.35 s, past the swap.
    advance(0.25);
    EXPECT_TRUE(bar->getSetOnButton()->isVisible()) << "still turning away";
    EXPECT_FALSE(bar->getSetOffButton()->isVisible());
    advance(0.1);
    EXPECT_FALSE(bar->getSetOnButton()->isVisible());
    EXPECT_TRUE(bar->getSetOffButton()->isVisible());
    advance(1);
    // Both music buttons share the first place under the gear, so switching the sound only swaps
    // which one shows.
    const Vec2 music(0, -bar->getStep());
    EXPECT_NEAR(bar->getMusicOnButton()->getPosition().distance(music), 0, 1e-3);
    EXPECT_NEAR(bar->getMusicOffButton()->getPosition().distance(music), 0, 1e-3);
}

TEST_F(VexoButtonLayerTest, FoldingClicksOnlyWhenAButtonAsked) {
    // A null sender stands for a fold that no button asked for, which makes no click. The
    // unfolding tap then gives the first click and the set-off tap the second.
    bar->onSetOff(nullptr);
    EXPECT_EQ(played("click_btn.mp3"), 0);
    unfold();
    EXPECT_EQ(played("click_btn.mp3"), 1);
    tapButton(bar->getSetOffButton());
    EXPECT_EQ(played("click_btn.mp3"), 2);
}

struct LeaveCase {
    const char* name;
    // A pointer to the getter and not to the button, because the test values are made before SetUp
    // has a bar to take buttons from.
    engine::MenuItemImage* (VexoButtonLayer::*button)() const;
    CURRENTSCENE scene;
};

class VexoButtonLayerLeave : public VexoButtonLayerTest,
                             public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(VexoButtonLayerLeave, FoldsTheBarSilentlyAndLeavesBehindTheLoadingView) {
    unfold();
    // Drops the click of the unfolding, so the single click counted below belongs to the button
    // under test.
    audio.clear();
    tapButton((bar->*GetParam().button)());
    // The scene number changes at once, while the loading view is still up.
    EXPECT_EQ(currentScene(), GetParam().scene);
    EXPECT_TRUE(loading());
    EXPECT_EQ(played("click_btn.mp3"), 1) << "the button's click; the fold is silent";
    // Longer than the 0.3 s the gear needs to turn, so the folded state is final here.
    advance(0.45);
    EXPECT_TRUE(bar->getSetOnButton()->isVisible());
    EXPECT_FALSE(bar->getSetOffButton()->isVisible());
    EXPECT_FALSE(bar->getHomeButton()->isVisible());
    EXPECT_FALSE(bar->getSaveButton()->isVisible());
    EXPECT_FALSE(bar->getCommonButton()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, VexoButtonLayerLeave,
    ::testing::Values(LeaveCase{"Home", &VexoButtonLayer::getHomeButton, SCENE_HOME},
                      LeaveCase{"Map", &VexoButtonLayer::getMapButton, SCENE_SELECT}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return info.param.name; });

struct NextCase {
    const char* name;
    CURRENTSCENE on;
    CURRENTSCENE then;  // the scene after the press
    bool loads;         // the next screen comes behind the loading view
    bool hides;         // the next button is hidden
};

// The three cases run the scenes' real next rules through the wrapper from SetUp: one finishes its
// work in place, one moves on, and one changes nothing.
class VexoButtonLayerNext : public VexoButtonLayerTest,
                            public ::testing::WithParamInterface<NextCase> {};

TEST_P(VexoButtonLayerNext, NextDoesWhatTheScreenNeeds) {
    const NextCase& c = GetParam();
    VexoScreenManager::getInstance()->changeScene(c.on, false);
    advance(1);
    // Taken before the tap, because the press may start a change of screen.
    engine::Node* screen = VexoMainLayer::getInstance()->getUINode();
    ASSERT_TRUE(bar->getNextButton()->isVisible());
    audio.clear();
    tapButton(bar->getNextButton());
    EXPECT_EQ(played("click_btn.mp3"), 1);
    // Comparing the whole list also checks that the rule was called once only.
    EXPECT_EQ(told, std::vector<engine::Node*>{screen}) << "the screen on display";
    EXPECT_EQ(currentScene(), c.then);
    EXPECT_EQ(loading(), c.loads);
    EXPECT_EQ(bar->getNextButton()->isVisible(), !c.hides);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, VexoButtonLayerNext,
    ::testing::Values(NextCase{"Machine", SCENE_MAKE, SCENE_MAKE, false, true},
                      NextCase{"Packaging", SCENE_DRESSUP, SCENE_SHOW, true, true},
                      NextCase{"Trophies", SCENE_TROPHY, SCENE_TROPHY, false, false}),
    [](const ::testing::TestParamInfo<NextCase>& info) { return info.param.name; });

struct MoreGamesCase {
    CURRENTSCENE scene;  // the map button is hidden on scene 3 only
    bool unfolded;
    float steps;  // how many steps below the column the more-games button sits
};

TEST_F(VexoButtonLayerTest, TheMoreGamesButtonFollowsTheColumnAndTheMapButton) {
    // Folded, the map button holds the first place and more-games the second. Unfolded, music,
    // save, common and map fill four places, so it takes the fifth. With the map button hidden it
    // moves up by one, giving 1 and 4.
    const MoreGamesCase cases[] = {
        {SCENE_MAKE, false, 2}, {SCENE_MAKE, true, 5}, {SCENE_MAP, false, 1}, {SCENE_MAP, true, 4}};
    engine::Node* moreGames = bar->getMoreGamesView();
    ASSERT_NE(moreGames, nullptr);
    for (const MoreGamesCase& c : cases) {
        VexoScreenManager::getInstance()->changeScene(c.scene, false);
        if (c.unfolded)
            bar->onSetOn(nullptr);
        else
            bar->onSetOff(nullptr);
        advance(1);
        const Vec2 menu = bar->getColumnMenu()->getPosition();
        // The view's position is counted from the column menu's own, in the same space. Beyond the
        // whole steps there is a fixed gap of 20 that is not scaled.
        const Vec2 expected(menu.x, menu.y - (bar->getStep() * c.steps + 20));
        EXPECT_NEAR(moreGames->getPosition().distance(expected), 0, 1e-3)
            << "scene " << c.scene << (c.unfolded ? " unfolded" : " folded");
        // Each case thus starts folded, whatever the one before it did.
        bar->onSetOff(nullptr);
        advance(1);
    }
}

struct EdgeCase {
    float width, height;
    float notch;  // the top inset of the safe area
};

TEST_F(VexoButtonLayerTest, TheNextButtonAndTheColumnKeepToTheirEdgesBelowTheNotch) {
    const EdgeCase cases[] = {{1080, 1920, 90}, {1536, 2048, 0}, {720, 1280, 44.5f}};
    for (const EdgeCase& c : cases) {
        director->setWinSize(engine::Size(c.width, c.height));
        // The safe area starts 20 above the bottom, which must not affect the layout, and ends
        // `notch` below the top: for 1920 high and a notch of 90 its top edge is at 1830.
        director->setSafeAreaRect(engine::Rect(0, 20, c.width, c.height - c.notch - 20));
        // The bar is built anew after the window and safe area are set, so its layout is worked
        // out for this case. `bar` from SetUp is not used from here on.
        VexoButtonLayer::resetInstance();
        VexoButtonLayer* fresh = VexoButtonLayer::getInstance();
        const float small = VexoScreenManager::getInstance()->getScreenSmallScale(680, 1024);
        const float nextWidth = fresh->getNextButton()->getContentSize().width;
        const float setWidth = fresh->getSetOnButton()->getContentSize().width;
        // The button's middle sits half its width plus 10 design units from the right edge. The
        // height scales with the window alone: 180 * 1920 / 1024 = 337.5.
        const Vec2 next(c.width - (nextWidth * 0.5f + 10) * small, 180 * c.height / 1024);
        EXPECT_NEAR(fresh->getNextButton()->getPosition().distance(next), 0, 1e-3) << c.width;
        // A notch of a fraction of a pixel counts whole pixels only.
        const float inset = static_cast<float>(static_cast<int>(c.notch));
        // For the last case 44.5 counts as 44, so the column is at 1280 - 44 - 75 = 1161; the
        // tolerance is tight enough to notice the half pixel.
        const Vec2 column((setWidth * 0.5f + 10) * small, c.height - inset - 60 * c.height / 1024);
        EXPECT_NEAR(fresh->getColumnMenu()->getPosition().distance(column), 0, 1e-3) << c.width;
    }
}

TEST_F(VexoButtonLayerTest, TheNextButtonPulsesBetweenFourAndSixFifthsOfItsSize) {
    const float small = VexoScreenManager::getInstance()->getScreenSmallScale(680, 1024);
    // The extremes may fall between two frames, hence the tolerance of 0.01 on both ends.
    const auto [low, high] = scaleRange(bar->getNextButton(), 3.2);
    EXPECT_NEAR(low, 0.8f * small, 0.01f);
    EXPECT_NEAR(high, 1.2f * small, 0.01f);
}

TEST_F(VexoButtonLayerTest, SaveOpensTheScreenshotPopUpAndBouncesTheButton) {
    unfold();
    audio.clear();
    const float small = VexoScreenManager::getInstance()->getScreenSmallScale(680, 1024);
    tapButton(bar->getSaveButton());
    int popUps = 0;
    for (const auto& child : VexoUiLayer::getInstance()->getChildren())
        popUps += dynamic_cast<PrintScreenView*>(child.get()) ? 1 : 0;
    EXPECT_EQ(popUps, 1);
    EXPECT_EQ(played("click_btn.mp3"), 1);
    // The half second covers the whole bounce, so the last check finds the button back at exactly
    // its normal scale.
    const auto [low, high] = scaleRange(bar->getSaveButton(), 0.5);
    EXPECT_GT(high, 1.2f * small);  // a fifth larger, and a little more as it eases out
    EXPECT_LT(high, 1.25f * small);
    EXPECT_FLOAT_EQ(bar->getSaveButton()->getScaleX(), small);
}

TEST_F(VexoButtonLayerTest, CommonOpensTheHostsPageAndBouncesFromTheButtonsOwnSize) {
    unfold();
    const float small = VexoScreenManager::getInstance()->getScreenSmallScale(680, 1024);
    // A bounce worked out from the current scale would peak near 1.1 * 1.2 = 1.32 times `small`
    // and break the upper limit of 1.25; it would also settle at the wrong size.
    bar->getCommonButton()->setScale(1.1f * small);  // caught in an earlier bounce
    host.calls.clear();
    tapButton(bar->getCommonButton());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"showCommon"}));
    const auto [low, high] = scaleRange(bar->getCommonButton(), 0.5);
    EXPECT_GT(high, 1.2f * small);
    EXPECT_LT(high, 1.25f * small);
    EXPECT_FLOAT_EQ(bar->getCommonButton()->getScaleX(), small);
}

}  // namespace
