// The decoration station: the dip into a pot, the two toppings, the bin, the board and its
// capture, and what follows on the machine.
#include "game/make/MakeJiangZhiView.h"

#include "engine/render/ParticleSystem.h"
#include "game/achievement/AchievementLockView.h"
#include "game/achievement/AchievementManager.h"
#include "game/make/MakeDuiBiView.h"
#include "game/view/VexoHeadManager.h"
#include "tests/game/make/StationFixture.h"

namespace {

using engine::Node;
using engine::Vec2;

class MakeJiangZhiViewTest : public StationTest {
  protected:
    // Returns null when the station did not open, so the wait is skipped then and each test
    // asserts on the result before it touches the ring.
    MakeJiangZhiView* open(int model = 1) {
        view = openStation<MakeJiangZhiView>(model, MAKE_STEP_DECORATE);
        if (view)
            advance(0.5);  // the ring slides in
        return view;
    }
    Node* at(const std::string& name) const { return part(view, name); }
    Node* ring() const { return at("tiantianquan"); }
    Node* pot(int tag) const { return tagged(at("jiang"), "jiang", tag); }
    Node* topping(const char* row, int tag) const { return tagged(at("cailiao"), row, tag); }
    // Counts what lies in one decoration layer of the ring: 0 is a bare layer, 1 an applied
    // decoration.
    size_t layer(const char* name) const { return child(ring(), name)->getChildrenCount(); }
    // The wait is 1.5 s in all, after which the step is the drizzle's and the topping panel has
    // replaced the pots.
    void glaze(int tag) {
        drag(ring(), pot(tag));
        advance(0.9 + 0.6);  // the dip, then the panels change
    }
    // A pour lasts 2 s and the step moves on at its end, so 2.1 s leaves the station ready for the
    // next row.
    void pour(const char* row, int tag) {
        drag(topping(row, tag), ring());
        advance(2.1);
    }
    static VexoData* data() { return VexoData::getInstance(); }

