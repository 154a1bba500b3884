// The mold station: the dough onto the press, a shape, the lever, the press and the close.
#include "game/make/MakeMoJuView.h"

#include "engine/scene/Sprite.h"
#include "game/achievement/AchievementLockView.h"
#include "game/achievement/AchievementManager.h"
#include "game/view/VexoHeadManager.h"
#include "tests/game/make/StationFixture.h"

namespace {

using engine::Node;

class MakeMoJuViewTest : public StationTest {
  protected:
    MakeMoJuView* open(int model = 1) {
        view = openStation<MakeMoJuView>(model, MAKE_STEP_MOLD);
        return view;
    }
    Node* at(const std::string& name) const { return part(view, name); }
    Node* shape(int tag) const { return tagged(view->getUINode(), "xingzhuang", tag); }
    // The press target "miantuan_ya" is in place from the start, nearly transparent, so the dough
    // has something to be dropped on.
    void doughOntoThePress() { drag(at("miantuan"), at("miantuan_ya")); }
    int shapePicked() const { return VexoData::getInstance()->getTianQuanYangShi(); }

    MakeMoJuView* view = nullptr;
};

TEST_F(MakeMoJuViewTest, ShapesArePickedOnlyWithTheDoughOnThePressAndBeforeTheLever) {
    ASSERT_NE(open(), nullptr);
    // Opacity tells whether the dough lies on the press: 1 is empty, 255 is loaded. The dough it
    // came from goes the other way, to 0.
    EXPECT_EQ(at("miantuan_ya")->getOpacity(), 1);
    tapOn(shape(2));
    // The stored shape is 1 before anything was picked, so the value alone does not show a pick.
    // The hidden mark does.
    EXPECT_EQ(shapePicked(), 1);  // the default: nothing picked
    EXPECT_FALSE(at("flag")->isVisible());

    doughOntoThePress();
    EXPECT_EQ(at("miantuan_ya")->getOpacity(), 255);
    EXPECT_EQ(at("miantuan")->getOpacity(), 0);
    advance(0.4);  // the copy's flight back
    EXPECT_EQ(effect("drop_view"), nullptr);
    tapOn(shape(2));
    EXPECT_EQ(shapePicked(), 2);
    EXPECT_TRUE(at("flag")->isVisible());
    // The last pick wins and the mark moves under it.
    tapOn(shape(1));
    EXPECT_EQ(shapePicked(), 1);
    EXPECT_FLOAT_EQ(at("flag")->getPositionX(), shape(1)->getPositionX());

    // Pulling the lever swaps "guan" for "kai" and fixes the shape: the tap on shape 2 that
    // follows leaves 1 stored.
    tapOn(at("guan"));
    EXPECT_FALSE(at("guan")->isVisible());
    EXPECT_TRUE(at("kai")->isVisible());
    tapOn(shape(2));
    EXPECT_EQ(shapePicked(), 1);
}

TEST_F(MakeMoJuViewTest, TheLeverWaitsForAShape) {
    ASSERT_NE(open(), nullptr);
    doughOntoThePress();
    advance(0.4);
    audio.clear();
    // Dough is on the press but no shape was tapped. The default shape 1 does not count as a pick,
    // so the lever stays up and silent.
    tapOn(at("guan"));
    EXPECT_TRUE(at("guan")->isVisible());
    EXPECT_EQ(played("yamian.mp3"), 0);
}

TEST_F(MakeMoJuViewTest, DoughReleasedBesideThePressFliesBackAndShowsAgain) {
    ASSERT_NE(open(), nullptr);
    const engine::Vec2 home = centreOf(at("miantuan"));
    // The dough itself is hidden while its copy follows the finger. A miss must bring it back at
    // full opacity, unlike a landing on the press, which leaves it at 0.
    hold(home, home + engine::Vec2(0, 300));
    EXPECT_FALSE(at("miantuan")->isVisible());
    EXPECT_NE(effect("drop_view"), nullptr);
    up(home + engine::Vec2(0, 300));
    advance(0.4);
    EXPECT_EQ(effect("drop_view"), nullptr);
    EXPECT_TRUE(at("miantuan")->isVisible());
    EXPECT_EQ(at("miantuan")->getOpacity(), 255);
    EXPECT_EQ(at("miantuan_ya")->getOpacity(), 1);
}

TEST_F(MakeMoJuViewTest, ALockedShapeCarriesALockAndCannotBePicked) {
    ASSERT_NE(open(), nullptr);  // no points: shapes 3 and 4 are locked
    doughOntoThePress();
    advance(0.4);
    for (int tag : {1, 2, 3, 4}) {
        bool badge = false;
        for (const auto& c : shape(tag)->getChildren())
            badge = badge || dynamic_cast<AchievementLockView*>(c.get());
        // A badge is expected exactly on tags 3 and 4, so an open shape with a lock fails as well
        // as a locked one without.
        EXPECT_EQ(badge, tag >= 3) << tag;
    }
    // Asked directly, past the badge that takes the finger first.
    claims(view, shape(3));
    // A refused shape leaves the click node null. The open shape 2 is claimed by the same call,
    // which rules out that the view refuses shapes altogether at this point.
    EXPECT_EQ(view->getClickNode(), nullptr);
    claims(view, shape(2));
    EXPECT_EQ(view->getClickNode(), shape(2));
}

TEST_F(MakeMoJuViewTest, ToAnOrderTheHandPointsAtTheOrderedShape) {
    AchievementManager::getInstance()->setAchievementNum(390);  // every shape open
    ASSERT_NE(open(2), nullptr);
    // The order is set before the dough lands, because the landing is what brings up the hand.
    VexoData::getInstance()->setXuQiuTianQuanYangShi(3);
    doughOntoThePress();
    Node* hand = effect("click_head");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getPosition(), VexoHeadManager::getHeadPoint(shape(3), HEADPOSITION_CENTER));
    // Any open shape may still be picked.
    tapOn(shape(1));
    EXPECT_EQ(shapePicked(), 1);
}

