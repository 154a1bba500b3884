/*
 * Checks the geometry and touch handling of a scroll view whose content is taller than its window.
 * The content offset is the container's position inside the view: 0 shows the bottom of the
 * content and the minimum shows its top. Tests change the offset directly, by a timed glide or by
 * a dragged finger, then read it back. Some touches go through the dispatcher and others straight
 * to the view's handlers, since callers may forward touches by hand. Bounce is off unless a test
 * turns it on, so offsets normally stay within bounds.
 */
#include "engine/widget/ScrollView.h"

#include <gtest/gtest.h>

#include "engine/core/RefPtr.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "tests/engine/widget/WidgetTest.h"

namespace {

using engine::ScrollView;
using engine::Size;
using engine::Vec2;

class CountingDelegate : public engine::ScrollViewDelegate {
  public:
    // Counts notifications, so tests can tell one scroll per frame from several or none.
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
    int scrolls = 0;
};

// A vertical view of 300 × 400 at (100, 200) in the window onto a content of 300 × 1000.
class ScrollViewTest : public widgettest::WidgetTest {
  protected:
    void SetUp() override {
        WidgetTest::SetUp();
        parent = engine::Node::create();
        scene->addChild(parent);
        view = ScrollView::create(Size(300, 400));
        view->setPosition(100, 200);
        view->setContentSize(Size(300, 1000));
        view->setBounceable(false);
        // Attached after the content size is set, so the count does not include anything reported
        // before this point.
        view->setDelegate(&delegate);
        parent->addChild(view);
    }
    // Asks the view's handler directly, without the dispatcher. The cancel afterwards ends the
    // touch, so that one check leaves no finger down for the next.
    bool claims(const Vec2& at) {
        auto touch = engine::makeRef<engine::Touch>(7, at);
        const bool claimed = view->onTouchBegan(touch.get(), nullptr);
        view->onTouchCancelled(touch.get(), nullptr);
        return claimed;
    }

    engine::Node* parent = nullptr;
    ScrollView* view = nullptr;
    CountingDelegate delegate;
};

TEST_F(ScrollViewTest, OffsetsRunFromViewMinusScaledContentToZero) {
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, -600));
    view->getContainer()->setScale(2);
    // View minus scaled content on each axis: 300 - 600 = -300 and 400 - 2000 = -1600.
    EXPECT_EQ(view->minContainerOffset(), Vec2(300 - 600, 400 - 2000));
}

TEST_F(ScrollViewTest, MinimumOffsetShowsTheTopOfTheContent) {
    view->setContentOffset(view->minContainerOffset());
    // 200 (view) - 600 (offset) + 1000 (content height) = 600, which equals the view's top, 200 +
    // 400.
    const Vec2 contentTop = view->getContainer()->convertToWorldSpace(Vec2(0, 1000));
    EXPECT_EQ(contentTop, Vec2(100, 600)) << "the content's top edge is the view's top edge";
    view->setContentOffset(view->maxContainerOffset());
    EXPECT_EQ(view->getContainer()->convertToWorldSpace(Vec2(0, 0)), Vec2(100, 200));
}

TEST_F(ScrollViewTest, ContentSizeIsTheContainersAndTheNodeKeepsTheViewSize) {
    EXPECT_EQ(view->getContentSize(), Size(300, 1000));
    EXPECT_EQ(view->getContainer()->getContentSize(), Size(300, 1000));
    // The same object answers differently through a Node pointer, so the static type decides which
    // size a caller gets. Layout code that works on nodes sees the view's size.
    const engine::Node* asNode = view;
    EXPECT_EQ(asNode->getContentSize(), Size(300, 400));
    EXPECT_EQ(view->getBoundingBox(), engine::Rect(100, 200, 300, 400));
}

TEST_F(ScrollViewTest, WithoutBounceEveryOffsetStaysInBounds) {
    struct Case {
        Vec2 asked;
        Vec2 kept;
    };
    // The x of 40 is dropped because the content is exactly as wide as the view, which leaves no
    // room to move sideways.
    const Case cases[] = {{{0, 50}, {0, 0}}, {{0, -900}, {0, -600}}, {{40, -300}, {0, -300}}};
    for (const Case& c : cases) {
        view->setContentOffset(c.asked);
        EXPECT_EQ(view->getContentOffset(), c.kept);
    }
}

TEST_F(ScrollViewTest, ContentSmallerThanTheViewStaysAtTheTop) {
    view->setContentSize(Size(100, 150));
    view->setContentOffset(Vec2(0, 0));
    // 400 - 150 = 250 lifts the short content until its top meets the view's top; here the minimum
    // lies above the maximum of 0.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 250));
}

TEST_F(ScrollViewTest, AnimatedOffsetGlidesOverItsDuration) {
    view->setContentOffsetInDuration(Vec2(0, -600), 0.5f);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0)) << "nothing moves before a frame";
    // Half of the 0.5 s has passed, so half of the 600 units.
    advance(0.25);
    EXPECT_NEAR(view->getContentOffset().y, -300, 0.5);
    EXPECT_TRUE(view->isAnimatingOffset());
    advance(0.25);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -600));
    EXPECT_FALSE(view->isAnimatingOffset());
    // 0.5 s at 60 frames a second is 30 frames; the count must stay there once the glide is over.
    EXPECT_EQ(delegate.scrolls, 30) << "one notification a frame";
    advance(0.1);
    EXPECT_EQ(delegate.scrolls, 30);
}

