// The machine screen: station taps, steps, the conveyor, the markers, the level of two donuts
// and the send-off to the packaging screen.
#include "game/make/MakeView.h"

#include <set>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/achievement/AchievementManager.h"
#include "game/achievement/AchievementTitleView.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/make/MakeRouMianView.h"
#include "game/make/MakeTitleView.h"
#include "game/make/MakeYouZhaView.h"
#include "tests/game/make/MakeFixture.h"

namespace {

using engine::Node;

// Drives the whole machine screen through changeStep() and touches, then reads the result from the
// node tree, the recorded audio and the shared game data. Most tests enter with no order, so the
// machine stands at the dough station at once and steps can be set without waiting. Nodes are
// found by name, and step changes replace some of them, so pointers are looked up again after a
// change unless the test is about the same node staying. A second fixture below starts from a
// finished level.
class MakeViewTest : public MakeTest {
  protected:
    Node* ui() const { return machine->getUINode(); }
    Node* station(int n) const { return child(ui(), "jiqi" + std::to_string(n)); }
    // Null when no station is active, as in the order step and after the last donut.
    Node* sparkle() const { return child(ui(), "select_map"); }
    MakeRouMianView* doughView() const {
        for (const auto& c : machine->getChildren()) {
            if (auto* v = dynamic_cast<MakeRouMianView*>(c.get()))
                return v;
        }
        return nullptr;
    }

