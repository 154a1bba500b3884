// The eating show played by touches, its clock advanced by hand: untie, open, mouth button, bites
// against the clock; won, lost, again, back.
#include "game/pack/ShowView.h"

#include <functional>

#include "engine/input/InputEvent.h"
#include "game/frame/VexoBgLayer.h"
#include "game/pack/ShowGirlView.h"
#include "game/pack/VexoEatManager.h"
#include "game/screens/SeleteView.h"
#include "game/view/VexoHeadManager.h"
#include "tests/game/pack/PackFixture.h"

namespace {

using engine::InputEvent;
using engine::Node;

// Each test starts on a show with two packed donuts, taps nodes found by name and moves time on
// with advance(). A turn goes through gates in a fixed order: a tap on "guan" opens the box and
// brings up "zui", a tap on "zui" shows the clock and allows bites, and the first bite starts the
// ticking. It ends when no target is left or the last tick comes, and "again" leads back to the
// "zui" stage with the box still open. Targets carry their state in their opacity, kTargetLeft or
// kTargetEaten, which is what the tests read.
class ShowViewTest : public PackTest {
  protected:
    void SetUp() override {
        PackTest::SetUp();
        // The shared data is filled before the show opens, since the show is built from it; a test
        // that changes it later has to open a new show.
        freezeTwoDonuts();
        data()->setDressHeZi(3);
        data()->setDressCaiDai(2);
        show = openShow();
        ASSERT_NE(show, nullptr);
    }
    Node* ui(const char* name) const { return show->getUINode()->getChildByName(name); }
    Node* target(int tag) const { return child(ui("flag"), "yaodian", tag); }
    // Copies the child pointers out, so that callers can tap while walking the list. They own
    // nothing and hold good only while "flag" keeps its children; eaten targets stay there, merely
    // changed in opacity.
    std::vector<Node*> targets() const {
        std::vector<Node*> out;
        for (const auto& t : ui("flag")->getChildren())
            out.push_back(t.get());
        return out;
    }
    int mood() const { return show->getGirl()->getMood(); }
    // The hand lives in the shared effect layer and not in the show's own tree; null means that no
    // hand is up.
    Node* clickHand() const { return VexoEffectLayer::getInstance()->getChildByName("click_head"); }
    // Unties and opens the box and taps the mouth button.
    void makeReady() {
        // The order counts: "zui" stays hidden until the lid is gone, and taps on the donuts are
        // no bites until "zui" has been tapped.
        tapPicture(ui("guan"));
        tapNode(ui("zui"));
    }
    // Adds no waiting between the taps, so a turn played this way is won, not lost to the clock.
    void eatAll() {
        for (Node* t : targets())
            tapNode(t);
    }
    // Counts loop starts since the log was last cleared. A second loop started on top of the first
    // would show here, while looping() only tells whether the sound is on.
    int loopStarts() const {
        int n = 0;
        for (const std::string& call : audio.calls())
            n += call.rfind("playEffect chidongxi.mp3 loop=1", 0) == 0;
        return n;
    }

