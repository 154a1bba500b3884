// The home screen: the start button, its 1.5 s hold and its once-only start.
#include "game/screens/HomeView.h"

#include <algorithm>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/scene/Sprite.h"
#include "engine/settings/SettingsStore.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoSceneTable.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoUiLayer.h"
#include "game/privacy/YinSiZhengCeKuangView.h"
#include "game/privacy/YinSiZhengCeShuPingView.h"
#include "game/promo/MoreGamesView.h"
#include "game/screens/KeFuBtnView.h"
#include "game/screens/KeFuView.h"
#include "game/screens/RateUsView.h"
#include "game/screens/SeleteView.h"
#include "tests/game/support/FrontTest.h"
#include "tests/game/support/PlayedEffects.h"

namespace {

// Exercises the home screen by sending touches to its buttons and reading the effects: the current
// scene, the pop-ups, the recorded host calls and the recorded sounds. SetUp starts the game,
// builds the screen through the screen manager and hooks the model selection's scene entry so that
// each build of it is counted. Tests find their targets by type, in the home view, in the UI layer
// or in the running scene. Most wait 3 s first, because the buttons do not answer during the first
// second and a half.
class HomeViewTest : public FrontTest {
  protected:
    void SetUp() override {
        FrontTest::SetUp();
        // Installed before the game starts, so that sounds go to the recorder from the beginning.
        // The engine is given a pointer to this fixture's member.
        engine::AudioEngine::setCurrent(&audio);
        startGame();
        buildHome();
        // Count the model selections built (the rating prompt's turn comes before each).
        VexoSceneEntry select = VexoSceneTable::getEntry(SCENE_SELECT);
        // This edits a copy of the entry, so it takes effect when setEntry() stores it. The
        // assignment replaces whatever `before` held, which means that entering the model
        // selection in these tests runs the counter in its place.
        select.before = [this] { ++selections; };
        VexoSceneTable::setEntry(SCENE_SELECT, select);
    }
    // Can be called again to get a screen laid out for changed conditions. It refreshes `home`,
    // and node pointers taken from the earlier screen must not be used afterwards.
    void buildHome() {
        VexoScreenManager::getInstance()->changeScene(SCENE_HOME, false);
        home = dynamic_cast<HomeView*>(VexoMainLayer::getInstance()->getUINode());
        ASSERT_NE(home, nullptr);
    }
    // The home screen's own view of class T.
    template <typename T>
    T* part() const {
        // Looks at direct children and returns the first match, so it fits views that occur once.
        for (const auto& child : home->getChildren()) {
            if (auto* view = dynamic_cast<T*>(child.get()))
                return view;
        }
        return nullptr;
    }
    // The same search in the UI layer, where pop-ups live apart from the home view. Null serves
    // the tests as "not open".
    template <typename T>
    static T* popUp() {
        for (const auto& child : VexoUiLayer::getInstance()->getChildren()) {
            if (auto* view = dynamic_cast<T*>(child.get()))
                return view;
        }
        return nullptr;
    }
    // The policy viewer is added to the running scene itself, so neither part() nor popUp() would
    // find it.
    YinSiZhengCeKuangView* viewer() const {
        for (const auto& child : director->getRunningScene()->getChildren()) {
            if (auto* view = dynamic_cast<YinSiZhengCeKuangView*>(child.get()))
                return view;
        }
        return nullptr;
    }
    int played(const std::string& file) const { return playedEffects(audio, file); }
    engine::Node* start() const { return home->getUINode()->getChildByName("start"); }
    engine::Node* rate() const { return home->getUINode()->getChildByName("common"); }
    CURRENTSCENE scene() const { return VexoScreenManager::getInstance()->getCurrentScene(); }