    // Every helper above reads the tree through this pointer, so a test must enter the machine
    // before using them. Entering again replaces it, and nodes taken from the former machine must
    // not be used afterwards.
    MakeView* machine = nullptr;
};

TEST_F(MakeViewTest, OnlyTheActiveStationClaimsATouch) {
    machine = enterMachine(1);
    ASSERT_NE(machine, nullptr);
    ASSERT_EQ(machine->getStep(), MAKE_STEP_DOUGH);  // no order: the dough station at once
    ASSERT_NE(effect("click_head"), nullptr);
    for (int n : {2, 3, 4})
        EXPECT_FALSE(claims(machine, station(n))) << n;
    EXPECT_NE(effect("click_head"), nullptr);  // a wrong tap leaves the hand

    EXPECT_TRUE(claims(machine, station(1)));
    EXPECT_EQ(machine->getClickNode(), station(1));
    EXPECT_EQ(effect("click_head"), nullptr);
    // Its pop-up opens when the finger is lifted, in its starting state.
    EXPECT_EQ(doughView(), nullptr);
    // This release is sent again for the fryer further down, although it lies on jiqi1. The pop-up
    // that opens depends on the station claimed by the press, not on where the finger is lifted.
    engine::Touch lift(0, centreOf(station(1)));
    machine->onTouchEnded(&lift, nullptr);
    ASSERT_NE(doughView(), nullptr);
    EXPECT_EQ(doughView()->getStep(), ROUMIAN_STEP_START);
    EXPECT_EQ(doughView()->getLocalZOrder(), 0);

    // Steps may be set out of order: this jumps from dough to frying without passing the mould.
    machine->changeStep(MAKE_STEP_FRY);
    for (int n : {1, 2, 4})
        EXPECT_FALSE(claims(machine, station(n))) << n;
    EXPECT_TRUE(claims(machine, station(3)));
    // The fryer's tap opens the fryer, in its starting state.
    machine->onTouchEnded(&lift, nullptr);
    MakeYouZhaView* fryer = nullptr;
    for (const auto& c : machine->getChildren())
        fryer = fryer ? fryer : dynamic_cast<MakeYouZhaView*>(c.get());
    ASSERT_NE(fryer, nullptr);
    EXPECT_EQ(fryer->getStep(), YOUZHA_STEP_IDLE);
    EXPECT_EQ(fryer->getLook(), YOUZHA_TYPE_RAW);
    EXPECT_FALSE(fryer->getTurnedOver());
    EXPECT_FALSE(fryer->getPaused());
    // Touches elsewhere on the machine are not claimed either.
    engine::Touch nowhere(0, engine::Vec2(5, 5));
    EXPECT_FALSE(machine->onTouchBegan(&nowhere, nullptr));
}

TEST_F(MakeViewTest, AskingForTheCurrentStepChangesNothing) {
    machine = enterMachine(1);
    Node* spark = sparkle();
    Node* hand = effect("click_head");
    ASSERT_NE(spark, nullptr);
    ASSERT_NE(hand, nullptr);
    // A real change comes first, so that a transition node exists and can be compared as well.
    machine->changeStep(MAKE_STEP_MOLD);
    Node* transition = child(ui(), "jiqi_animte");
    ASSERT_NE(transition, nullptr);
    // Fetched again because the change to the mould moved the sparkle and the hand; the pointers
    // from the dough station no longer serve for comparison.
    spark = sparkle();
    hand = effect("click_head");
    // Drops the sounds of the first change, so that the empty log below speaks for the repeated
    // request alone.
    audio.clear();

    machine->changeStep(MAKE_STEP_MOLD);
    // Comparing pointers, not just presence, also catches nodes that were removed and rebuilt to
    // look the same.
    EXPECT_EQ(sparkle(), spark);
    EXPECT_EQ(effect("click_head"), hand);
    EXPECT_EQ(child(ui(), "jiqi_animte"), transition);
    EXPECT_TRUE(audio.calls().empty());
}

TEST_F(MakeViewTest, TheSparkleSitsOnTheActiveStationFromOneOfFourFiles) {
    machine = enterMachine(1);
    std::set<std::string> files;
    // The dough step comes last because the machine already stands there on entry, and asking for
    // the current step changes nothing. In this order every request is a real change, also from
    // one round to the next.
    const MAKE_STEP steps[] = {MAKE_STEP_MOLD, MAKE_STEP_FRY, MAKE_STEP_DECORATE, MAKE_STEP_DOUGH};
    // Twelve rounds of four steps give 48 picks. If the picks are even and independent, a given
    // file is missed with a chance of 0.75 to the power 48, about one in a million.
    for (int round = 0; round < 12; ++round) {
        for (MAKE_STEP step : steps) {
            machine->changeStep(step);
            auto* particle = dynamic_cast<engine::ParticleSystem*>(sparkle());
            ASSERT_NE(particle, nullptr);
            // Steps run one ahead of the station numbers because the order step comes first: the
            // mould step is 3 and its station is jiqi2.
            EXPECT_EQ(particle->getPosition(), station(step - 1)->getPosition());
            files.insert(particle->getFile());
        }
    }
    EXPECT_EQ(files, (std::set<std::string>{"xuanguan1.plist", "xuanguan2.plist", "xuanguan3.plist",
                                            "xuanguan4.plist"}));
    machine->changeStep(MAKE_STEP_ORDER);
    EXPECT_EQ(sparkle(), nullptr);
}

TEST_F(MakeViewTest, TheConveyorSoundsForOneSecondButNotForTheFinishedDonut) {
    const struct {
        MAKE_STEP step;
        // In the last row the machine is already at the dough station, since finishing the first
        // donut without an order starts the next one at once. That request is therefore a repeat,
        // and must stay silent too.
        bool sound;
    } cases[] = {{MAKE_STEP_MOLD, true},
                 {MAKE_STEP_FRY, true},
                 {MAKE_STEP_DECORATE, true},
                 {MAKE_STEP_DONE, false},
                 {MAKE_STEP_DOUGH, false}};
    machine = enterMachine(1);
    advance(1.5);
    for (const auto& c : cases) {
        machine->changeStep(c.step);
        EXPECT_EQ(looping("chuansong.mp3"), c.sound) << c.step;
        // Looks at 0.95 s and then at 1.05 s, on either side of the one-second limit, which leaves
        // 0.05 s of tolerance for the size of the frames.
        advance(0.95);
        EXPECT_EQ(looping("chuansong.mp3"), c.sound) << c.step;
        advance(0.1);
        EXPECT_FALSE(looping("chuansong.mp3")) << c.step;
        advance(1);
    }
}

TEST_F(MakeViewTest, TheTransitionSpriteShowsThePieceThatArrives) {
    VexoData* data = VexoData::getInstance();
    machine = enterMachine(1);
    // Set after entering, because entering puts the flavour back to 1, and before the step change,
    // because the transition is painted from these values. Shape 3 in flavour 1 gives (3 - 1) * 2
    // + 1, hence chengxing_5.
    data->setTianQuanYangShi(3);
    data->setTianQuanYanSe(1);
    machine->changeStep(MAKE_STEP_FRY);
    auto* ring = dynamic_cast<engine::Sprite*>(child(child(ui(), "jiqi_animte"), "tiantianquan"));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->getTextureName(), "dount/JQ/XZcaozuo/chengxing/chengxing_5.png");
    machine->changeStep(MAKE_STEP_DECORATE);
    // Looked up again: the earlier ring belongs to the transition of the step just left.
    ring = dynamic_cast<engine::Sprite*>(child(child(ui(), "jiqi_animte"), "tiantianquan"));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->getTextureName(), "dount/JQ/ZScaozuo/3/3/tianquan_1.png");
    // The transition plays its own timeline: the ring leaves where the file starts it.
    const engine::Vec2 start = ring->getPosition();
    advance(0.5);
    EXPECT_NE(ring->getPosition(), start);
}