TEST_F(MakeMoJuViewTest, ThePressTurnsOutTheRingOfThePickedShapeAndMovesTheMachineOn) {
    ASSERT_NE(open(), nullptr);
    // The flavour is changed after the station opened and still counts, as the ring's picture is
    // chosen when the lever is pulled. Shape 2 in flavour 2 gives picture 2 * 1 + 2 = 4.
    VexoData::getInstance()->setTianQuanYanSe(2);
    doughOntoThePress();
    advance(0.4);
    tapOn(shape(2));
    audio.clear();
    tapOn(at("guan"));
    EXPECT_EQ(played("yamian.mp3"), 1);
    auto* ring = dynamic_cast<engine::Sprite*>(at("tiantianquan"));
    EXPECT_EQ(ring->getTextureName(), "dount/JQ/XZcaozuo/chengxing/chengxing_4.png");
    EXPECT_FALSE(ring->isVisible());
    // The ring gets its picture at once but stays hidden until the press is down: still hidden at
    // 0.45 s, out at 0.55 s. The dough on the press disappears with that change, so the two are
    // not seen together.
    advance(0.45);
    EXPECT_FALSE(ring->isVisible());
    advance(0.1);  // the head is down: steam, and the ring is out
    EXPECT_TRUE(ring->isVisible());
    EXPECT_FALSE(at("miantuan_ya")->isVisible());
    EXPECT_EQ(played("paiqi.mp3"), 1);
    advance(1.0);
    EXPECT_FLOAT_EQ(ring->getPositionX(), 126.5f);
    // At 1.55 s the ring has slid out, yet the machine is still at the mold. It moves to the
    // frying once the station has popped out, by 2.1 s.
    EXPECT_EQ(machine->getStep(), MAKE_STEP_MOLD);
    advance(0.55);  // the pop-out
    EXPECT_EQ(popUp<MakeMoJuView>(), nullptr);
    EXPECT_EQ(machine->getStep(), MAKE_STEP_FRY);
    EXPECT_EQ(shapePicked(), 2);
}

}  // namespace