    // A plain pointer to the show on the stage. The helpers above read through it, so a test that
    // opens another show must assign it here, and one that outlives the show must hold its own
    // reference.
    ShowView* show = nullptr;
};

TEST_F(ShowViewTest, TheBoxStandsClosedAndTiedWhileTheGirlWaits) {
    EXPECT_FALSE(ui("kai")->isVisible());
    EXPECT_TRUE(ui("guan")->isVisible());
    EXPECT_EQ(ui("guan")->getChildrenCount(), 1u);
    EXPECT_TRUE(ui("caidai3")->isVisible()) << "box 3 takes the third ribbon shape";
    EXPECT_EQ(ui("hudiejie")->getChildrenCount(), 1u);
    for (const char* hidden : {"time", "again", "zui"})
        EXPECT_FALSE(ui(hidden)->isVisible()) << hidden;
    EXPECT_TRUE(ui("back")->isVisible());
    ASSERT_NE(clickHand(), nullptr) << "the hand points at the lid";
    EXPECT_EQ(mood(), GIRL_CRAVING);
    ASSERT_NE(show->getGirl()->getAnimation(), nullptr);
    // The craving sound comes with the opening, before any touch.
    EXPECT_EQ(played("xiao.mp3"), 1);
    EXPECT_FALSE(VexoButtonLayer::getInstance()->isVisible()) << "no button bar on the show";
    EXPECT_FLOAT_EQ(ui("time")->getChildByName("zhen")->getRotation(), 0);
}

TEST_F(ShowViewTest, TapsOnTheDonutsBeforeTheMouthButtonAreNoBites) {
    // First gate: the lid is still on, so a tap where the donuts lie starts neither the clock nor
    // the crumbs.
    tapNode(ui("quan"));
    EXPECT_FALSE(show->getTimerStarted());
    EXPECT_EQ(particles("canzha"), 0);

    tapPicture(ui("guan"));
    EXPECT_EQ(clickHand(), nullptr);
    EXPECT_FALSE(ui("guan")->isVisible());
    EXPECT_TRUE(ui("kai")->isVisible());
    for (const char* ribbon : {"caidai1", "caidai2", "caidai3", "hudiejie"})
        EXPECT_FALSE(ui(ribbon)->isVisible()) << ribbon;
    EXPECT_TRUE(ui("zui")->isVisible());
    // Second gate: the box is open, but "zui" has not been tapped, so the target stays whole.
    tapNode(target(1));
    EXPECT_FALSE(show->getTimerStarted());
    EXPECT_EQ(target(1)->getOpacity(), ShowView::kTargetLeft);

    tapNode(ui("zui"));
    EXPECT_FALSE(ui("zui")->isVisible());
    EXPECT_TRUE(ui("time")->isVisible());
    ASSERT_NE(clickHand(), nullptr) << "now the hand points at the donuts";
    tapNode(target(1));
    EXPECT_TRUE(show->getTimerStarted());
    // Counting starts at 1 and not at 0, so tick 2 is due one second after the bite.
    EXPECT_EQ(show->getTicks(), 1) << "the first tick comes with the first bite";
    EXPECT_EQ(clickHand(), nullptr);
    EXPECT_EQ(mood(), GIRL_EATING);
    EXPECT_EQ(target(1)->getOpacity(), ShowView::kTargetEaten);
    EXPECT_EQ(particles("canzha"), 1);
}

TEST_F(ShowViewTest, EveryTargetEatenInTimeMakesHerHappy) {
    makeReady();
    const std::vector<Node*> all = targets();
    ASSERT_GE(all.size(), 2u);
    // Stops one short of the last target. With n targets the loop waits (n − 1) × 0.5 s, which
    // must stay under the eight seconds of a turn: 16 targets take 7.5 s, 17 would use up all 8.
    for (size_t i = 0; i + 1 < all.size(); ++i) {
        tapNode(all[i]);
        advance(0.5);
        EXPECT_FALSE(show->getEnded()) << "target " << i + 1;
    }
    tapNode(all.back());
    EXPECT_TRUE(show->getEnded());
    EXPECT_EQ(mood(), GIRL_HAPPY);
    EXPECT_FALSE(ui("quan")->isVisible());
    EXPECT_TRUE(ui("again")->isVisible());
    EXPECT_FALSE(ui("time")->isVisible());
    EXPECT_EQ(particles("sanhua1"), 1);
    EXPECT_EQ(played("hecai.mp3"), 1);
    EXPECT_EQ(played("gaoxing.mp3"), 1);
    const int ticks = show->getTicks();
    // Longer than a whole turn: a clock still running would reach its last tick and turn her mood
    // to crying.
    advance(10);
    EXPECT_EQ(show->getTicks(), ticks) << "the clock stopped";
    EXPECT_EQ(mood(), GIRL_HAPPY);
}

TEST_F(ShowViewTest, TheClockEndsTheTurnEightSecondsAfterTheFirstBite) {
    makeReady();
    tapNode(target(1));
    Node* hand = ui("time")->getChildByName("zhen");
    advance(1.0);
    EXPECT_EQ(show->getTicks(), 2);
    // A ninth of 360 degrees is 40.
    EXPECT_NEAR(hand->getRotation(), 40, 0.5) << "a ninth of a turn a second";
    advance(6.9);  // 7.9 s after the first bite
    // One tick at the bite and seven full seconds since make 8; the ninth is due at 8.0 s.
    EXPECT_EQ(show->getTicks(), 8);
    EXPECT_FALSE(show->getEnded());
    advance(0.2);
    EXPECT_EQ(show->getTicks(), ShowView::kLastTick);
    EXPECT_TRUE(show->getEnded());
    EXPECT_EQ(mood(), GIRL_CRYING);
    EXPECT_EQ(played("shengqi.mp3"), 1);
    EXPECT_TRUE(ui("again")->isVisible());
    EXPECT_FALSE(ui("time")->isVisible());
    EXPECT_TRUE(ui("quan")->isVisible()) << "what is left stays";
    // Target 2 has not been touched before, so a bite taken after the end would show in its
    // opacity.
    tapNode(target(2));
    EXPECT_EQ(target(2)->getOpacity(), ShowView::kTargetLeft) << "no bite after the end";
}

TEST_F(ShowViewTest, ATouchThatOutlivesTheTurnEatsNothing) {
    makeReady();
    const std::vector<Node*> all = targets();
    // Leaves exactly one target, so the late touch would be the winning bite if it counted.
    for (size_t i = 0; i + 1 < all.size(); ++i)
        tapNode(all[i]);
    // Then 7.9 + 0.2 = 8.1 s: the finger goes down inside the turn and comes up after it.
    advance(7.9);
    const engine::Vec2 last = centreOf(all.back());
    touch(InputEvent::Type::TouchDown, last.x, last.y);  // in time...
    advance(0.2);
    ASSERT_EQ(mood(), GIRL_CRYING);
    touch(InputEvent::Type::TouchUp, last.x, last.y);  // ...lifted after the end
    EXPECT_EQ(all.back()->getOpacity(), ShowView::kTargetLeft);
    EXPECT_EQ(mood(), GIRL_CRYING);
    // A late win would play both of these sounds over the lost turn.
    EXPECT_EQ(played("hecai.mp3"), 0);
    EXPECT_EQ(played("gaoxing.mp3"), 0);
    EXPECT_TRUE(ui("quan")->isVisible());
}

TEST_F(ShowViewTest, WithNoBiteTargetTheFirstBiteWins) {
    // With "flag" empty nothing is left to eat from the start, yet the turn must not end before a
    // bite has been taken.
    ui("flag")->removeAllChildren();
    makeReady();
    tapNode(ui("quan"));
    EXPECT_TRUE(show->getEnded());
    EXPECT_EQ(mood(), GIRL_HAPPY);
    // The first tick is still counted, although the same touch ends the turn.
    EXPECT_EQ(show->getTicks(), 1);
}

TEST_F(ShowViewTest, AgainRestoresTheTurnAndTheNextFirstBiteRestartsTheClock) {
    makeReady();
    eatAll();
    ASSERT_TRUE(show->getEnded());
    advance(3);
    tapNode(ui("again"));
    EXPECT_FALSE(show->getEnded());
    EXPECT_FALSE(show->getTimerStarted());
    EXPECT_EQ(show->getTicks(), 0);
    for (Node* t : targets())
        EXPECT_EQ(t->getOpacity(), ShowView::kTargetLeft);
    EXPECT_TRUE(ui("quan")->isVisible());
    EXPECT_TRUE(ui("zui")->isVisible());
    EXPECT_FALSE(ui("time")->isVisible());
    EXPECT_FALSE(ui("again")->isVisible());
    EXPECT_FLOAT_EQ(ui("time")->getChildByName("zhen")->getRotation(), 0);
    EXPECT_EQ(mood(), GIRL_CRAVING);
    // Once at the opening and once for the new turn.
    EXPECT_EQ(played("xiao.mp3"), 2);

    tapNode(ui("zui"));
    // A clock left over from the last turn would tick during this wait. Together with the 7.9 s
    // below it would also pass the eight-second limit, so the turn lasting that long proves a
    // fresh start.
    advance(5);
    EXPECT_EQ(show->getTicks(), 0) << "the clock waits for the first bite";
    // One bite only, so this turn can end by the clock alone.
    tapNode(target(2));
    advance(7.9);
    EXPECT_FALSE(show->getEnded());
    advance(0.2);
    EXPECT_TRUE(show->getEnded());
    EXPECT_EQ(mood(), GIRL_CRYING);
}

TEST_F(ShowViewTest, TheEatingSoundLoopsOnlyWhileSheEats) {
    struct Ending {
        const char* what;
        std::function<void()> end;
    };
    // The three ways out of a turn. Each lambda captures the fixture and not a show, so it acts on
    // the one opened in its round; 8.5 s is just past the eight-second limit.
    const Ending endings[] = {
        {"won", [this] { eatAll(); }},
        {"lost", [this] { advance(8.5); }},
        {"left", [this] { tapNode(ui("back")); }},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.what);
        show = openShow();
        ASSERT_NE(show, nullptr);
        // Forgets the earlier rounds, so that loopStarts() speaks of this show alone.
        audio.clear();
        makeReady();
        EXPECT_FALSE(looping("chidongxi.mp3"));
        // Two bites must not finish the donuts, or the loop would already have stopped; this needs
        // a third target.
        tapNode(target(1));
        tapNode(target(2));
        EXPECT_TRUE(looping("chidongxi.mp3"));
        EXPECT_EQ(loopStarts(), 1) << "one loop for all the bites";
        e.end();
        advance(1);
        EXPECT_FALSE(looping("chidongxi.mp3"));
    }
}