TEST_F(MakeViewTest, ALevelIsTwoDonutsAndTheFirstWaitsAtTheEndOfTheMachine) {
    VexoData* data = VexoData::getInstance();
    machine = enterMachine(1);
    VexoButtonLayer* bar = VexoButtonLayer::getInstance();
    EXPECT_FALSE(bar->getNextButton()->isVisible());
    // The glaze has to be in the game data before the donut is finished, since that is when the
    // finished donut is painted.
    data->setTianQuanJiang(3);
    for (MAKE_STEP step : {MAKE_STEP_MOLD, MAKE_STEP_FRY, MAKE_STEP_DECORATE, MAKE_STEP_DONE})
        machine->changeStep(step);
    // Without an order the next donut starts at once.
    EXPECT_EQ(machine->getDonutNumber(), 2);
    EXPECT_EQ(machine->getStep(), MAKE_STEP_DOUGH);
    // The finished donut stands under its own node name, with its number at the end, so the
    // passing transition can go while the donut stays.
    EXPECT_EQ(child(ui(), "jiqi_animte"), nullptr);
    Node* first = child(ui(), "jiqi_animte_1");
    ASSERT_NE(first, nullptr);
    // The finished donut is painted from the game data: the glaze layer holds the glaze.
    EXPECT_FALSE(child(child(first, "tiantianquan"), "jiang")->getChildren().empty());
    EXPECT_FALSE(bar->getNextButton()->isVisible());
    EXPECT_TRUE(machine->getTitleView()->isVisible());

    for (MAKE_STEP step : {MAKE_STEP_MOLD, MAKE_STEP_FRY, MAKE_STEP_DECORATE, MAKE_STEP_DONE})
        machine->changeStep(step);
    // The number counts on past the last donut: 3 means that both are done, and the step then
    // stays at DONE.
    EXPECT_EQ(machine->getDonutNumber(), 3);
    EXPECT_EQ(machine->getStep(), MAKE_STEP_DONE);
    // The same node as before, so the first donut has waited through the making of the second
    // without being rebuilt.
    EXPECT_EQ(child(ui(), "jiqi_animte_1"), first);
    EXPECT_NE(child(ui(), "jiqi_animte_2"), nullptr);
    EXPECT_EQ(sparkle(), nullptr);
    EXPECT_TRUE(bar->getNextButton()->isVisible());
    EXPECT_FALSE(machine->getTitleView()->isVisible());
}

