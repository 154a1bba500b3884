// The order card: no order, a new order presented by its pop-up, and the card's zoom.
#include "game/make/MakeTitleView.h"

#include "game/make/MakeTitleOpenView.h"
#include "tests/game/make/MakeFixture.h"

namespace {

using engine::Node;

// Follows an order from entering the machine to the end of the level: the values land in the
// shared game data, a pop-up presents them while it blocks touches, then the small card takes
// over. Time moves only through advance(), so each test steps to just before or after a change.
// Touches go straight to one view, which shows whether that view claims them.
class MakeTitleViewTest : public MakeTest {
  protected:
    // Searches the machine's direct children by type. A null result is a valid answer here: it
    // means that no order is being presented.
    MakeTitleOpenView* popUp() const {
        for (const auto& c : machine->getChildren()) {
            if (auto* v = dynamic_cast<MakeTitleOpenView*>(c.get()))
                return v;
        }
        return nullptr;
    }
    Node* card() const { return child(machine->getTitleView()->getUINode(), "xuqiu"); }
    // Sends the release only after a claimed press, as a dispatcher would, so a claimed offer is a
    // whole tap and a refused one leaves no release behind.
    bool offerTouch(VexoBaseView* view, const engine::Vec2& at) {
        engine::Touch touch(0, at);
        const bool claimed = view->onTouchBegan(&touch, nullptr);
        if (claimed)
            view->onTouchEnded(&touch, nullptr);
        return claimed;
    }

    // Set by each test through enterMachine(); popUp() and card() dereference it, so they must not
    // be called earlier.
    MakeView* machine = nullptr;
};

TEST_F(MakeTitleViewTest, WithoutAnOrderTheDoughStationStartsAtOnceAndTheCardStaysHidden) {
    VexoData* data = VexoData::getInstance();
    data->setXuQiuTianQuanYangShi(3);
    data->setXuQiuTianQuanJiang(5);
    // A flavour other than 1 is stored first, so the check below proves that entering resets it,
    // while the stored order values 3 and 5 stay as they were.
    data->setTianQuanYanSe(2);
    machine = enterMachine(1);
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->getStep(), MAKE_STEP_DOUGH);
    EXPECT_EQ(data->getTianQuanYanSe(), 1);
    EXPECT_EQ(data->getXuQiuTianQuanYangShi(), 3);
    EXPECT_EQ(data->getXuQiuTianQuanJiang(), 5);
    EXPECT_EQ(popUp(), nullptr);
    advance(5);
    EXPECT_FALSE(machine->getTitleView()->getUINode()->isVisible());
    EXPECT_FALSE(card()->isVisible());
}

TEST_F(MakeTitleViewTest, ANewOrderIsStoredPaintedAndPresentedBeforeTheDoughStation) {
    // Seeded before entering, because the order is drawn on the way in. The checks use ranges and
    // compare stored values with each other, so they do not depend on which numbers this seed
    // yields.
    std::srand(5);
    machine = enterMachine(2);
    VexoData* data = VexoData::getInstance();
    EXPECT_EQ(machine->getStep(), MAKE_STEP_ORDER);
    EXPECT_GE(data->getXuQiuTianQuanYangShi(), 1);
    EXPECT_LE(data->getXuQiuTianQuanYangShi(), 2);  // shapes 3 and 4 are locked at first
    EXPECT_GE(data->getXuQiuTianQuanCaiLiao2(), 7);
    EXPECT_EQ(data->getTianQuanYanSe(), data->getXuQiuTianQuanYanSe());
    // The card's donut shows the order.
    auto* donut = dynamic_cast<engine::Sprite*>(child(card(), "tiantianquan"));
    ASSERT_NE(donut, nullptr);
    EXPECT_EQ(donut->getTextureName(),
              "dount/JQ/ZScaozuo/" + std::to_string(data->getXuQiuTianQuanYangShi()) +
                  "/3/tianquan_" + std::to_string(data->getXuQiuTianQuanYanSe()) + ".png");

    MakeTitleOpenView* open = popUp();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->getLocalZOrder(), 200);
    EXPECT_EQ(machine->getTitleView()->getLocalZOrder(), 100);
    const engine::Vec2 station = centreOf(child(machine->getUINode(), "jiqi1"));
    // Hidden for 1.5 s, presented until 3.75 s: touches are claimed all along.
    double elapsed = 0;
    for (double t : {0.1, 1.4, 1.6, 2.8, 3.7}) {
        // advance() takes a time span while the table holds moments, hence the difference: going
        // from 1.4 to 1.6 advances by 0.2 s.
        advance(t - elapsed);
        elapsed = t;
        ASSERT_EQ(popUp(), open) << t;
        EXPECT_EQ(open->getUINode()->isVisible(), t > 1.5) << t;
        // The tap is aimed at the dough station beneath, the place where a touch slipping through
        // would matter most.
        EXPECT_TRUE(offerTouch(open, station)) << t;
        EXPECT_EQ(machine->getStep(), MAKE_STEP_ORDER) << t;
        EXPECT_FALSE(machine->getTitleView()->getUINode()->isVisible()) << t;
    }
    advance(0.1);  // 3.8 s
    EXPECT_EQ(popUp(), nullptr);
    EXPECT_EQ(machine->getStep(), MAKE_STEP_DOUGH);
    EXPECT_TRUE(machine->getTitleView()->getUINode()->isVisible());
    EXPECT_TRUE(card()->isVisible());
    EXPECT_NE(child(machine->getUINode(), "select_map"), nullptr);
}

