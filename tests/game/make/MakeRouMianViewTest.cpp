// The dough station and its tray: pages by step, pouring on entering the bowl, the egg, the
// chocolate, the switch, the kneading and the gate back to the machine.
#include "game/make/MakeRouMianView.h"

#include "engine/widget/LoadingBar.h"
#include "game/make/MakeRouMianToolView.h"
#include "tests/game/make/MakeFixture.h"

namespace {

using engine::InputEvent;
using engine::Node;
using engine::Vec2;

// Each test calls open() first: it fills machine, dough and tray, and the helpers below use these
// pointers without checking them. A dough then goes through flourAndMilk(), others(), the swipe on
// the switch, the kneading and the gate, and a test that needs a late step runs the earlier ones
// through these helpers or sets the step directly.
class MakeRouMianViewTest : public MakeTest {
  protected:
    // The dough station opened from the machine: model 1 (plain, no order) or model 2 with an
    // order of flavour `yanSe`; a failure when it does not open or lacks a part the tests touch,
    // so that no test goes on without it.
    ::testing::AssertionResult open(int model, int yanSe = 1) {
        // Some tests open the station several times in a loop. Clearing the pointers first means a
        // failed opening leaves null here, not the view of the round before.
        dough = nullptr;
        tray = nullptr;
        machine = enterMachine(model);
        if (!machine)
            return ::testing::AssertionFailure() << "no machine screen";
        advance(0.5);  // the button bar folds at start: until then it takes every touch
        // The flavour is written after the order's arrival time has passed, so the test's value is
        // the later one. Ordered and chosen flavour get the same number, so the dough being made
        // matches the order.
        if (model == 2) {
            advance(kPastOrder);
            VexoData::getInstance()->setXuQiuTianQuanYanSe(yanSe);
            VexoData::getInstance()->setTianQuanYanSe(yanSe);
        }
        tapNode(child(machine->getUINode(), "jiqi1"));
        for (const auto& c : machine->getChildren()) {
            if (auto* v = dynamic_cast<MakeRouMianView*>(c.get()))
                dough = v;
        }
        if (!dough)
            return ::testing::AssertionFailure() << "the dough station did not open";
        tray = dough->getTray();
        if (!tray)
            return ::testing::AssertionFailure() << "the dough station has no tray";
        if (!dough->part("wan"))
            return ::testing::AssertionFailure() << "the dough station has no bowl";
        for (int page = 1; page <= 3; ++page) {
            if (!tray->page(page))
                return ::testing::AssertionFailure() << "the tray has no page " << page;
        }
        return ::testing::AssertionSuccess();
    }
    // A negative tag means the name alone decides. Page 1 needs the tag, because its flours share
    // the name "mianfen" and differ by tags 1, 2 and 3.
    Node* item(int page, const std::string& name, int tag = -1) const {
        Node* p = tray->page(page);
        return tag < 0 ? child(p, name) : tagged(p, name, tag);
    }
    // The path matters for names used twice: dough->part("jidan") is the egg held over the bowl,
    // while bowl("jidan") is "wan/jidan", the egg inside it.
    Node* bowl(const std::string& name) const { return dough->part("wan/" + name); }
    void down(const Vec2& at) { touch(InputEvent::Type::TouchDown, at.x, at.y); }
    void move(const Vec2& at) { touch(InputEvent::Type::TouchMove, at.x, at.y); }
    void up(const Vec2& at) { touch(InputEvent::Type::TouchUp, at.x, at.y); }
    // A finger from the item into the bowl in `steps` moves, one a frame, lifted there; then the
    // copy's flight back.
    void dragIntoBowl(Node* from, int steps = 8) {
        // Both centres are read before the touch, so the path stays fixed whatever moves during
        // the drag. With 8 steps, move 4 lands halfway and move 8 exactly on the bowl's centre;
        // the float casts keep 1/8 from becoming 0.
        const Vec2 a = centreOf(from), b = centreOf(dough->part("wan"));
        down(a);
        for (int k = 1; k <= steps; ++k) {
            frame();
            move(a + (b - a) * (float(k) / float(steps)));
        }
        up(b);
        advance(0.35);
    }
    // Flour and milk in, page 3 slid in; a failure when the dough did not get there.
    ::testing::AssertionResult flourAndMilk() {
        // The flour page appears about 1 s after opening and then slides in, so 1.6 s leaves it at
        // rest and its items open to dragging.
        advance(1.6);
        dragIntoBowl(item(1, "mianfen", 1));
        // A pour lasts 2 s and the next page takes about 1 s more. The drag has already used at
        // least 0.35 s, so 2.7 s brings the total past 3 s.
        advance(2.7);
        dragIntoBowl(item(2, "niunai", 2));
        advance(2.7);
        if (dough->getStep() != ROUMIAN_STEP_OTHERS)
            return ::testing::AssertionFailure()
                   << "flour and milk did not lead to the other ingredients: step "
                   << dough->getStep();
        return ::testing::AssertionSuccess();
    }
    // The egg needs a tap after its drag, as the drag only leaves it hanging over the bowl. With
    // chocolate false on a chocolate dough, the step stays at ROUMIAN_STEP_OTHERS.
    void others(bool chocolate) {
        dragIntoBowl(item(3, "jidan"));
        tapNode(dough->part("jidan"));
        dragIntoBowl(item(3, "huangyou"));
        dragIntoBowl(item(3, "tang"));
        if (chocolate)
            dragIntoBowl(item(3, "qiaokeli"));
        advance(2.1);
    }
    // These pointers own nothing. The dough view goes away once its work is done, and dough and
    // tray must not be used after that.
    MakeView* machine = nullptr;
    MakeRouMianView* dough = nullptr;
    MakeRouMianToolView* tray = nullptr;
};

TEST_F(MakeRouMianViewTest, TheFlourPageComesAfterASecondAndNothingCanBeDraggedBefore) {
    ASSERT_TRUE(open(1));
    EXPECT_EQ(dough->getStep(), ROUMIAN_STEP_START);
    EXPECT_FALSE(tray->page(1)->isVisible());
    advance(0.5);
    down(centreOf(item(1, "mianfen", 1)));
    EXPECT_EQ(effect("drop_view"), nullptr);
    up(centreOf(item(1, "mianfen", 1)));
    // Together with the 0.5 s above this makes 1.05 s, just past the second after which the page
    // comes.
    advance(0.55);
    EXPECT_EQ(dough->getStep(), ROUMIAN_STEP_FLOUR);
    EXPECT_TRUE(tray->page(1)->isVisible());
    advance(0.5);
    EXPECT_FLOAT_EQ(tray->page(1)->getPositionY(), 0);
    down(centreOf(item(1, "mianfen", 2)));
    // An assertion that stops the test, because the next line reads through the pointer.
    ASSERT_NE(effect("drop_view"), nullptr);
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(effect("drop_view"))->getTextureName(),
              "dount/JQ/HMzhizuoguocheng/daojulan/cailiao_10.png");
    EXPECT_NE(effect("guide_head"), nullptr);
}