    HomeView* home = nullptr;
    int selections = 0;
    engine::RecordingAudioEngine audio;
};

TEST_F(HomeViewTest, StartTappedTwiceChangesTheSceneOnce) {
    advance(3);
    tapNode(start());
    // The second tap comes 0.1 s after the first, while the scene change is still under way. The
    // count of builds shows a double start that the final scene alone would hide.
    advance(0.1);
    tapNode(start());
    advance(3);
    EXPECT_EQ(scene(), SCENE_SELECT);
    EXPECT_EQ(selections, 1);
    EXPECT_NE(dynamic_cast<SeleteView*>(VexoMainLayer::getInstance()->getUINode()), nullptr);
}

TEST_F(HomeViewTest, ATapInTheFirstSecondAndAHalfNeitherStartsNorRates) {
    // At 1.2 s the hold of 1.5 s is still on. The test then waits until 4.2 s, long enough for a
    // tap that was merely queued to show its effect.
    advance(1.2);
    tapNode(start());
    tapNode(rate());
    advance(3);
    EXPECT_EQ(scene(), SCENE_HOME);
    EXPECT_EQ(selections, 0);
    EXPECT_FALSE(home->getStarted());
    // Other host calls are allowed here, so the list is searched for the one unwanted name instead
    // of being compared as a whole.
    for (const std::string& call : host.calls)
        EXPECT_NE(call, "onCommon");
    // Once the foreground is shown the same tap on the rate button reaches the host.
    tapNode(rate());
    EXPECT_EQ(host.calls.back(), "onCommon");
}

TEST_F(HomeViewTest, ATouchThatBeginsOnStartAndEndsElsewhereStillStarts) {
    advance(3);
    // The position is taken once, before the finger moves away to (20, 20). Start counts the touch
    // although its release is elsewhere, unlike the policy button, which needs the release over
    // it.
    const engine::Vec2 at = centreOf(start());
    touch(engine::InputEvent::Type::TouchDown, at.x, at.y);
    touch(engine::InputEvent::Type::TouchMove, 20, 20);
    touch(engine::InputEvent::Type::TouchUp, 20, 20);
    EXPECT_TRUE(home->getStarted());
    advance(0.25);
    EXPECT_EQ(scene(), SCENE_SELECT);
}

TEST_F(HomeViewTest, TheSmallButtonsKeepToTheBottomAndTheServiceButtonBelowTheNotch) {
    // Of the 1920 pixels of height 1830 are usable, which leaves a notch of 1920 - 1830 = 90 at
    // the top. The screen has to be built again, since the one from SetUp was laid out for the
    // former area.
    director->setSafeAreaRect(engine::Rect(0, 0, 1080, 1830));
    buildHome();
    ASSERT_NE(part<KeFuBtnView>(), nullptr);
    EXPECT_FLOAT_EQ(part<KeFuBtnView>()->getPositionY(), -90);
    // Its file hangs from the top-left corner: 1920 - 1024 x 1080 / 680.
    EXPECT_NEAR(part<KeFuBtnView>()->getUINode()->getPositionY(), 293.647f, 1e-3);
    EXPECT_FLOAT_EQ(part<KeFuBtnView>()->getUINode()->getChildByName("kefu")->getScale(), 0.7f);
    // These sit at the bottom, where the notch does not reach, so their offset is 25 and not 25 -
    // 90.
    for (engine::Node* view : std::initializer_list<engine::Node*>{
             part<RateUsView>(), part<MoreGamesView>(), part<YinSiZhengCeShuPingView>()}) {
        ASSERT_NE(view, nullptr);
        EXPECT_FLOAT_EQ(view->getPositionY(), 25) << view->getClassName();
    }
    // The notice is a plain sprite among the home view's children, so it is recognised by its
    // texture.
    engine::Sprite* notice = nullptr;
    for (const auto& child : home->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        if (sprite && sprite->getTextureName() == "zhuyi.png")
            notice = sprite;
    }
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getAnchorPoint(), engine::Vec2(0.5f, 0));
    EXPECT_EQ(notice->getPosition(), engine::Vec2(540, 5));
    // About 0.476: the factor 0.3 times the ratio of the 1080 window to the 680 design width. Its
    // x of 540 is half the window, which centres it because the anchor is in the middle of its
    // bottom edge.
    EXPECT_FLOAT_EQ(notice->getScale(), 0.3f * 1080 / 680);
}