TEST_F(ScrollViewTest, AnimatedFlagUsesTheShortGlide) {
    view->setContentOffset(Vec2(0, -600), true);
    advance(ScrollView::kAnimatedOffsetSeconds);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -600));
}

TEST_F(ScrollViewTest, TouchStopsAnAnimatedOffset) {
    view->setContentOffsetInDuration(Vec2(0, -600), 1.0f);
    advance(0.5);
    // Taken midway through the glide, so a glide that kept running would show up as a different
    // offset.
    const Vec2 reached = view->getContentOffset();
    down(200, 300);
    advance(0.5);
    EXPECT_EQ(view->getContentOffset(), reached);
    up(200, 300);
}

TEST_F(ScrollViewTest, TouchOutsideTheViewRectangleIsNotClaimed) {
    struct Case {
        Vec2 at;
        bool claimed;
    };
    // Four points lie one unit outside the rectangle x 100..400, y 200..600, one on each side; its
    // lower left corner still counts as inside.
    const Case cases[] = {{{99, 300}, false},  {{401, 300}, false}, {{200, 199}, false},
                          {{200, 601}, false}, {{100, 200}, true},  {{250, 400}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(claims(c.at), c.claimed) << c.at.x << "," << c.at.y;
}

TEST_F(ScrollViewTest, HiddenViewOrAncestorClaimsNothing) {
    parent->setVisible(false);
    EXPECT_FALSE(claims(Vec2(250, 400)));
    parent->setVisible(true);
    view->setVisible(false);
    EXPECT_FALSE(claims(Vec2(250, 400)));
    view->setVisible(true);
    EXPECT_TRUE(claims(Vec2(250, 400)));
}

TEST_F(ScrollViewTest, SmallMovesDoNotScrollLargerOnesFollowTheFinger) {
    view->setContentOffset(view->minContainerOffset());
    down(250, 300);
    // 8 units are still taken for an unsteady tap.
    move(250, 308);
    EXPECT_FALSE(view->isDragging());
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -600));
    move(250, 400);
    EXPECT_TRUE(view->isDragging());
    // The full 100 units from the press count, including the 8 that did not scroll: -600 + 100 =
    // -500.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -500)) << "the content stays under the finger";
    move(330, 450);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -450)) << "vertical view: x is ignored";
    move(250, 5000);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0)) << "no bounce: stops at the bottom";
    up(250, 5000);
    EXPECT_FALSE(view->isDragging());
}

TEST_F(ScrollViewTest, ScaledViewScrollsInItsOwnUnits) {
    view->setScale(2);  // the view now covers 600 × 800 window pixels from (100, 200)
    view->setContentOffset(view->minContainerOffset());
    down(300, 300);
    move(300, 500);
    // The finger moves 200 window pixels, which is 100 of the view's own units at scale 2.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -500));
    up(300, 500);
}

TEST_F(ScrollViewTest, TouchDeliveredByHandAndByItsListenerScrollsOnce) {
    // A view in front forwards every touch by hand without swallowing; the scroll view's own
    // listener hears the same touch afterwards.
    auto* forward = engine::EventListenerTouchOneByOne::create();
    forward->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        return view->onTouchBegan(t, e);
    };
    forward->onTouchMoved = [this](engine::Touch* t, engine::Event* e) {
        view->onTouchMoved(t, e);
    };
    forward->onTouchEnded = [this](engine::Touch* t, engine::Event* e) {
        view->onTouchEnded(t, e);
    };
    // A negative priority runs before the listeners tied to scene nodes, so the forwarded call
    // reaches the view first.
    director->getEventDispatcher()->addEventListenerWithFixedPriority(forward, -1);
    view->setContentOffset(view->minContainerOffset());
    down(250, 300);
    move(250, 400);
    // Counting the move twice would give -400.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -500));
    up(250, 400);
}

TEST_F(ScrollViewTest, BouncingViewGlidesBackAfterRelease) {
    view->setBounceable(true);
    down(250, 300);
    move(250, 450);
    // The offset starts at its maximum of 0, so with bounce on the 150 units dragged go past the
    // limit.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 150)) << "pulled past the bottom";
    up(250, 450);
    // The way back takes as long as an animated offset.
    advance(ScrollView::kAnimatedOffsetSeconds);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, HorizontalViewScrollsAlongX) {
    view->setDirection(ScrollView::Direction::Horizontal);
    view->setContentSize(Size(900, 400));
    EXPECT_EQ(view->minContainerOffset(), Vec2(-600, 0));
    down(300, 300);
    move(200, 350);
    // The finger also moved 50 up, which a horizontal view ignores.
    EXPECT_EQ(view->getContentOffset(), Vec2(-100, 0));
    up(200, 350);
}

TEST_F(ScrollViewTest, DrawingIsClippedToTheViewInWindowCoordinates) {
    parent->setPosition(10, 20);
    widgettest::RecordingRenderer renderer;
    draw(renderer);
    ASSERT_EQ(renderer.clips.size(), 1u);
    // The clip must include the parent's position: 100 + 10 and 200 + 20.
    EXPECT_EQ(renderer.clips[0], engine::Rect(110, 220, 300, 400));
    EXPECT_EQ(renderer.depth, 0) << "every push is popped";

    view->setClippingToBounds(false);
    widgettest::RecordingRenderer unclipped;
    draw(unclipped);
    EXPECT_TRUE(unclipped.clips.empty());
}

}  // namespace
