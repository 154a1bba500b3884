// The packaging screen played by touches: a box from the strip, both donuts into its slots, the
// lid, a ribbon, next.
#include "game/pack/DressUpView.h"

#include "engine/render/RenderTexture.h"
#include "game/pack/DRESS_UP_LIST.h"
#include "game/pack/DressUpListIconView.h"
#include "game/view/VexoHeadManager.h"
#include "tests/game/pack/PackFixture.h"

namespace {

using engine::Node;
using engine::Vec2;

// Plays the packaging screen by touch, each test starting from a freshly opened screen with two
// frozen donuts. A tapped box item sets the game data at once and fills the box parts after its
// flight; the donuts then go into the slots, a tap on `kai` closes the lid and swaps the strip to
// ribbons, and a ribbon brings up the next button. Screen parts are looked up under `ui`, but the
// drag copy and the pointing hand under the effect layer. Flights and slides take time, so a check
// made before `advance()` sees a state in between.
class DressUpViewTest : public PackTest {
  protected:
    void SetUp() override {
        PackTest::SetUp();
        // The donuts must be frozen before the screen opens, because the screen shows those saved
        // nodes themselves. The two stale choices also go in first, so that the opening test can
        // see them reset to 0.
        freezeTwoDonuts();
        data()->setDressHeZi(5);  // left over from the last level
        data()->setDressCaiDai(7);
        screen = openPackaging();
        // `openPackaging()` gives null when the main layer holds another view. A fatal failure
        // here keeps the test body from running on a null `ui`.
        ASSERT_NE(screen, nullptr);
        ui = screen->getUINode();
    }
    Node* ui_(const char* name) const { return ui->getChildByName(name); }
    Node* donut(int n) const { return ui_(n == 1 ? "tiantianquan1" : "tiantianquan2"); }
    // Both slots are named `quan`, so the tag tells them apart.
    Node* slot(int tag) const { return child(ui, "quan", tag); }
    Node* dragCopy() const { return VexoEffectLayer::getInstance()->getChildByName("drop_view"); }
    bool nextShown() const { return VexoButtonLayer::getInstance()->getNextButton()->isVisible(); }
    // The picture the first child of a box part shows.
    std::string picture(const char* part) const {
        // An empty or absent part gives an empty string and a first child that is no sprite gives
        // "?", so a failed comparison shows which of the two happened.
        Node* node = ui_(part);
        if (!node || node->getChildren().empty())
            return "";
        auto* sprite = dynamic_cast<engine::Sprite*>(node->getChildren().front().get());
        return sprite ? sprite->getTextureName() : "?";
    }
    Node* clickHand() const { return VexoEffectLayer::getInstance()->getChildByName("click_head"); }