TEST_F(HomeViewTest, TheRateButtonOpensTheRatingPageAndStoresNothing) {
    advance(3);
    auto* button =
        dynamic_cast<engine::Sprite*>(part<RateUsView>()->getUINode()->getChildByName("common"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTextureName(), "rateus/pingjia_zhongwen.png");
    host.calls.clear();
    tapNode(button);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"onCommon"}));
    // The rating prompt stores this key when it is accepted. The plain button must not, or using
    // it would end the prompts as well.
    EXPECT_FALSE(engine::SettingsStore::getInstance()->hasKey("has_pingfen"));
}

TEST_F(HomeViewTest, TheServicePanelHoldsEveryTouchUntilItIsClosed) {
    advance(3);
    tapNode(part<KeFuBtnView>()->getUINode()->getChildByName("kefu"));
    KeFuView* panel = popUp<KeFuView>();
    ASSERT_NE(panel, nullptr);
    // The first child is the lowest one drawn, so the grey sheet lies behind the panel's content.
    auto* grey = dynamic_cast<engine::Sprite*>(panel->getChildren().front().get());
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->getTextureName(), "common/hui.png");
    tapNode(start());
    EXPECT_FALSE(home->getStarted()) << "the start button lies under the panel";
    EXPECT_EQ(popUp<KeFuView>(), panel);
    tapNode(panel->getUINode()->getChildByName("close"));
    EXPECT_EQ(popUp<KeFuView>(), nullptr);
    // The same tap that was swallowed before now starts the game, which shows that closing the
    // panel really gave the touches back. `panel` is not used again once it is closed.
    tapNode(start());
    EXPECT_TRUE(home->getStarted());
}

TEST_F(HomeViewTest, ThePolicyButtonOfTheLanguageOpensTheViewerOnlyOnAReleaseOverIt) {
    advance(3);
    engine::Node* buttons =
        part<YinSiZhengCeShuPingView>()->getUINode()->getChildByName("yinsizhengce");
    ASSERT_NE(buttons, nullptr);
    engine::Node* shown = nullptr;
    // One button exists per tag and the one with tag 2 is shown. The loop checks the hidden ones
    // too, so two visible buttons would fail.
    for (const auto& button : buttons->getChildren()) {
        EXPECT_EQ(button->isVisible(), button->getTag() == 2) << "tag " << button->getTag();
        if (button->isVisible())
            shown = button.get();
    }
    ASSERT_NE(shown, nullptr);
    // It pulses a tenth larger (and a little more as it eases out).
    float largest = 0;
    const float base = shown->getScaleX();
    // Samples frame by frame because the peak is brief. With a base scale of 1 the largest value
    // must lie between 1.1 and 1.15.
    for (int f = 0; f < 40; ++f) {
        frame();
        largest = std::max(largest, shown->getScaleX());
    }
    EXPECT_GT(largest, 1.1f * base);
    EXPECT_LT(largest, 1.15f * base);

    // Clears earlier sounds so the counts below belong to these two touches: none for the release
    // at (5, 5), one for the full tap.
    audio.clear();
    const engine::Vec2 at = centreOf(shown);
    touch(engine::InputEvent::Type::TouchDown, at.x, at.y);
    touch(engine::InputEvent::Type::TouchUp, 5, 5);
    EXPECT_EQ(viewer(), nullptr);
    EXPECT_EQ(played("doudou.mp3"), 0);
    tapNode(shown);
    EXPECT_NE(viewer(), nullptr);
    EXPECT_EQ(played("doudou.mp3"), 1);
}

}  // namespace