TEST_F(MakeRouMianViewTest, FlourPoursTheMomentTheFingerEntersTheBowlAndOnlyOnce) {
    ASSERT_TRUE(open(1));
    advance(1.6);
    Node* flour = item(1, "mianfen", 3);
    const Vec2 a = centreOf(flour), inBowl = centreOf(dough->part("wan"));
    down(a);
    move(a + Vec2(0, 40));
    EXPECT_FALSE(bowl("mianfen")->isVisible());
    move(inBowl);
    // The pour is started by the move alone, with the finger still down. The dragged copy is only
    // hidden at this point; it is removed after the finger lifts and the flight back ends.
    EXPECT_TRUE(bowl("mianfen")->isVisible());
    EXPECT_FALSE(effect("drop_view")->isVisible());
    EXPECT_EQ(effect("guide_head"), nullptr);
    EXPECT_TRUE(looping("daomianfen.mp3"));
    // The finger leaves the bowl again before it is lifted: the flour stays poured.
    move(a);
    up(a);
    advance(0.35);
    EXPECT_EQ(effect("drop_view"), nullptr);
    EXPECT_TRUE(flour->isVisible());
    // A second flour within the 2 s is refused.
    dragIntoBowl(item(1, "mianfen", 1));
    // Entries are counted because looping() would answer true for one loop as well as for two.
    int loops = 0;
    for (const auto& l : VexoSoundManager::getInstance()->getLoopEffects())
        loops += l.name == "daomianfen.mp3";
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(dough->getStep(), ROUMIAN_STEP_FLOUR);
    advance(1.4);  // 2 s after the pour
    EXPECT_FALSE(looping("daomianfen.mp3"));
    EXPECT_EQ(dough->getStep(), ROUMIAN_STEP_MILK);
    advance(1.05);
    EXPECT_FALSE(tray->page(1)->isVisible());
    EXPECT_TRUE(tray->page(2)->isVisible());
}