    DressUpView* screen = nullptr;
    Node* ui = nullptr;
};

TEST_F(DressUpViewTest, ItOpensWithTheDonutsOnTheTableAnEmptyBoxAndTheBoxStrip) {
    EXPECT_EQ(data()->getDressHeZi(), 0);
    EXPECT_EQ(data()->getDressCaiDai(), 0);
    for (const char* part : {"hezi", "kai", "guan", "qian", "caidai1", "hudiejie"})
        EXPECT_EQ(ui_(part)->getChildrenCount(), 0u) << part;
    EXPECT_FALSE(ui_("guan")->isVisible());
    // A free slot is a visible node at opacity 1. The later tests read `isVisible()` turning false
    // as the sign that it is taken.
    EXPECT_EQ(slot(1)->getOpacity(), 1);
    EXPECT_EQ(slot(2)->getOpacity(), 1);
    for (int n = 1; n <= 2; ++n) {
        ASSERT_EQ(donut(n)->getChildrenCount(), 1u);
        // Compared by pointer: the node on the table is the saved one from the game data, not a
        // copy.
        EXPECT_EQ(donut(n)->getChildren()[0].get(),
                  n == 1 ? data()->getSaveTianTianQuan1() : data()->getSaveTianTianQuan2());
        EXPECT_EQ(donut(n)->getOpacity(), DressUpView::kOnTable);
    }
    const auto& items = screen->getList()->getIcons();
    ASSERT_EQ(items.size(), 12u);
    for (int n = 1; n <= 12; ++n) {
        // Item numbers start at 1 and the vector at 0, so item 1 is `items[0]`.
        EXPECT_EQ(items[size_t(n - 1)]->getIconNum(), n);
        EXPECT_EQ(items[size_t(n - 1)]->getIconStyle(), DRESS_UP_LIST_HEZI);
        EXPECT_EQ(items[size_t(n - 1)]->getFileName(),
                  "dount/BZ/hzxuanze/hezixuanze_" + std::to_string(n) + ".png");
        EXPECT_EQ(items[size_t(n - 1)]->getName(), "hezixuanze_" + std::to_string(n));
    }
    EXPECT_TRUE(screen->getList()->getIsDroped());
    EXPECT_TRUE(VexoButtonLayer::getInstance()->isVisible());
    EXPECT_FALSE(nextShown());
}

TEST_F(DressUpViewTest, TheStripsItemPicturesByKind) {
    struct Case {
        int kind, n;
        const char* picture;
    };
    const Case cases[] = {
        {DRESS_UP_LIST_HEZI, 1, "dount/BZ/hzxuanze/hezixuanze_1.png"},
        {DRESS_UP_LIST_HEZI, 12, "dount/BZ/hzxuanze/hezixuanze_12.png"},
        {DRESS_UP_LIST_CAIDAI, 3, "dount/BZ/caidaixuanze/caidai_3.png"},
        {DRESS_UP_LIST_CAIDAI, 10, "dount/BZ/caidaixuanze/caidai_10.png"},
        {0, 1, ""},
        {3, 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DressUpListView::itemPicture(c.kind, c.n), c.picture) << c.kind << " " << c.n;
    // The strip already holds the 12 boxes, so this also shows that switching to an unknown kind
    // clears the old items.
    screen->onAddList(3);
    EXPECT_TRUE(screen->getList()->getIcons().empty()) << "an unknown strip is empty";
}

TEST_F(DressUpViewTest, ADonutCannotBeTouchedBeforeABoxIsChosen) {
    drag(centreOf(donut(1)), centreOf(slot(1)));
    // Checked without advancing time: a donut flying back would still have its copy out at this
    // moment, so null means that the drag did not start.
    EXPECT_EQ(dragCopy(), nullptr);
    EXPECT_TRUE(slot(1)->isVisible());
    EXPECT_EQ(donut(1)->getOpacity(), DressUpView::kOnTable);
    EXPECT_EQ(played("anniuA.mp3"), 0);
}

TEST_F(DressUpViewTest, ATappedBoxFliesIntoPlaceAndIsDrawn) {
    // `tapItem()` would wait 0.7 s and skip the moment before landing, so the item is tapped
    // directly. The choice is already in the data while the box is still undrawn.
    tapNode(stripItem(screen, 3));
    EXPECT_EQ(data()->getDressHeZi(), 3);
    EXPECT_EQ(ui_("hezi")->getChildrenCount(), 0u) << "not before the item has landed";
    advance(0.7);
    EXPECT_EQ(picture("hezi"), "dount/BZ/hezi/hezi_3.png");
    EXPECT_EQ(picture("kai"), "dount/BZ/kaigai/kaigai_3.png");
    // The closed lid's file number has two digits, 3 giving `gaizi_03`, unlike the other three
    // parts.
    EXPECT_EQ(picture("guan"), "dount/BZ/hezi/gaizi_03.png");
    EXPECT_EQ(picture("qian"), "dount/BZ/hezi/heqian_3.png");
    EXPECT_EQ(played("dress.mp3"), 1);
    EXPECT_FALSE(nextShown());
}

TEST_F(DressUpViewTest, ABoxDraggedOutOfTheStripIsChosenToo) {
    VexoListIconView* item = stripItem(screen, 2);
    drag(centreOf(item), centreOf(item) + Vec2(0, 400));
    advance(0.7);
    EXPECT_EQ(data()->getDressHeZi(), 2);
    EXPECT_EQ(picture("hezi"), "dount/BZ/hezi/hezi_2.png");
}

TEST_F(DressUpViewTest, ADonutDroppedOnAFreeSlotGoesIntoTheBox) {
    tapItem(screen, 4);
    // The slot's position is the expected resting place. The donut counts as boxed right at the
    // drop, but its position is compared only after the 0.4 s flight.
    const Vec2 place = slot(1)->getPosition();
    dragNode(donut(1), slot(1));
    EXPECT_FALSE(slot(1)->isVisible());
    EXPECT_EQ(donut(1)->getOpacity(), DressUpView::kInBox);
    EXPECT_TRUE(donut(1)->isVisible());
    EXPECT_FLOAT_EQ(donut(1)->getScaleX(), DressUpView::kBoxedScale);
    advance(0.4);
    EXPECT_EQ(donut(1)->getPosition(), place);
    EXPECT_EQ(dragCopy(), nullptr);
    EXPECT_EQ(clickHand(), nullptr) << "the box is not full yet";

    // A boxed donut stays put.
    drag(centreOf(donut(1)), Vec2(100, 100));
    EXPECT_EQ(dragCopy(), nullptr);
    EXPECT_EQ(donut(1)->getPosition(), place);
}

TEST_F(DressUpViewTest, ADonutReleasedOutsideAFreeSlotFliesBackAndCanBeDraggedAgain) {
    tapItem(screen, 4);
    const Vec2 home = donut(2)->getPosition();
    // The release point lies 150 pixels off the middle of the table, away from both slots.
    drag(centreOf(donut(2)), centreOf(ui_("fangzhiban")) + Vec2(0, -150));
    ASSERT_NE(dragCopy(), nullptr);
    EXPECT_FALSE(donut(2)->isVisible()) << "hidden while its copy is out";
    advance(0.4);
    EXPECT_EQ(dragCopy(), nullptr);
    EXPECT_TRUE(donut(2)->isVisible());
    EXPECT_EQ(donut(2)->getOpacity(), DressUpView::kOnTable);
    EXPECT_EQ(donut(2)->getPosition(), home);
    EXPECT_TRUE(slot(1)->isVisible());
    EXPECT_TRUE(slot(2)->isVisible());

    // The slot already taken is no free slot either.
    dragNode(donut(1), slot(1));
    advance(0.4);
    dragNode(donut(2), slot(1));
    advance(0.4);
    EXPECT_EQ(donut(2)->getOpacity(), DressUpView::kOnTable);
    EXPECT_EQ(donut(2)->getPosition(), home);
    // After two flights back the donut can still be dragged, and a free slot still takes it.
    dragNode(donut(2), slot(2));
    EXPECT_EQ(donut(2)->getOpacity(), DressUpView::kInBox);
}

TEST_F(DressUpViewTest, TheLidClosesOnlyOnceBothDonutsAreInTheBox) {
    tapItem(screen, 3);
    // The donuts go in crossed, 1 into slot 2 and 2 into slot 1, since either slot takes either
    // donut.
    dragNode(donut(1), slot(2));
    advance(0.4);
    tapPicture(ui_("kai"));
    EXPECT_TRUE(ui_("kai")->isVisible()) << "a donut is still on the table";
    EXPECT_FALSE(ui_("guan")->isVisible());

    const Vec2 table = ui_("fangzhiban")->getPosition();
    dragNode(donut(2), slot(1));
    ASSERT_NE(clickHand(), nullptr) << "the full box points at its lid";
    advance(0.4);
    // Read after the 0.4 s wait, when the donut has landed, and before the tap that moves the box.
    // A position taken in flight would spoil the comparison below.
    const Vec2 box = ui_("hezi")->getPosition();
    const Vec2 boxed = donut(2)->getPosition();
    tapPicture(ui_("kai"));
    EXPECT_EQ(clickHand(), nullptr);
    EXPECT_FALSE(ui_("kai")->isVisible());
    EXPECT_TRUE(ui_("guan")->isVisible());
    advance(0.6);
    // The box and the donut inside it must move by the same 100 to the left, or the donut would no
    // longer sit in its slot.
    EXPECT_EQ(ui_("hezi")->getPosition(), box - Vec2(100, 0));
    EXPECT_EQ(donut(2)->getPosition(), boxed - Vec2(100, 0));
    EXPECT_EQ(ui_("fangzhiban")->getPosition(), table) << "the table stays";
    const auto& items = screen->getList()->getIcons();
    ASSERT_EQ(items.size(), 12u);
    EXPECT_EQ(items[0]->getIconStyle(), DRESS_UP_LIST_CAIDAI);
    EXPECT_EQ(items[0]->getFileName(), "dount/BZ/caidaixuanze/caidai_1.png");
    // The item's name and its file differ here: the name uses `caidaixuanze_`, the file `caidai_`.
    EXPECT_EQ(items[0]->getName(), "caidaixuanze_1");
}

TEST_F(DressUpViewTest, ASecondBoxRedrawsTheBoxAroundTheBoxedDonuts) {
    tapItem(screen, 4);
    boxBothDonuts(screen);
    const Vec2 first = donut(1)->getPosition();
    tapItem(screen, 1);
    EXPECT_EQ(data()->getDressHeZi(), 1);
    EXPECT_EQ(picture("hezi"), "dount/BZ/hezi/hezi_1.png");
    EXPECT_EQ(picture("guan"), "dount/BZ/hezi/gaizi_01.png");
    // One child means that the new picture replaced the old one instead of being stacked on it.
    EXPECT_EQ(ui_("hezi")->getChildrenCount(), 1u);
    EXPECT_EQ(donut(1)->getPosition(), first);
    EXPECT_EQ(donut(1)->getOpacity(), DressUpView::kInBox);
    EXPECT_FALSE(slot(1)->isVisible());
    EXPECT_FALSE(slot(2)->isVisible());
}

TEST_F(DressUpViewTest, NextShowsOnlyOnceARibbonIsChosenAndLeadsToTheShow) {
    tapItem(screen, 2);
    boxBothDonuts(screen);
    tapPicture(ui_("kai"));
    advance(0.6);
    // A closed lid alone is not enough for the next button.
    EXPECT_FALSE(nextShown());
    // The strip holds ribbons by now, so item 4 is ribbon 4. The same call before the lid closed
    // would have chosen box 4.
    tapItem(screen, 4);
    EXPECT_EQ(data()->getDressCaiDai(), 4);
    EXPECT_TRUE(nextShown());
    EXPECT_EQ(played("lingling.mp3"), 1);
    // Box 2 takes the third ribbon shape.
    EXPECT_EQ(picture("caidai3"), "dount/BZ/hezi3caidai/he3caidai_4.png");
    EXPECT_TRUE(ui_("caidai3")->isVisible());
    EXPECT_FALSE(ui_("caidai1")->isVisible());
    EXPECT_EQ(picture("hudiejie"), "dount/BZ/hudiejie/hudiejie_4.png");

    // Null before the tap, so the picture found afterwards must come from leaving the screen.
    ASSERT_EQ(data()->getSaveFace(), nullptr);
    tapNode(VexoButtonLayer::getInstance()->getNextButton());
    EXPECT_EQ(current(), SCENE_SHOW);
    ASSERT_NE(data()->getSaveFace(), nullptr) << "the boxed donuts are frozen on leaving";
    EXPECT_FALSE(nextShown());
}

}  // namespace