TEST_F(MakeViewTest, MarkersShowLockedShapesAndGlazesAndOpenToppings) {
    const struct {
        int points;
        const char* container;
        const char* marker;
        int tag;
        // The flag means opposite things by kind. Shapes and glazes show their marker while
        // locked, so shape 3 has one at 0 points and loses it at 40. Both toppings show theirs
        // once open, so cailiao1 number 5 has none at 0 points while number 2 does.
        bool shown;
    } cases[] = {
        {0, "xingzhuang", "xingzhuang", 3, true},     {0, "xingzhuang", "xingzhuang", 1, false},
        {0, "zhuangshi", "jiang", 7, true},           {0, "zhuangshi", "jiang", 2, false},
        {0, "zhuangshi", "cailiao1", 5, false},       {0, "zhuangshi", "cailiao1", 2, true},
        {0, "zhuangshi", "cailiao2", 8, false},       {0, "zhuangshi", "cailiao2", 7, true},
        {40, "xingzhuang", "xingzhuang", 3, false},   {40, "xingzhuang", "xingzhuang", 4, true},
        {1140, "xingzhuang", "xingzhuang", 4, false}, {1140, "zhuangshi", "jiang", 1, false},
        {1140, "zhuangshi", "cailiao1", 1, true},     {1140, "zhuangshi", "cailiao2", 12, true},
    };
    for (const auto& c : cases) {
        // The points are set before entering, since the markers are set up on entry and a machine
        // already open would not follow at once.
        AchievementManager::getInstance()->setAchievementNum(c.points);
        machine = enterMachine(1);
        Node* marker = tagged(child(ui(), c.container), c.marker, c.tag);
        ASSERT_NE(marker, nullptr) << c.marker << c.tag;
        EXPECT_EQ(marker->isVisible(), c.shown) << c.points << " " << c.marker << c.tag;
    }
}

TEST_F(MakeViewTest, AchievementsReachedWhileMakingChangeTheMarkersWhenTheDonutIsDone) {
    machine = enterMachine(1);
    Node* shape3 = tagged(child(ui(), "xingzhuang"), "xingzhuang", 3);
    ASSERT_TRUE(shape3->isVisible());
    AchievementManager::getInstance()->setAchievementNum(40);
    // The points for shape 3 are reached by now, yet an ordinary step change must leave its marker
    // alone; only finishing the donut refreshes the markers.
    machine->changeStep(MAKE_STEP_DECORATE);
    EXPECT_TRUE(shape3->isVisible());
    machine->changeStep(MAKE_STEP_DONE);
    EXPECT_FALSE(shape3->isVisible());
}

TEST_F(MakeViewTest, BelowANotchTheCardAndTheAchievementsSitLowerByTheInset) {
    for (float inset : {0.0f, 100.0f}) {
        // The safe area starts at the bottom, so a height of 1820 leaves 100 free at the top and
        // both views are expected at -100. The run with inset 0 shows that they are not moved
        // without a notch.
        director->setSafeAreaRect(engine::Rect(0, 0, 1080, 1920 - inset));
        machine = enterMachine(2);
        ASSERT_NE(machine, nullptr);
        EXPECT_FLOAT_EQ(machine->getTitleView()->getPositionY(), -inset);
        AchievementTitleView* achievements = nullptr;
        for (const auto& c : machine->getChildren()) {
            if (auto* a = dynamic_cast<AchievementTitleView*>(c.get()))
                achievements = a;
        }
        ASSERT_NE(achievements, nullptr);
        EXPECT_FLOAT_EQ(achievements->getPositionY(), -inset);
    }
}

