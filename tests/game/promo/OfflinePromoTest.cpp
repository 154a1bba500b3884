// What the cross-promotion shows while the app lists have not come: nothing that offers an app
// that is not there, and spinners that can be seen.
#include "engine/scene/Sprite.h"
#include "game/frame/VexoBgLayer.h"
#include "game/promo/AddMoreView.h"
#include "game/promo/TuiChuView.h"
#include "tests/game/support/HeadlessScreenTest.h"

namespace {

// Opens promotion views while no app list has arrived and checks that they offer nothing false and
// still show that they are waiting. The add-more view is judged by the visibility of its nodes,
// first offline and then after the lists are filled under the open view. The exit dialog is judged
// by drawn pixels, because a node can be marked visible and still not stand out from what lies
// behind it.
class OfflinePromoTest : public FrontTest {
  protected:
    void SetUp() override {
        FrontTest::SetUp();
        startGame();
    }
};

TEST_F(OfflinePromoTest, AnInstallBadgeShowsOnlyWithItsSlot) {
    AddMoreView* view = AddMoreView::create();
    scene->addChild(view);
    view->play_anim();
    engine::Node* slots = view->getUINode()->getChildByName("root");
    engine::Node* badges = view->getUINode()->getChildByName("anzhuang_root");
    ASSERT_EQ(badges->getChildrenCount(), 3u);
    // Pairs a badge with the slot of the same tag and wants equal visibility, so a lone badge and
    // a lone slot both fail. A failed ASSERT leaves just this lambda; the test itself goes on.
    auto check = [&](const char* when) {
        for (const auto& badge : badges->getChildren()) {
            engine::Node* slot = slots->getChildByTag(badge->getTag());
            ASSERT_NE(slot, nullptr);
            EXPECT_EQ(badge->isVisible(), slot->isVisible()) << when << " " << badge->getTag();
        }
    };
    advance(2);  // offline: nothing placed
    check("offline");
    // The check above would accept badges and slots that are all visible, so offline the badges
    // must also be hidden.
    for (const auto& badge : badges->getChildren())
        EXPECT_FALSE(badge->isVisible());
    // The lists come while the view is already open, and it has to pick them up without being
    // created again.
    fillLists(0, 2, 4);
    advance(1);
    ASSERT_EQ(view->getIconCount(), 3);
    check("online");
    for (const auto& badge : badges->getChildren())
        EXPECT_TRUE(badge->isVisible());
}

class OfflineExitDialogTest : public HeadlessScreenTest {};

TEST_F(OfflineExitDialogTest, TheSpinnersOfAnOfflineExitDialogShowOnItsPanel) {
    VexoBgLayer::getInstance()->onBackKey();
    auto* dialog = dynamic_cast<TuiChuView*>(scene->getChildByName("tuichu_view"));
    ASSERT_NE(dialog, nullptr);
    advance(1);  // slid in
    engine::Node* loading = dialog->getUINode()->getChildByName("loading_node");
    ASSERT_EQ(loading->getChildrenCount(), 3u);
    for (const auto& spinner : loading->getChildren()) {
        // The box is in the holder's units, so two opposite corners are converted to world
        // coordinates. World y grows upwards while image rows count from the top, so the upper
        // corner gives the first row y0 and the lower corner the last row y1.
        const engine::Rect box = spinner->getBoundingBox();
        const engine::Vec2 low = loading->convertToWorldSpace(box.origin);
        const engine::Vec2 high =
            loading->convertToWorldSpace(engine::Vec2(box.getMaxX(), box.getMaxY()));
        // Rows from the top; the ground is the panel just beside the spinner.
        const int x0 = int(low.x), x1 = int(high.x), y0 = kHeight - int(high.y),
                  y1 = kHeight - int(low.y);
        // The ground colour is sampled 4 pixels left of the spinner, at half its height.
        const int seen = standingOut(x0, y0, x1, y1, x0 - 4, (y0 + y1) / 2);
        // Asks for more than a fiftieth of the box, as a spinner leaves much of its box empty: a
        // box of 50 by 50 needs over 50 differing pixels.
        EXPECT_GT(seen, (x1 - x0) * (y1 - y0) / 50) << "spinner " << spinner->getTag();
    }
}

}  // namespace