TEST_F(MakeRouMianViewTest, ADragThatNeverReachesTheBowlPoursNothingAndFliesBack) {
    ASSERT_TRUE(open(1));
    advance(1.6);
    Node* flour = item(1, "mianfen", 1);
    const Vec2 home = flour->getPosition();
    const Vec2 a = centreOf(flour);
    down(a);
    for (int k = 1; k <= 5; ++k) {
        frame();
        move(a + Vec2(30.0f * k, 20.0f * k));
    }
    up(a + Vec2(150, 100));
    // Right after the lift the copy still exists, as it is on its way back; 0.35 s later it is
    // gone.
    EXPECT_NE(effect("drop_view"), nullptr);
    advance(0.35);
    EXPECT_EQ(effect("drop_view"), nullptr);
    EXPECT_FALSE(bowl("mianfen")->isVisible());
    EXPECT_EQ(flour->getPosition(), home);
    // Longer than the 2 s of a pour, so a pour started by mistake would have moved the step on by
    // now.
    advance(3);
    EXPECT_EQ(dough->getStep(), ROUMIAN_STEP_FLOUR);
}

TEST_F(MakeRouMianViewTest, TheEggWaitsOverTheBowlUntilItIsTapped) {
    ASSERT_TRUE(open(1));
    ASSERT_TRUE(flourAndMilk());
    dragIntoBowl(item(3, "jidan"));
    Node* held = dough->part("jidan");
    EXPECT_TRUE(held->isVisible());
    EXPECT_FALSE(bowl("jidan")->isVisible());
    // The tray marks the egg as used as soon as it hangs over the bowl, before the tap that breaks
    // it.
    EXPECT_TRUE(child(item(3, "jidan"), "flag")->isVisible());
    EXPECT_NE(effect("click_head"), nullptr);
    EXPECT_EQ(played("jidanpo.mp3"), 0);
    EXPECT_EQ(played("dress.mp3"), 1);  // one sparkle, however long the finger stays over the bowl
    // Dropped again before the tap, it shows again.
    held->setVisible(false);
    dragIntoBowl(item(3, "jidan"));
    EXPECT_TRUE(held->isVisible());

    tapNode(held);
    EXPECT_FALSE(held->isVisible());
    EXPECT_TRUE(bowl("jidan")->isVisible());
    EXPECT_EQ(played("jidanpo.mp3"), 1);
    // Once in the bowl it is not poured again.
    dragIntoBowl(item(3, "jidan"));
    EXPECT_FALSE(held->isVisible());
}

TEST_F(MakeRouMianViewTest, AnIngredientInTheBowlCanBeDraggedAgainButIsNotPouredTwice) {
    ASSERT_TRUE(open(1));
    ASSERT_TRUE(flourAndMilk());
    dragIntoBowl(item(3, "tang"));
    EXPECT_TRUE(bowl("tang")->isVisible());
    const Vec2 a = centreOf(item(3, "tang"));
    down(a);
    ASSERT_NE(effect("drop_view"), nullptr);   // the drag starts
    EXPECT_EQ(effect("guide_head"), nullptr);  // but no hand to the bowl
    move(centreOf(dough->part("wan")));
    EXPECT_TRUE(effect("drop_view")->isVisible());  // and no pour
    up(a);
    advance(0.35);
    int loops = 0;
    for (const auto& l : VexoSoundManager::getInstance()->getLoopEffects())
        loops += l.name == "daomianfen.mp3";
    // The one loop is the first pour, still inside its 2 s; a second pour would have added another
    // entry.
    EXPECT_EQ(loops, 1);
}