// Starts each test at the end of a level, with both donuts finished and the next button showing.
// With no order, finishing the first donut leads directly to the second, so the same four steps
// can simply be run twice.
class MakeGameOverTest : public MakeViewTest {
  protected:
    void SetUp() override {
        MakeViewTest::SetUp();
        machine = enterMachine(1);
        for (int donut = 0; donut < 2; ++donut) {
            for (MAKE_STEP step :
                 {MAKE_STEP_MOLD, MAKE_STEP_FRY, MAKE_STEP_DECORATE, MAKE_STEP_DONE})
                machine->changeStep(step);
        }
        // Lets the finished donuts come to rest, because the tests compare positions from here on.
        advance(2);
    }
    Node* ring(int donut) const {
        return child(child(ui(), "jiqi_animte_" + std::to_string(donut)), "tiantianquan");
    }
    CURRENTSCENE scene() const { return VexoScreenManager::getInstance()->getCurrentScene(); }
};

TEST_F(MakeGameOverTest, TheNextButtonSendsBothDonutsOffAndThePackagingFollowsASecondLater) {
    VexoButtonLayer* bar = VexoButtonLayer::getInstance();
    // Taken before the tap, to show later that the donuts roll sideways only.
    const float y1 = ring(1)->getPositionY(), y2 = ring(2)->getPositionY();
    tapNode(bar->getNextButton());
    EXPECT_FALSE(bar->getNextButton()->isVisible());
    advance(0.3);
    EXPECT_NEAR(ring(1)->getPositionX(), 226, 2);
    advance(0.2);
    EXPECT_NEAR(ring(1)->getPositionX(), 360, 2);
    // The second donut sets off 0.2 s after the first, so at 0.5 s it has covered 0.6 of its way:
    // 360 + 253 * 0.6 is about 512. It arrives at 613 after 0.7 s.
    EXPECT_NEAR(ring(2)->getPositionX(), 360 + (613 - 360) * 0.6, 2);  // 0.3 s of its 0.5 s
    EXPECT_EQ(scene(), SCENE_MAKE);
    // Brings the time since the tap to 0.95 s, just short of the change; the last 0.1 s below
    // crosses the one-second mark.
    advance(0.45);
    EXPECT_EQ(scene(), SCENE_MAKE);
    EXPECT_FLOAT_EQ(ring(1)->getPositionY(), y1);
    EXPECT_NEAR(ring(2)->getPositionX(), 613, 1);
    EXPECT_FLOAT_EQ(ring(2)->getPositionY(), y2);
    advance(0.1);
    EXPECT_EQ(scene(), SCENE_DRESSUP);
}

TEST_F(MakeGameOverTest, NoBarPressIsLostWhileTheDonutsRollOff) {
    VexoButtonLayer* bar = VexoButtonLayer::getInstance();
    tapNode(bar->getNextButton());
    // The bar is out of reach meanwhile: its buttons do nothing.
    EXPECT_FALSE(bar->isVisible());
    tapNode(bar->getSetOnButton());
    advance(0.4);
    // A working press on the other sound button would have made this one visible.
    EXPECT_FALSE(bar->getSetOffButton()->isVisible());
    // A change asked for meanwhile (here as the home button does it) is not overridden, even
    // in the last 0.3 s, before the loading view has taken the machine away.
    advance(0.4);
    // Asked for 0.8 s after the tap, when both donuts have arrived but the change to packaging is
    // still to come. The 3 s that follow run well past that moment, so a late change to packaging
    // would show up as the wrong scene.
    VexoScreenManager::getInstance()->changeScene(SCENE_HOME, true);
    advance(3);
    EXPECT_EQ(scene(), SCENE_HOME);
    ASSERT_NE(VexoMainLayer::getInstance()->getUINode(), nullptr);
    // Checks the view actually on screen as well, since the scene value alone would not show which
    // view was put up.
    EXPECT_STREQ(VexoMainLayer::getInstance()->getUINode()->getClassName(), "HomeView");
}

}  // namespace
