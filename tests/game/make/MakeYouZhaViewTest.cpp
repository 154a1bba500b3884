// The fryer: fire, the ring into the oil, the bar and its lights, the turn-over, the bin and the
// basket, and the fire off that moves the machine on.
#include "game/make/MakeYouZhaView.h"

#include "engine/scene/Sprite.h"
#include "engine/widget/LoadingBar.h"
#include "game/make/MakeYouZhaTable.h"
#include "tests/game/make/StationFixture.h"

namespace {

using engine::Node;
using engine::Vec2;

class MakeYouZhaViewTest : public StationTest {
  protected:
    // The fryer opened from the machine, with the raw ring slid in; null (and a failure) when it
    // does not open or lacks a part the tests touch, so that no test goes on without it.
    MakeYouZhaView* open() {
        view = openStation<MakeYouZhaView>(1, MAKE_STEP_FRY);
        if (!view) {
            ADD_FAILURE() << "the fryer did not open";
            return nullptr;
        }
        for (const char* name :
             {"kaiguan", "tiantianquan", "jindutiao", "lvdeng", "hongdeng", "kuang", "reng"}) {
            if (!at(name)) {
                ADD_FAILURE() << "the fryer has no \"" << name << "\"";
                return view = nullptr;
            }
        }
        if (!dynamic_cast<engine::Sprite*>(place())) {
            ADD_FAILURE() << "the fryer has no place in the oil";
            return view = nullptr;
        }
        advance(0.6);  // the raw ring slides in
        return view;
    }
    Node* at(const std::string& name) const { return part(view, name); }
    Node* place() const {
        return view ? tagged(view->getUINode(), "tiantianquan_zha", 1) : nullptr;
    }
    std::string placePicture() const {
        const auto* sprite = dynamic_cast<engine::Sprite*>(place());
        return sprite ? sprite->getTextureName() : "(no place)";
    }
    // A bar's percent, or -1 when the bar is missing.
    float bar(const char* name) const {
        const auto* b = dynamic_cast<engine::LoadingBar*>(child(at("jindutiao"), name));
        return b ? b->getPercent() : -1;
    }
    void fireOn() {
        tapOn(at("kaiguan"));
        advance(0.6);
    }
    // The raw ring dragged into the oil; the bar starts.
    void ringIn() {
        drag(at("tiantianquan"), place());
        advance(0.35);
    }
    // A fresh view with the fire on and the ring in the oil; a failure when it did not get there.
    ::testing::AssertionResult frying() {
        if (!open())
            return ::testing::AssertionFailure() << "no fryer";
        fireOn();
        ringIn();
        if (view->getStep() != YOUZHA_STEP_FRYING)
            return ::testing::AssertionFailure()
                   << "the ring is not frying: step " << view->getStep();
        return ::testing::AssertionSuccess();
    }
    bool blinking(const char* light) const { return at(light)->getNumberOfRunningActions() > 0; }