TEST_F(ShowViewTest, BackLeadsToTheModelSelection) {
    makeReady();
    tapNode(target(1));
    // Keeps the view alive after the stage has dropped it, so that its parent can still be asked
    // for.
    engine::RefPtr<ShowView> held(show);
    tapNode(ui("back"));
    // The current scene changes at once, while the views themselves are exchanged over the
    // following seconds.
    EXPECT_EQ(current(), SCENE_SELECT);
    advance(1.0);
    EXPECT_EQ(held->getParent(), nullptr) << "the show is gone behind the loading view";
    advance(2);
    EXPECT_NE(dynamic_cast<SeleteView*>(VexoMainLayer::getInstance()->getUINode()), nullptr);
}

TEST_F(ShowViewTest, WithoutAPackedPictureTheTurnPlaysWithoutBites) {
    data()->setSaveFace(nullptr);
    // The show from SetUp was built with a picture, so a new one is opened after the picture is
    // taken away.
    show = openShow();
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(ui("quan")->getChildrenCount(), 0u);
    EXPECT_EQ(VexoEatManager::getInstance()->getSprite(), nullptr);
    makeReady();
    // The targets count as eaten without any picture to bite into, so the turn can still be won.
    eatAll();
    EXPECT_EQ(mood(), GIRL_HAPPY);
    advance(1);
    tapNode(ui("again"));
    EXPECT_TRUE(ui("quan")->isVisible());
    EXPECT_EQ(ui("quan")->getChildrenCount(), 0u);
    EXPECT_EQ(VexoEatManager::getInstance()->getImage(), nullptr);
}