TEST_F(MakeTitleViewTest, TheCardEnlargesOnReleaseAndTheNextTouchAnywhereShrinksIt) {
    machine = enterMachine(2);
    advance(kPastOrder);
    MakeTitleView* title = machine->getTitleView();
    const engine::Vec2 onCard = centreOf(card());
    const engine::Vec2 elsewhere = centreOf(child(machine->getUINode(), "jiqi3"));
    // The opacity doubles as the card's state: 255 is small and at rest, 254 is pressed or
    // enlarged, 253 is shrinking. The one-step differences are invisible, but code that fades the
    // card would disturb them.
    EXPECT_EQ(card()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(card()->getScaleX(), 0.5f);
    EXPECT_FALSE(offerTouch(title, elsewhere));

    engine::Touch press(0, onCard);
    ASSERT_TRUE(title->onTouchBegan(&press, nullptr));
    EXPECT_EQ(card()->getOpacity(), 254);
    advance(0.3);
    EXPECT_FLOAT_EQ(card()->getScaleX(), 0.5f);  // only the release enlarges it
    title->onTouchEnded(&press, nullptr);
    advance(0.3);
    EXPECT_FLOAT_EQ(card()->getScaleX(), 1.0f);

    // The next touch, wherever it is, shrinks it and still goes on to the machine.
    EXPECT_FALSE(offerTouch(title, elsewhere));
    EXPECT_EQ(card()->getOpacity(), 253);
    // Only 0.1 s into the shrinking, so the card must still refuse a touch on itself; after 0.25 s
    // in all it is back at 255 and can be pressed again.
    advance(0.1);
    EXPECT_FALSE(offerTouch(title, centreOf(card())));  // shrinking: ignored
    EXPECT_EQ(card()->getOpacity(), 253);
    advance(0.15);
    EXPECT_EQ(card()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(card()->getScaleX(), 0.5f);
    EXPECT_TRUE(offerTouch(title, centreOf(card())));
    EXPECT_EQ(card()->getOpacity(), 254);
}

TEST_F(MakeTitleViewTest, TheSecondDonutGetsAFreshOrderAndTheCardGoesWithTheLevel) {
    machine = enterMachine(2);
    advance(kPastOrder);
    for (MAKE_STEP step : {MAKE_STEP_MOLD, MAKE_STEP_FRY, MAKE_STEP_DECORATE, MAKE_STEP_DONE})
        machine->changeStep(step);
    // Finishing the first donut leads straight back to the order step, so DONE is not seen here;
    // only the second donut stays at DONE.
    EXPECT_EQ(machine->getStep(), MAKE_STEP_ORDER);
    EXPECT_NE(popUp(), nullptr);
    advance(kPastOrder);
    EXPECT_EQ(machine->getStep(), MAKE_STEP_DOUGH);
    EXPECT_EQ(popUp(), nullptr);
    for (MAKE_STEP step : {MAKE_STEP_MOLD, MAKE_STEP_FRY, MAKE_STEP_DECORATE, MAKE_STEP_DONE})
        machine->changeStep(step);
    EXPECT_EQ(popUp(), nullptr);
    EXPECT_FALSE(machine->getTitleView()->isVisible());
    // Waits as long as an order would take, to show that no third donut starts late.
    advance(kPastOrder);
    EXPECT_EQ(machine->getStep(), MAKE_STEP_DONE);
}

}  // namespace