TEST_F(MakeRouMianViewTest, TheSwitchIsOfferedOnlyOnceEggButterAndSugarAreAllIn) {
    // Each of the three last, the other two before it in either order.
    const std::vector<std::vector<std::string>> orders = {
        {"jidan", "huangyou", "tang"}, {"huangyou", "jidan", "tang"},
        {"tang", "huangyou", "jidan"}, {"huangyou", "tang", "jidan"},
        {"jidan", "tang", "huangyou"}, {"tang", "jidan", "huangyou"}};
    for (const auto& order : orders) {
        SCOPED_TRACE(order[0] + " " + order[1] + " " + order[2]);
        open(1);
        flourAndMilk();
        Node* knob = dough->part("kaiguan");
        const float unit = VexoScreenManager::getInstance()->getScreenSmallScale(680, 1024);
        for (size_t k = 0; k < order.size(); ++k) {
            dragIntoBowl(item(3, order[k]));
            if (order[k] == "jidan")
                tapNode(dough->part("jidan"));  // the egg goes in when it is tapped
            advance(2.1);                       // every pour has ended
            ASSERT_TRUE(bowl(order[k])->isVisible());
            // After the last ingredient the switch is on offer, so the checks below, that it is
            // not, hold only for the first two.
            if (k + 1 == order.size())
                break;
            EXPECT_EQ(dough->getStep(), ROUMIAN_STEP_OTHERS) << "after " << order[k];
            EXPECT_EQ(effect("move_head"), nullptr) << "after " << order[k];
            // Nor does a swipe on the knob start the mixer.
            const Vec2 a = centreOf(knob);
            down(a);
            // 80 units is well over the 50 that start the mixer, so a refusal here comes from the
            // missing ingredients and not from a short swipe.
            up(a + Vec2(80 * unit, 0));
            EXPECT_EQ(knob->getOpacity(), 255);
            EXPECT_FALSE(dough->part("lvdeng")->isVisible());
        }
        EXPECT_EQ(dough->getStep(), ROUMIAN_STEP_SWITCH);
        EXPECT_NE(effect("move_head"), nullptr);
    }
}

TEST_F(MakeRouMianViewTest, ChocolateIsOfferedAndNeededOnlyForChocolateDough) {
    const struct {
        int model, yanSe;
        bool chocolate;
    } cases[] = {{1, 1, false}, {2, 1, false}, {2, 2, true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(open(c.model, c.yanSe)) << c.model << c.yanSe;
        ASSERT_TRUE(flourAndMilk()) << c.model << c.yanSe;
        EXPECT_EQ(item(3, "qiaokeli")->isVisible(), c.chocolate) << c.model << c.yanSe;
        // Chocolate is left out on purpose in all three cases: the plain doughs must move on
        // without it, and the chocolate dough must wait.
        others(false);
        EXPECT_EQ(dough->getStep(), c.chocolate ? ROUMIAN_STEP_OTHERS : ROUMIAN_STEP_SWITCH)
            << c.model << c.yanSe;
        EXPECT_EQ(effect("move_head") != nullptr, !c.chocolate);
        if (!c.chocolate)
            continue;
        dragIntoBowl(item(3, "qiaokeli"));
        EXPECT_TRUE(child(item(3, "qiaokeli"), "flag")->isVisible());
        advance(0.2);
        EXPECT_EQ(dough->getStep(), ROUMIAN_STEP_SWITCH);
        EXPECT_NE(effect("move_head"), nullptr);
    }
}

TEST_F(MakeRouMianViewTest, OnlyARightwardSwipeOfFiftyUnitsStartsTheMixer) {
    ASSERT_TRUE(open(1));
    ASSERT_TRUE(flourAndMilk());
    others(false);
    ASSERT_EQ(dough->getStep(), ROUMIAN_STEP_SWITCH);
    Node* knob = dough->part("kaiguan");
    const float unit = VexoScreenManager::getInstance()->getScreenSmallScale(680, 1024);
    const Vec2 a = centreOf(knob);
    // The first swipe goes the right way but is one unit short; the second is long enough but goes
    // left.
    for (float dx : {49.0f * unit, -80.0f * unit}) {
        down(a);
        move(a + Vec2(dx, 0));
        up(a + Vec2(dx, 0));
        advance(0.6);
        EXPECT_EQ(knob->getOpacity(), 255) << dx;
        EXPECT_FALSE(dough->part("lvdeng")->isVisible()) << dx;
    }
    down(a);
    // There is no move between touch and lift, so the distance is taken from where the finger is
    // lifted.
    up(a + Vec2(50.5f * unit, 0));
    // An opacity of 254 instead of 255 marks the knob as already switched.
    EXPECT_EQ(knob->getOpacity(), 254);
    EXPECT_TRUE(dough->part("lvdeng")->isVisible());
    EXPECT_TRUE(looping("jiaobanji.mp3"));
    EXPECT_FALSE(bowl("mianfen")->isVisible());
    EXPECT_TRUE(bowl("jiaobanmian")->isVisible());
    advance(2.1);
    EXPECT_FALSE(looping("jiaobanji.mp3"));
    EXPECT_TRUE(dough->part("mianliu")->isVisible());
    EXPECT_EQ(dough->getStep(), ROUMIAN_STEP_SWITCH);
    advance(1.0);
    EXPECT_EQ(dough->getStep(), ROUMIAN_STEP_KNEAD);
    EXPECT_FALSE(dough->part("mianliu")->isVisible());
    EXPECT_TRUE(dough->part("jindutiao")->isVisible());
    EXPECT_EQ(dough->part("kaiguan")->getPosition(), dough->part("kai")->getPosition());
}

TEST_F(MakeRouMianViewTest, HundredAndTwentyEightMovesOnTheHandleKneadTheDoughWhateverTheirLength) {
    for (float stride : {0.0f, 1.0f, 300.0f}) {
        ASSERT_TRUE(open(1)) << stride;
        ASSERT_TRUE(flourAndMilk()) << stride;
        others(false);
        // This stands in for the swipe: the knob gets the opacity a successful swipe leaves, then
        // the mixing is started directly. Mixing takes a little over 2 s and the flowing dough
        // about 1 s, hence the 3.1 s below.
        dough->part("kaiguan")->setOpacity(254);
        dough->addJiaoBanAction();
        advance(3.1);
        ASSERT_EQ(dough->getStep(), ROUMIAN_STEP_KNEAD);
        auto* bar = dynamic_cast<engine::LoadingBar*>(child(dough->part("jindutiao"), "loading"));
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->getPercent(), 0);
        const Vec2 a = centreOf(dough->part("xuanzhuan"));
        down(a);
        // Odd moves go out by the stride and even ones come back. With stride 0 the finger stays
        // in place, and the moves must count all the same.
        for (int k = 1; k <= 127; ++k)
            move(a + Vec2(k % 2 ? stride : 0, 0));
        EXPECT_EQ(dough->getStep(), ROUMIAN_STEP_KNEAD) << stride;
        // Each move adds 2 to the opacity, so 127 moves give 254 and the bar shows 254 / 2.55,
        // about 99.6 percent. The 128th would make 256, which is held at 255 and ends the
        // kneading.
        EXPECT_EQ(dough->part("miantuan")->getOpacity(), 254) << stride;
        EXPECT_NEAR(bar->getPercent(), 254 / 2.55, 0.01) << stride;
        move(a);
        EXPECT_EQ(dough->getStep(), ROUMIAN_STEP_GATE) << stride;
        EXPECT_FALSE(dough->part("jindutiao")->isVisible());
        EXPECT_EQ(dough->part("mianhu")->getOpacity(), 0);
        move(a);  // no more kneading once the dough is ready
        EXPECT_EQ(dough->part("miantuan")->getOpacity(), 255);
        up(a);
    }
}