TEST_F(ShowViewTest, TheGuessYouLikePopUpPausesTheShowOnceItIsOnStage) {
    // Helpers such as ui() still speak of the show opened in SetUp, so the new one is read through
    // its own pointer.
    VexoScreenManager::getInstance()->changeScene(SCENE_SHOW, false);
    auto* fresh = dynamic_cast<ShowView*>(VexoMainLayer::getInstance()->getUINode());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(promotion(), nullptr) << "not while the show is being built";
    frame();
    CaiNiXiHuanView* popUp = promotion();
    ASSERT_NE(popUp, nullptr);
    EXPECT_TRUE(fresh->isPaused());
    Node* mouth = fresh->getUINode()->getChildByName("zui");
    // Its scale is always moving while the show runs, so an unchanged value after 0.3 s means the
    // show is paused.
    const float pulse = mouth->getScaleX();
    advance(0.3);
    EXPECT_FLOAT_EQ(mouth->getScaleX(), pulse) << "its animations stand still";
    tapNode(popUp->getUINode()->getChildByName("bg")->getChildByName("btn_close"));
    // Closing takes a moment; the show runs again once the pop-up has gone.
    advance(0.6);
    EXPECT_EQ(promotion(), nullptr);
    EXPECT_FALSE(fresh->isPaused());
    advance(0.3);
    EXPECT_NE(mouth->getScaleX(), pulse);
    advance(5);
    EXPECT_EQ(promotion(), nullptr) << "it comes once";
}