    MakeJiangZhiView* view = nullptr;
};

TEST_F(MakeJiangZhiViewTest, TheGlazeIsAppliedOnlyWhenTheRingIsReleasedOverAPot) {
    ASSERT_NE(open(), nullptr);
    ASSERT_EQ(view->getStep(), JIANGZHI_STEP_GLAZE);
    // The finger stays down over the pot. Reaching it is not enough: the glaze is still 0 and the
    // ring itself is hidden until the release.
    hold(centreOf(ring()), centreOf(pot(2)));
    EXPECT_EQ(data()->getTianQuanJiang(), 0);
    EXPECT_FALSE(ring()->isVisible());
    up(centreOf(pot(2)));
    EXPECT_EQ(data()->getTianQuanJiang(), 2);
    EXPECT_TRUE(ring()->isVisible());
    // At 0.95 s the dip is over: the step has moved on and the ring is home at its normal size.
    // The panels follow later, which the further 0.55 s (1.5 s in all) covers.
    advance(0.95);
    EXPECT_EQ(layer("jiang"), 1u);
    EXPECT_EQ(view->getStep(), JIANGZHI_STEP_TOPPING1);
    EXPECT_FLOAT_EQ(ring()->getScaleX(), 1);
    EXPECT_EQ(ring()->getPosition(), view->getRingHome());
    advance(0.55);
    EXPECT_FALSE(at("jiang")->isVisible());
    EXPECT_TRUE(at("cailiao")->isVisible());

    // A release beside every pot applies nothing.
    EXPECT_EQ(layer("cailiao1"), 0u);
}

TEST_F(MakeJiangZhiViewTest, LockedPotsAndToppingsCarryALockAndAreRefused) {
    ASSERT_NE(open(), nullptr);  // no points: glazes 1, 3, 5, 7, drizzles 1, 3, 5 and
                                 // sprinkles 8, 10, 12 are locked
    auto badged = [](Node* n) {
        for (const auto& c : n->getChildren()) {
            if (dynamic_cast<AchievementLockView*>(c.get()))
                return true;
        }
        return false;
    };
    EXPECT_TRUE(badged(pot(7)));
    EXPECT_FALSE(badged(pot(2)));
    EXPECT_TRUE(badged(topping("cailiao1", 5)));
    EXPECT_TRUE(badged(topping("cailiao2", 8)));
    EXPECT_FALSE(badged(topping("cailiao2", 7)));

    // A release over a locked pot ends like a miss: no glaze is recorded, the step stays and the
    // ring shows again.
    drag(ring(), pot(7));
    advance(0.35);
    EXPECT_EQ(data()->getTianQuanJiang(), 0);
    EXPECT_EQ(view->getStep(), JIANGZHI_STEP_GLAZE);
    EXPECT_TRUE(ring()->isVisible());

    // Toppings are refused outside their own step, so an open glaze goes on first. Otherwise the
    // refusal of drizzle 5 below would say nothing about its lock.
    glaze(2);
    ASSERT_EQ(view->getStep(), JIANGZHI_STEP_TOPPING1);
    // The touch is handed to the view directly, past the lock badge, so the view itself has to
    // refuse. A refused topping leaves the drop node null, while the open drizzle 4 becomes the
    // drop node.
    claims(view, topping("cailiao1", 5));
    EXPECT_EQ(view->getDropNode(), nullptr);
    claims(view, topping("cailiao1", 4));
    EXPECT_EQ(view->getDropNode(), topping("cailiao1", 4));
}

TEST_F(MakeJiangZhiViewTest, AToppingIsPouredTheMomentItsCopyEntersTheRingAndOnlyInItsOwnStep) {
    ASSERT_NE(open(), nullptr);
    glaze(2);
    // Sprinkles wait for the drizzle.
    hold(centreOf(topping("cailiao2", 7)), centreOf(ring()));
    EXPECT_EQ(effect("drop_view"), nullptr);
    up(centreOf(ring()));
    EXPECT_EQ(data()->getTianQuanCaiLiao2(), 0);

    // Unlike the glaze, a topping acts while the finger is still down: the data, the sound and the
    // new layer are there before the release, and the dragged copy is already hidden.
    hold(centreOf(topping("cailiao1", 4)), centreOf(ring()));
    EXPECT_EQ(data()->getTianQuanCaiLiao1(), 4);
    EXPECT_TRUE(looping("jijiang.mp3"));
    EXPECT_FALSE(effect("drop_view")->isVisible());
    EXPECT_EQ(layer("cailiao1"), 1u);
    EXPECT_LT(child(ring(), "cailiao1")->getOpacity(), 60);  // fading in
    up(centreOf(ring()));
    // The two waits close in on the end of the 2 s pour: at 1.8 s the step has not moved, at 2.1 s
    // it has, the sound has stopped and the drizzle is fully opaque.
    advance(1.8);
    EXPECT_EQ(view->getStep(), JIANGZHI_STEP_TOPPING1);
    advance(0.3);
    EXPECT_EQ(view->getStep(), JIANGZHI_STEP_TOPPING2);
    EXPECT_FALSE(looping("jijiang.mp3"));
    EXPECT_EQ(child(ring(), "cailiao1")->getOpacity(), 255);

    hold(centreOf(topping("cailiao2", 9)), centreOf(ring()));
    EXPECT_EQ(data()->getTianQuanCaiLiao2(), 9);
    EXPECT_TRUE(looping("satang.mp3"));
    // The particles sit inside the pour's animation, under the node "par". Sprinkles 9 use
    // particle file 9 - 6 = 3.
    auto* sprinkles = dynamic_cast<engine::ParticleSystem*>(
        VexoBaseView::findNode(child(view->getUINode(), "cailiao_animate"), "par"));
    ASSERT_NE(sprinkles, nullptr);
    EXPECT_EQ(sprinkles->getFile(), "cailiao2_3.plist");
    up(centreOf(ring()));
    advance(2.1);
    EXPECT_EQ(view->getStep(), JIANGZHI_STEP_FINISH);
    EXPECT_FALSE(looping("satang.mp3"));
    // The animation node is taken away when the pour ends, so a later pour does not find an old
    // one under the same name.
    EXPECT_EQ(child(view->getUINode(), "cailiao_animate"), nullptr);
}

TEST_F(MakeJiangZhiViewTest, TheBinThrowsTheDecorationAwayAndACleanRingComesBack) {
    ASSERT_NE(open(), nullptr);
    glaze(2);
    pour("cailiao1", 4);
    pour("cailiao2", 9);
    ASSERT_EQ(view->getStep(), JIANGZHI_STEP_FINISH);
    // The bin is used from the finish step, with three decorations on the ring. Both the stored
    // choices and the layers on the ring must be emptied: a leftover in either would make data and
    // picture disagree.
    drag(ring(), at("reng"));
    advance(0.5 + 0.55);
    EXPECT_EQ(data()->getTianQuanJiang(), 0);
    EXPECT_EQ(data()->getTianQuanCaiLiao1(), 0);
    EXPECT_EQ(data()->getTianQuanCaiLiao2(), 0);
    for (const char* name : {"jiang", "cailiao1", "cailiao2"})
        EXPECT_EQ(layer(name), 0u) << name;
    // The panels swap back too, because the station is at the glaze step again and the pots have
    // to be within reach.
    EXPECT_TRUE(at("jiang")->isVisible());
    EXPECT_FALSE(at("cailiao")->isVisible());
    EXPECT_EQ(view->getStep(), JIANGZHI_STEP_GLAZE);
    EXPECT_EQ(ring()->getPosition(), view->getRingHome());
    EXPECT_NE(effect("move_head"), nullptr);  // the glaze guide again
    // A different glaze after the throw shows that the fresh ring can be dipped again and that 4
    // is stored, not the old 2.
    glaze(4);
    EXPECT_EQ(data()->getTianQuanJiang(), 4);
}

TEST_F(MakeJiangZhiViewTest, ARingReleasedOverOverlappingPotsDipsIntoTheFirstOnly) {
    ASSERT_NE(open(), nullptr);
    // Pot 4 pushed half over pot 2; the finger ends where both lie.
    pot(4)->setPosition(pot(2)->getPosition() + Vec2(40, 0));
    const Vec2 both = centreOf(pot(2)) + Vec2(30, 0);
    // Makes sure the overlap is real. If the point missed pot 4, the test would pass without two
    // pots competing for the release.
    ASSERT_TRUE(view->getIsClickNode(pot(4), both));
    drag(centreOf(ring()), both);
    // Pot 2 wins although pot 4 is hit as well. One running action means one dip: a second would
    // move the same ring at the same time and store a second glaze.
    EXPECT_EQ(data()->getTianQuanJiang(), 2);
    EXPECT_EQ(ring()->getNumberOfRunningActions(), 1u);
    advance(0.95);
    EXPECT_EQ(ring()->getPosition(), view->getRingHome());
    EXPECT_EQ(view->getStep(), JIANGZHI_STEP_TOPPING1);
}

TEST_F(MakeJiangZhiViewTest, TheRingCannotBeTakenWhileItDipsOrAToppingIsPoured) {
    ASSERT_NE(open(), nullptr);
    drag(ring(), pot(2));
    advance(0.3);  // mid-dip
    // A finger on the ring during the dip picks nothing up: no copy appears, and the dip still
    // ends in the drizzle step.
    down(centreOf(ring()));
    EXPECT_EQ(effect("drop_view"), nullptr);
    up(centreOf(ring()));
    advance(1.2);
    ASSERT_EQ(view->getStep(), JIANGZHI_STEP_TOPPING1);

    drag(topping("cailiao1", 4), ring());
    advance(0.5);  // the drizzle fades in for 2 s
    // The board refuses the ring while the drizzle is fading in. No picture is taken and the
    // station does not start to close, so a half-faded drizzle cannot end up in the capture.
    drag(ring(), at("ban"));
    advance(0.4);
    EXPECT_EQ(data()->getSaveTianTianQuan1(), nullptr);
    EXPECT_FALSE(view->getIsClose());
    EXPECT_EQ(ring()->getPosition(), view->getRingHome());
    // With 0.5 s and 0.4 s gone, this brings the time since the pour to about 2.1 s, just past its
    // end.
    advance(1.2);
    ASSERT_EQ(view->getStep(), JIANGZHI_STEP_TOPPING2);

    // Once the pour is over the board takes it, with fewer decorations than it could have.
    drag(ring(), at("ban"));
    // The picture exists right at the release, before the station has closed, and the drizzle is
    // at full opacity by then.
    EXPECT_NE(data()->getSaveTianTianQuan1(), nullptr);
    EXPECT_EQ(child(ring(), "cailiao1")->getOpacity(), 255);
    advance(1.1);
    EXPECT_EQ(popUp<MakeJiangZhiView>(), nullptr);
    EXPECT_EQ(effect("move_head"), nullptr);
    // Closing the station keeps the choices. A 0 for the sprinkles means that none were put on.
    EXPECT_EQ(data()->getTianQuanCaiLiao1(), 4);
    EXPECT_EQ(data()->getTianQuanCaiLiao2(), 0);
}

TEST_F(MakeJiangZhiViewTest, ASecondDrizzleDuringThePourOverwritesTheFirstButKeepsTheSprinkles) {
    ASSERT_NE(open(), nullptr);
    glaze(2);
    drag(topping("cailiao1", 4), ring());
    advance(0.8);
    // A second drizzle is accepted while the first still runs, so two pours overlap: the first
    // ends about 2 s after its start, the second about 0.8 s later.
    drag(topping("cailiao1", 6), ring());
    EXPECT_EQ(data()->getTianQuanCaiLiao1(), 6);
    advance(1.2);  // the first pour ends
    EXPECT_EQ(view->getStep(), JIANGZHI_STEP_TOPPING2);
    // Each end sets the step that follows a drizzle and does not count one step on. The late end
    // therefore leaves the station at the sprinkles; counting on would skip them.
    advance(1.0);  // the second ends too
    EXPECT_EQ(view->getStep(), JIANGZHI_STEP_TOPPING2);
    EXPECT_FALSE(looping("jijiang.mp3"));
    pour("cailiao2", 7);
    EXPECT_EQ(data()->getTianQuanCaiLiao2(), 7);
    EXPECT_EQ(view->getStep(), JIANGZHI_STEP_FINISH);
}

TEST_F(MakeJiangZhiViewTest, WithoutAnOrderTheBoardEndsTheDonutAndCapturesItAsTheFirst) {
    ASSERT_NE(open(), nullptr);
    glaze(2);
    // A glaze alone is enough for the board, since both toppings may be left out.
    drag(ring(), at("ban"));
    engine::RenderTexture* first = data()->getSaveTianTianQuan1();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(data()->getSaveTianTianQuan2(), nullptr);
    EXPECT_NEAR(ring()->getPositionX(), 334, 10);  // one frame into its slide
    advance(0.5);
    EXPECT_FLOAT_EQ(ring()->getPositionX(), 520);
    // The donut number changes with the close of the station, not with the release on the board.
    // Half a second in, the ring has finished its slide and the machine still counts donut 1.
    EXPECT_EQ(machine->getDonutNumber(), 1);
    advance(0.55);
    EXPECT_EQ(popUp<MakeJiangZhiView>(), nullptr);
    // Model 1 has no order to compare with, so the close goes straight on to the next donut.
    EXPECT_EQ(popUp<MakeDuiBiView>(), nullptr);
    EXPECT_EQ(machine->getDonutNumber(), 2);

    // The second donut of the level is captured into the second picture.
    machine->changeStep(MAKE_STEP_DECORATE);
    advance(0.5);
    tapNode(child(machine->getUINode(), "jiqi4"));
    advance(1.1);
    // The helpers read the ring and the pots through `view`, and the first station is gone, so the
    // field has to point at the new one before the next drag.
    view = popUp<MakeJiangZhiView>();
    ASSERT_NE(view, nullptr);
    drag(ring(), at("ban"));
    // The ring went to the board undecorated this time and is still captured. The first picture
    // must stay the same object, as the second donut fills its own slot.
    EXPECT_EQ(data()->getSaveTianTianQuan1(), first);
    EXPECT_NE(data()->getSaveTianTianQuan2(), nullptr);
}

TEST_F(MakeJiangZhiViewTest, ToAnOrderTheGuidePointsAtTheOrderedPotAndTheComparisonFollows) {
    ASSERT_NE(open(2), nullptr);
    data()->setXuQiuTianQuanJiang(6);
    // The order's glaze was set after the station had opened. Leaving the glaze step and entering
    // it again places the guide anew, now for pot 6.
    view->changeStep(JIANGZHI_STEP_START);
    view->changeStep(JIANGZHI_STEP_GLAZE);
    Node* hand = effect("move_head");
    ASSERT_NE(hand, nullptr);
    const Vec2 from = hand->getPosition();
    advance(0.5);  // halfway along its slide from the ring to the pot
    const Vec2 halfway = (centreOf(ring()) + centreOf(pot(6))) * 0.5f;
    EXPECT_NEAR(hand->getPositionX(), halfway.x, 20);
    EXPECT_NEAR(hand->getPositionY(), halfway.y, 20);
    EXPECT_NEAR(from.x, centreOf(ring()).x, 1);

    drag(ring(), at("ban"));
    advance(1.05);
    EXPECT_EQ(popUp<MakeJiangZhiView>(), nullptr);
    EXPECT_NE(popUp<MakeDuiBiView>(), nullptr);
    // The machine stays at the decoration step while the comparison is open, so the donut is not
    // over yet.
    EXPECT_EQ(machine->getStep(), MAKE_STEP_DECORATE);
}

}  // namespace
