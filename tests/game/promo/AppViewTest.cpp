// The app wall: its "more" pages, and taps against drags.
#include "game/promo/AppView.h"

#include <algorithm>
#include <set>

#include "engine/scene/Sprite.h"
#include "engine/widget/ScrollView.h"
#include "game/frame/VexoScreenManager.h"
#include "tests/game/support/FrontTest.h"

namespace {

// Opens the app wall over a started game with filled app lists, then checks its layout, timing and
// touches. openWall() covers the usual case; the tests of badges and opening times build the wall
// themselves, because they need settings made beforehand or the moments before everything is
// shown. The helpers walk the wall's named nodes: "xin" holds the slots of the new apps, while the
// outer "gengduo" holds the "more" pages, each with an inner "gengduo" for its slots. Slots can
// exist while still invisible, so the tests count the visible ones.
class AppViewTest : public FrontTest {
  protected:
    void SetUp() override {
        FrontTest::SetUp();
        startGame();
    }
    // Clearing the first-opening flag before create() gives the later, quicker opening: the new
    // row at once, the pages about a third of a second after. The 3 s leave both well behind.
    AppView* openWall(int fresh, int hot) {
        fillLists(0, fresh, hot);
        AppManager::getInstance()->setisFirst(false);
        AppView* wall = AppView::create();
        scene->addChild(wall);
        advance(3);
        return wall;
    }
    // The parent of the pages, which are tagged from 0. It starts out empty and gets its children
    // some time after the wall is created.
    static engine::Node* pages(AppView* wall) {
        return wall->getUINode()->getChildByName("gundong")->getChildByName("gengduo");
    }
    static int visibleSlots(engine::Node* page) {
        int n = 0;
        for (const auto& slot : page->getChildByName("gengduo")->getChildren())
            n += slot->isVisible() ? 1 : 0;
        return n;
    }
    // The slots in child order, so an index is a position counted from 0. The pointers are
    // borrowed and good only while the wall lives.
    static std::vector<engine::Node*> newSlots(AppView* wall) {
        std::vector<engine::Node*> out;
        for (const auto& slot :
             wall->getUINode()->getChildByName("gundong")->getChildByName("xin")->getChildren())
            out.push_back(slot.get());
        return out;
    }
    // The slots of the "more" pages, page by page.
    static std::vector<engine::Node*> pageSlots(AppView* wall) {
        std::vector<engine::Node*> out;
        for (int page = 0; page < wall->getPages(); ++page) {
            // A page that is not there yet is skipped, so an index into the result is a place in
            // the hot list only once all pages are in.
            engine::Node* layer = pages(wall)->getChildByTag(page);
            if (!layer)
                continue;
            for (const auto& slot : layer->getChildByName("gengduo")->getChildren())
                out.push_back(slot.get());
        }
        return out;
    }
    // A badge is known by its texture alone; null means the slot has none.
    static engine::Sprite* badge(engine::Node* slot) {
        for (const auto& child : slot->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
            if (sprite && sprite->getTextureName() == "apps/more_new.png")
                return sprite;
        }
        return nullptr;
    }
    // The icon in a slot's frame.
    static engine::Node* icon(engine::Node* slot) {
        // The icon is told from the frame's other children only by its z order of -1.
        engine::Node* frame = slot->getChildByName("kuang");
        for (const auto& child : frame->getChildren()) {
            if (child->getLocalZOrder() == -1)
                return child.get();
        }
        return nullptr;
    }
    static int shown(const std::vector<engine::Node*>& slots) {
        return static_cast<int>(std::count_if(slots.begin(), slots.end(),
                                              [](engine::Node* s) { return s->isVisible(); }));
    }
    // Slots of the new row are tagged from 1, unlike the pages, which are tagged from 0.
    engine::Node* firstNewSlot(AppView* wall) const {
        return wall->getUINode()->getChildByName("gundong")->getChildByName("xin")->getChildByTag(
            1);
    }
};

TEST_F(AppViewTest, NineHotAppsGiveThreePagesTheLastWithOneIcon) {
    AppView* wall = openWall(5, 9);
    // Four apps to a page: 9 = 4 + 4 + 1.
    EXPECT_EQ(wall->getPages(), 3);
    engine::Node* more = pages(wall);
    ASSERT_EQ(more->getChildrenCount(), 3u);
    EXPECT_EQ(visibleSlots(more->getChildByTag(0)), 4);
    EXPECT_EQ(visibleSlots(more->getChildByTag(1)), 4);
    EXPECT_EQ(visibleSlots(more->getChildByTag(2)), 1);
    // New apps are named from App 200 and hot ones from App 300, so the ninth hot app is App 308,
    // alone on the last page.
    EXPECT_NE(more->getChildByTag(2)->getChildByName("gengduo")->getChildByName("App 308"),
              nullptr);
    EXPECT_TRUE(wall->getScrollable());
}

TEST_F(AppViewTest, ATapOpensTheAppButADragLongerThan20OnlyScrolls) {
    AppView* wall = openWall(5, 12);
    engine::Node* slot = firstNewSlot(wall);
    ASSERT_EQ(slot->getName(), "App 200");
    const engine::Vec2 at = centreOf(slot);
    const engine::Vec2 before = wall->getScrollView()->getContentOffset();
    touch(engine::InputEvent::Type::TouchDown, at.x, at.y);
    // Ten moves of 6 pixels take the finger 60 up, three times the limit of 20.
    for (int step = 1; step <= 10; ++step)
        touch(engine::InputEvent::Type::TouchMove, at.x, at.y + 6.0f * static_cast<float>(step));
    touch(engine::InputEvent::Type::TouchUp, at.x, at.y + 60);
    EXPECT_TRUE(appCalls().empty());
    EXPECT_GT(wall->getScrollView()->getContentOffset().y, before.y);

    // The drag has scrolled the slot away from "at", so its centre is taken again.
    const engine::Vec2 now = centreOf(slot);
    touch(engine::InputEvent::Type::TouchDown, now.x, now.y);
    // 15 across and 15 down is about 21.2 in a straight line and still opens the app: the limit of
    // 20 is not on the diagonal distance.
    touch(engine::InputEvent::Type::TouchMove, now.x + 15, now.y - 15);
    touch(engine::InputEvent::Type::TouchUp, now.x + 15, now.y - 15);
    ASSERT_EQ(appCalls().size(), 1u);
    EXPECT_EQ(appCalls().front(), "onApp https://store.example/details?id=com.example.app200");
}

TEST_F(AppViewTest, AListThatAnsweredEmptyLeavesOnlyItsOwnPartBlank) {
    struct Case {
        int fresh, hot;
        int newIcons, pages;
    };
    // Five hot apps need two pages, 4 + 1; a list with no apps gives no icons or no pages, and the
    // other list still shows in full.
    for (const Case& c : {Case{3, 0, 3, 0}, Case{0, 5, 0, 2}}) {
        SCOPED_TRACE(c.fresh);
        AppView* wall = openWall(c.fresh, c.hot);
        // The flag says that the list was answered, which an empty list alone does not tell. It is
        // set with the wall already open, and the 2 s below give the wall time to act on it.
        if (c.fresh == 0)
            AppManager::getInstance()->XinAnswered = true;
        if (c.hot == 0)
            AppManager::getInstance()->HuoBaoAnswered = true;
        advance(2);
        int shown = 0;
        for (const auto& slot :
             wall->getUINode()->getChildByName("gundong")->getChildByName("xin")->getChildren())
            shown += slot->isVisible() ? 1 : 0;
        EXPECT_EQ(shown, c.newIcons);
        EXPECT_EQ(wall->getPages(), c.pages);
        EXPECT_EQ(pages(wall)->getChildrenCount(), static_cast<size_t>(c.pages));
        // Takes this wall away so that the next case does not open on top of it.
        wall->removeFromParent();
    }
}

TEST_F(AppViewTest, NewAndMoreRowsAreSpacedAlikeAndTheLastNamesEndAboveTheWallsEnd) {
    AppView* wall = openWall(12, 12);
    ASSERT_EQ(wall->getPages(), 3);
    engine::Node* xin = wall->getUINode()->getChildByName("gundong")->getChildByName("xin");
    // Four slots to a row, so tags 1, 5 and 9 start the three new rows; each page adds one row of
    // its own.
    std::vector<engine::Node*> rowStarts = {xin->getChildByTag(1), xin->getChildByTag(5),
                                            xin->getChildByTag(9)};
    for (int page = 0; page < 3; ++page)
        rowStarts.push_back(
            pages(wall)->getChildByTag(page)->getChildByName("gengduo")->getChildren()[0].get());
    std::vector<engine::Vec2> at;
    for (engine::Node* slot : rowStarts) {
        ASSERT_NE(slot, nullptr);
        at.push_back(centreOf(slot));
    }
    // Window y grows upwards, so an upper row has the larger y and the distance is positive.
    const float row = at[0].y - at[1].y;
    EXPECT_GT(row, 0);
    // Entries 0 to 2 are the new rows, 3 to 5 the pages. Pair 0 gave the distance itself, and pair
    // 2 is left out because "More games" lies between its two rows.
    for (size_t i : {1u, 3u, 4u})  // new rows 2 to 3, "more" rows 1 to 2 and 2 to 3
        EXPECT_NEAR(at[i].y - at[i + 1].y, row, 0.5f) << i;
    // The same slots, the same size and column, above and below "More games".
    const engine::Rect newBox = rowStarts[0]->getBoundingBox();
    const engine::Rect moreBox = rowStarts[3]->getBoundingBox();
    // A bounding box takes in the slot's own scale but not its parent's, and the two kinds of slot
    // have different parents, so each width is multiplied by its parent's scale before they are
    // compared.
    const float newWidth = newBox.size.width * xin->getScaleX();
    const float moreWidth = moreBox.size.width * rowStarts[3]->getParent()->getScaleX();
    EXPECT_NEAR(newWidth, moreWidth, 0.5f);
    EXPECT_NEAR(at[0].x, at[3].x, 0.5f);
    // The wall's end lies a line of text below the names of the last row.
    engine::Node* lastName = rowStarts.back()->getChildByName("name");
    engine::Node* end = wall->getUINode()->getChildByName("end");
    // The name and the wall's end sit under different parents, so both heights are brought into
    // window space first.
    const float nameY = lastName->convertToWorldSpaceAR(engine::Vec2()).y;
    const float endY = end->getParent()->convertToWorldSpace(end->getPosition()).y;
    const float line = 16 * VexoScreenManager::getInstance()->getScreenNodeScaleY(lastName);
    EXPECT_GT(nameY - endY, line);
}

TEST_F(AppViewTest, TheCloseButtonSlidesTheWallAway) {
    AppView* wall = openWall(2, 2);
    tapNode(wall->getCloseBar()->getChildByName("close"));
    // The slide ends somewhere between 0.7 and 1 s: the wall is still in the scene at the first
    // check and gone at the second.
    advance(0.7);
    EXPECT_EQ(wall->getParent(), scene);
    advance(0.3);
    // Looked up by name, since the wall pointer may no longer be valid.
    EXPECT_EQ(scene->getChildByName("app_view"), nullptr);
    EXPECT_FALSE(AppManager::getInstance()->getisFirst());
}

TEST_F(AppViewTest, EachWallOpenedOverOthersTakesTouchesAheadOfThemAll) {
    std::vector<AppView*> walls;
    for (int n = 0; n < 3; ++n)
        walls.push_back(openWall(2, 2));
    EXPECT_EQ(walls[0]->getTouchPriority(), AppView::kTouchPriority);
    EXPECT_EQ(walls[1]->getTouchPriority(), AppView::kTouchPriorityOnTop);
    // A lower number is served first, so a third wall has to go below the second one's priority to
    // get ahead of it.
    EXPECT_LT(walls[2]->getTouchPriority(), walls[1]->getTouchPriority());
    // The close buttons lie on one spot: the tap there closes the wall on top, then the next.
    for (int n = 2; n >= 0; --n) {
        // Closing runs from the top down, so walls[n] is still open when its button is looked up.
        tapNode(walls[n]->getCloseBar()->getChildByName("close"));
        advance(1);
        // Only pointers are compared here, never followed, because the closed walls may be
        // destroyed. After the tap on wall 2, walls 0 and 1 must be left, in that order.
        std::vector<AppView*> left;
        for (const auto& child : scene->getChildren()) {
            if (auto* wall = dynamic_cast<AppView*>(child.get()))
                left.push_back(wall);
        }
        ASSERT_EQ(left, std::vector<AppView*>(walls.begin(), walls.begin() + n))
            << "after the tap on wall " << n;
    }
}

// How far the finger moves sideways before it is lifted, and whether that still opens the app.
struct SlopCase {
    float dx;
    bool opens;
};

TEST_F(AppViewTest, ATouchEndingWithin20PixelsIsATap) {
    AppView* wall = openWall(5, 12);
    engine::Node* slot = firstNewSlot(wall);
    // The limit itself counts as a tap, in both directions: 20 opens, 21 does not.
    const SlopCase cases[] = {{20, true}, {-20, true}, {21, false}, {-25, false}, {30, false}};
    for (const SlopCase& c : cases) {
        // Forgets the calls of earlier cases, so each count is 0 or 1 for its own touch.
        host.calls.clear();
        const engine::Vec2 at = centreOf(slot);
        touch(engine::InputEvent::Type::TouchDown, at.x, at.y);
        touch(engine::InputEvent::Type::TouchMove, at.x + c.dx, at.y);
        touch(engine::InputEvent::Type::TouchUp, at.x + c.dx, at.y);
        EXPECT_EQ(appCalls().size(), c.opens ? 1u : 0u) << c.dx;
    }
}

TEST_F(AppViewTest, NewBadgesMarkThePatternsRowAndTheHotListsChosenPlaces) {
    fillLists(0, 12, 12);
    AppManager* apps = AppManager::getInstance();
    apps->newBadgePattern = 3;  // positions 1, 3, 5 and 10 of the new row
    // Places in the hot list, counted from 0. With 12 apps the last place is 11, so 20, 30 and 40
    // mark nothing and must do no harm.
    const int hot[] = {1, 6, 10, 20, 30, 40};
    std::copy(std::begin(hot), std::end(hot), apps->Bottom_New);
    apps->setisFirst(false);
    AppView* wall = AppView::create();
    scene->addChild(wall);
    advance(3);
    const std::vector<engine::Node*> row = newSlots(wall);
    ASSERT_EQ(row.size(), 12u);
    const std::set<size_t> rowBadges = {1, 3, 5, 10};
    for (size_t i = 0; i < row.size(); ++i) {
        engine::Sprite* b = badge(row[i]);
        EXPECT_EQ(b != nullptr, rowBadges.count(i) == 1) << "new row position " << i;
        if (b) {
            const engine::Size size = row[i]->getContentSize();
            // The badge sits near the slot's upper right corner; in a slot 200 wide its x would be
            // 190.
            EXPECT_EQ(b->getPosition(), engine::Vec2(0.95f * size.width, 0.95f * size.height));
        }
    }
    const std::vector<engine::Node*> more = pageSlots(wall);
    ASSERT_EQ(more.size(), 12u);
    // At four to a page, place 6 is the third slot of the second page and place 10 the third slot
    // of the last.
    const std::set<size_t> hotBadges = {1, 6, 10};
    for (size_t i = 0; i < more.size(); ++i)
        EXPECT_EQ(badge(more[i]) != nullptr, hotBadges.count(i) == 1) << "hot position " << i;
}

TEST_F(AppViewTest, TheFirstOpeningWaitsHalfASecondThenFadesTheIconsInOneByOne) {
    fillLists(0, 12, 8);
    ASSERT_TRUE(AppManager::getInstance()->getisFirst());
    AppView* wall = AppView::create();
    scene->addChild(wall);
    // The slots are there from the start but invisible, so the list taken now can be counted again
    // as they appear.
    const std::vector<engine::Node*> row = newSlots(wall);
    engine::Node* spinner = wall->getUINode()->getChildByName("app_loading");
    ASSERT_NE(spinner, nullptr);
    EXPECT_FALSE(spinner->isVisible());
    // Stops just short of the half second; the next step crosses it, to 0.55 s.
    advance(0.45);
    EXPECT_EQ(shown(row), 0);
    advance(0.1);
    const int early = shown(row);
    EXPECT_GE(early, 1);
    // At 60 frames a second 0.1 s is six frames, so more than six icons would mean several in one
    // frame.
    EXPECT_LE(early, 6) << "one icon a frame";
    EXPECT_LT(icon(row[0])->getOpacity(), 255) << "fading in";
    advance(1);
    EXPECT_EQ(shown(row), 12);
    EXPECT_EQ(icon(row[0])->getOpacity(), 255);
    EXPECT_EQ(shown(pageSlots(wall)), 8) << "the pages follow the row at once";
}

TEST_F(AppViewTest, LaterOpeningsShowTheRowAtOnceAndThePagesAThirdOfASecondLater) {
    fillLists(0, 12, 8);
    AppManager::getInstance()->setisFirst(false);
    AppView* wall = AppView::create();
    scene->addChild(wall);
    const std::vector<engine::Node*> row = newSlots(wall);
    // No time has passed since create(): the whole row is there at full opacity, without the fade
    // of the first opening.
    EXPECT_EQ(shown(row), 12);
    EXPECT_EQ(icon(row[0])->getOpacity(), 255);
    advance(0.3);
    EXPECT_EQ(pages(wall)->getChildrenCount(), 0u);
    // From 0.3 to 0.35 s, across the third of a second. Eight hot apps make two pages, but one is
    // enough here, as the second may still be on its way.
    advance(0.05);
    EXPECT_GE(pages(wall)->getChildrenCount(), 1u);
    advance(1);
    EXPECT_EQ(shown(pageSlots(wall)), 8);
}

}  // namespace