TEST_F(MakeRouMianViewTest, TheGateLetsTheDoughOutAndTheMachineGoesOnToTheMold) {
    ASSERT_TRUE(open(1));
    // The timed change from the start step to the flour step must be over first, or it would
    // replace the kneading step set next.
    advance(1.1);
    dough->changeStep(ROUMIAN_STEP_KNEAD);
    for (int k = 0; k < 128; ++k)
        dough->addRouMianAction();
    ASSERT_EQ(dough->getStep(), ROUMIAN_STEP_GATE);
    EXPECT_TRUE(dough->part("zhamen_kai")->isVisible());
    EXPECT_FALSE(dough->part("zhamen")->isVisible());
    tapNode(dough->part("zhamen_kai"));
    EXPECT_EQ(played("kaizhamen.mp3"), 1);
    // The dough is done between 1.45 and 1.55 s after the tap, so the two checks enclose that
    // moment.
    advance(1.45);
    EXPECT_EQ(dough->getStep(), ROUMIAN_STEP_GATE);
    advance(0.1);
    EXPECT_EQ(dough->getStep(), ROUMIAN_STEP_DONE);
    EXPECT_EQ(dough->part("miantuan")->getPosition(), Vec2(540, 410));
    EXPECT_EQ(machine->getStep(), MAKE_STEP_DOUGH);
    advance(0.55);
    EXPECT_EQ(machine->getStep(), MAKE_STEP_MOLD);
    // The station is looked for by type among the machine's children, because the dough pointer
    // may no longer be used once the machine has moved on.
    for (const auto& c : machine->getChildren())
        EXPECT_EQ(dynamic_cast<MakeRouMianView*>(c.get()), nullptr);
    auto* ring = dynamic_cast<engine::Sprite*>(
        child(child(machine->getUINode(), "jiqi_animte"), "tiantianquan"));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->getTextureName(), "dount/JQ/HMzhizuoguocheng/mianhu/miantuan_2.png");
}

}  // namespace