TEST_F(ShowViewTest, TheHandPointsAtTheLidOnlyOnceTheGuessYouLikePopUpHasGone) {
    VexoScreenManager::getInstance()->changeScene(SCENE_SHOW, false);
    auto* fresh = dynamic_cast<ShowView*>(VexoMainLayer::getInstance()->getUINode());
    ASSERT_NE(fresh, nullptr);
    frame();
    CaiNiXiHuanView* popUp = promotion();
    ASSERT_NE(popUp, nullptr);
    // Ample time for a hand that did not wait for the pop-up to appear.
    advance(2);
    EXPECT_EQ(clickHand(), nullptr) << "no hand over the pop-up";
    tapNode(popUp->getUINode()->getChildByName("bg")->getChildByName("btn_close"));
    advance(0.6);
    ASSERT_NE(clickHand(), nullptr);
    const engine::Vec2 lid = VexoHeadManager::getHeadPoint(
        fresh->getUINode()->getChildByName("guan"), HEADPOSITION_CENTER);
    EXPECT_NEAR(clickHand()->getPositionX(), lid.x, 1);
    EXPECT_NEAR(clickHand()->getPositionY(), lid.y, 1);
}

TEST_F(ShowViewTest, TheClockStandsStillWhileTheExitDialogIsUp) {
    makeReady();
    tapNode(target(1));
    advance(2.5);
    // One tick at the bite and two full seconds make 3; half a second of the next tick has already
    // passed.
    ASSERT_EQ(show->getTicks(), 3);
    director->getEventDispatcher()->dispatch(
        InputEvent::keyEvent(InputEvent::Type::KeyUp, engine::KeyCode::Back));
    Node* dialog = scene->getChildByName("tuichu_view");
    ASSERT_NE(dialog, nullptr);
    // Far longer than a turn, so a clock that ran on behind the dialog would have ended it.
    advance(20);
    EXPECT_EQ(show->getTicks(), 3);
    EXPECT_FALSE(show->getEnded());
    dialog->removeFromParent();
    advance(5.4);  // 2.5 + 5.4 = 7.9 s of turn
    EXPECT_EQ(show->getTicks(), 8);
    EXPECT_FALSE(show->getEnded());
    advance(0.2);
    // The half second before the pause is kept: 2.5 + 5.4 + 0.2 = 8.1 s. Had it been lost, the
    // clock would stand at 7.6 s and the turn would still be on.
    EXPECT_TRUE(show->getEnded());
}

}  // namespace