    MakeYouZhaView* view = nullptr;
};

TEST_F(MakeYouZhaViewTest, TheRingGoesIntoTheOilOnlyOnceTheFireIsOn) {
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(view->getStep(), YOUZHA_STEP_FIRE_ON);
    drag(at("tiantianquan"), place());
    advance(0.35);
    EXPECT_EQ(place()->getOpacity(), 1);
    EXPECT_EQ(at("tiantianquan")->getOpacity(), 255);
    EXPECT_FALSE(at("jindutiao")->isVisible());

    audio.clear();
    tapOn(at("kaiguan"));
    tapOn(at("kaiguan"));  // while it turns (opacity 254) it takes no second tap
    EXPECT_EQ(played("dahuo.mp3"), 1);
    advance(0.6);
    EXPECT_EQ(view->getStep(), YOUZHA_STEP_PUT_IN);
    EXPECT_TRUE(looping("youzha.mp3"));
    EXPECT_TRUE(at("you_par")->isVisible());

    ringIn();
    EXPECT_EQ(place()->getOpacity(), 255);
    EXPECT_EQ(at("tiantianquan")->getOpacity(), 0);
    EXPECT_TRUE(child(view->getUINode(), "tiantianquan_zha_par")->isVisible());
    EXPECT_TRUE(at("jindutiao")->isVisible());
    EXPECT_EQ(view->getStep(), YOUZHA_STEP_FRYING);
    EXPECT_EQ(placePicture(), "dount/JQ/YZcaozuo/youzhacao/pingfangyouzha1_4.png");
}

TEST_F(MakeYouZhaViewTest, OneSideOverTheBarsTime) {
    ASSERT_TRUE(frying());
    // Seconds since the ring went in (the drag and the flight back took 0.52 s of them).
    const double start = 0.52;
    const struct {
        double seconds;
        YOUZHA_STEP step;
        YOUZHA_TYPE look;
        bool green, red;
        bool greenSound, redSound;
    } cases[] = {
        {4.9, YOUZHA_STEP_FRYING, YOUZHA_TYPE_RAW, false, false, false, false},
        {5.1, YOUZHA_STEP_DONE, YOUZHA_TYPE_FRIED, true, false, true, false},
        {8.4, YOUZHA_STEP_DONE, YOUZHA_TYPE_FRIED, true, false, true, false},
        {8.6, YOUZHA_STEP_BURNT, YOUZHA_TYPE_BURNT, false, true, false, true},
        {9.9, YOUZHA_STEP_BURNT, YOUZHA_TYPE_BURNT, false, true, false, true},
        // The red light stops blinking at 100 % but stays lit, and its sound goes on.
        {10.1, YOUZHA_STEP_BURNT, YOUZHA_TYPE_BURNT, false, false, false, true},
        {14.0, YOUZHA_STEP_BURNT, YOUZHA_TYPE_BURNT, false, false, false, true},
    };
    double now = start;
    for (const auto& c : cases) {
        advance(c.seconds - now);
        now = c.seconds;
        EXPECT_EQ(view->getStep(), c.step) << c.seconds;
        EXPECT_EQ(view->getLook(), c.look) << c.seconds;
        EXPECT_EQ(blinking("lvdeng"), c.green) << c.seconds;
        EXPECT_EQ(blinking("hongdeng"), c.red) << c.seconds;
        EXPECT_EQ(looping("lvdeng.mp3"), c.greenSound) << c.seconds;
        EXPECT_EQ(looping("hongdeng.mp3"), c.redSound) << c.seconds;
    }
    EXPECT_EQ(at("hongdeng")->getOpacity(), 255);
    EXPECT_FLOAT_EQ(bar("loading3"), 100);
    EXPECT_FALSE(child(at("jindutiao"), "loading1")->isVisible());
    EXPECT_FALSE(child(at("jindutiao"), "loading2")->isVisible());
    EXPECT_EQ(placePicture(), "dount/JQ/YZcaozuo/youzhacao/pingfangyouzha1_1.png");
}

TEST_F(MakeYouZhaViewTest, TheRingTurnsOverExactlyOnceAndTheBarStartsAgain) {
    ASSERT_TRUE(frying());
    advance(5.0);
    ASSERT_EQ(view->getStep(), YOUZHA_STEP_DONE);
    // A golden first side does not come out of the oil: a drag to the bin only turns it over.
    drag(place(), at("reng"));
    EXPECT_EQ(place()->getOpacity(), 255);
    EXPECT_EQ(effect("drop_view"), nullptr);
    EXPECT_TRUE(view->getTurnedOver());
    EXPECT_EQ(view->getStep(), YOUZHA_STEP_FRYING);
    EXPECT_EQ(view->getTicks(), 0);
    EXPECT_FALSE(blinking("lvdeng"));
    EXPECT_FALSE(looping("lvdeng.mp3"));
    advance(0.45);
    EXPECT_EQ(view->getLook(), YOUZHA_TYPE_RAW);  // the raw underside came up
    EXPECT_FLOAT_EQ(place()->getScaleX(), 1);
    advance(4.7);
    ASSERT_EQ(view->getStep(), YOUZHA_STEP_DONE);
    tapOn(place());
    advance(0.2);
    EXPECT_GT(view->getTicks(), MakeYouZhaTable::kGoldenTicks);  // no second turn-over
    EXPECT_EQ(view->getLook(), YOUZHA_TYPE_FRIED);
}

TEST_F(MakeYouZhaViewTest, HoldingTheRingOutOfTheOilPausesTheBar) {
    ASSERT_TRUE(frying());
    advance(9.0);
    ASSERT_EQ(view->getStep(), YOUZHA_STEP_BURNT);
    const Vec2 oil = centreOf(place());
    hold(oil, oil + Vec2(0, 400));
    EXPECT_TRUE(view->getPaused());
    const int ticks = view->getTicks();
    advance(20);
    EXPECT_EQ(view->getTicks(), ticks);
    EXPECT_FALSE(place()->isVisible());
    // Released anywhere else, it flies back and fries on where it stopped.
    up(oil + Vec2(0, 400));
    advance(0.35);
    EXPECT_FALSE(view->getPaused());
    EXPECT_TRUE(place()->isVisible());
    EXPECT_EQ(place()->getOpacity(), 255);
    advance(0.5);
    EXPECT_GT(view->getTicks(), ticks);
}

TEST_F(MakeYouZhaViewTest, ABurntRingOnlyGoesIntoTheBinAndAFreshOneFollows) {
    ASSERT_TRUE(frying());
    advance(9.0);
    ASSERT_EQ(view->getStep(), YOUZHA_STEP_BURNT);
    drag(place(), at("kuang"));
    advance(0.35);
    EXPECT_EQ(place()->getOpacity(), 255);  // the basket refuses it
    EXPECT_EQ(view->getStep(), YOUZHA_STEP_BURNT);
    EXPECT_TRUE(at("kuang")->getChildren().empty());

    drag(place(), at("reng"));
    EXPECT_EQ(place()->getOpacity(), 1);
    EXPECT_EQ(view->getStep(), YOUZHA_STEP_IDLE);
    EXPECT_FALSE(looping("hongdeng.mp3"));
    EXPECT_FALSE(at("jindutiao")->isVisible());
    advance(0.6);
    EXPECT_EQ(at("tiantianquan")->getOpacity(), 255);
    EXPECT_EQ(view->getLook(), YOUZHA_TYPE_RAW);
    advance(0.5);
    EXPECT_EQ(view->getStep(), YOUZHA_STEP_PUT_IN);
    EXPECT_FALSE(view->getTurnedOver());
    // The fire keeps burning: the fresh ring goes straight into the oil.
    EXPECT_TRUE(looping("youzha.mp3"));
    advance(0.6);
    ringIn();
    EXPECT_EQ(view->getStep(), YOUZHA_STEP_FRYING);
}

TEST_F(MakeYouZhaViewTest, ARingBurntOnItsSecondSideIsFollowedByOneThatMustBeTurnedAgain) {
    ASSERT_TRUE(frying());
    advance(5.0);
    tapOn(place());
    advance(9.0);
    ASSERT_EQ(view->getStep(), YOUZHA_STEP_BURNT);
    ASSERT_TRUE(view->getTurnedOver());
    drag(place(), at("reng"));
    ASSERT_EQ(view->getStep(), YOUZHA_STEP_IDLE);
    advance(1.1);
    ASSERT_EQ(view->getStep(), YOUZHA_STEP_PUT_IN);
    EXPECT_FALSE(view->getTurnedOver());
    advance(0.6);
    ringIn();
    advance(5.0);
    ASSERT_EQ(view->getStep(), YOUZHA_STEP_DONE);
    EXPECT_NE(effect("click_head"), nullptr) << "a tapping hand asks for the turn-over";
    // Golden on one side only, it does not go into the basket: the drag there turns it over.
    drag(place(), at("kuang"));
    EXPECT_TRUE(at("kuang")->getChildren().empty());
    EXPECT_EQ(place()->getOpacity(), 255);
    EXPECT_TRUE(view->getTurnedOver());
    EXPECT_EQ(view->getStep(), YOUZHA_STEP_FRYING);
    EXPECT_EQ(view->getTicks(), 0);
}

TEST_F(MakeYouZhaViewTest, GoldenOnBothSidesIntoTheBasketThenFireOffClosesTheFryer) {
    ASSERT_TRUE(frying());
    advance(5.0);
    tapOn(place());
    advance(5.2);
    ASSERT_EQ(view->getStep(), YOUZHA_STEP_DONE);
    ASSERT_TRUE(view->getTurnedOver());
    EXPECT_TRUE(at("kuang")->getChildren().empty());
    drag(place(), at("kuang"));
    EXPECT_EQ(view->getStep(), YOUZHA_STEP_FIRE_OFF);
    EXPECT_EQ(place()->getOpacity(), 1);
    EXPECT_EQ(at("kuang")->getChildrenCount(), 1u);
    EXPECT_FALSE(looping("lvdeng.mp3"));
    EXPECT_NE(effect("click_head"), nullptr);  // on the switch
    advance(0.6);
    tapOn(at("kaiguan"));
    EXPECT_FALSE(looping("youzha.mp3"));
    EXPECT_FALSE(at("you_par")->isVisible());
    advance(0.35 + 0.55);
    EXPECT_EQ(popUp<MakeYouZhaView>(), nullptr);
    EXPECT_EQ(machine->getStep(), MAKE_STEP_DECORATE);
}

}  // namespace
