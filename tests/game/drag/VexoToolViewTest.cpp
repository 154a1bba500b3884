/*
 * Drives a tool bar with simulated fingers and checks what it reports and what is left on the
 * stage. A touch ends as a drag, as a click or as nothing, depending on the drop type, the
 * distance moved and the kind of child that was hit. During a drag a copy follows the finger while
 * the tool itself stays in its group, hidden or shown, and has its place and shadow restored
 * afterwards. Touches the bar does not want must reach the node below it, whose counter shows
 * whether they did. Each test sets its options before the finger goes down.
 */
#include "game/drag/VexoToolView.h"

#include <algorithm>

#include "tests/game/drag/DragFixture.h"
#include "tests/support/CaseName.h"

namespace {

using engine::Vec2;

TEST_F(DragTest, TheBarRemembersEveryChildOfEveryGroupInTreeOrder) {
    const auto& places = bar->getToolPositions();
    // The size is asserted, not just expected, because the loop indexes two five-entry arrays by
    // it and the lines after the loop read entries 2 and 4.
    ASSERT_EQ(places.size(), 5u);
    // A remembered name puts "tool1" or "tool2" before the child's own name: the tool stored as
    // "tool1a" is reported as plain "a" when clicked.
    const char* names[] = {"tool1yingzi", "tool1a", "tool1b", "tool1noclick", "tool2c"};
    const int tags[] = {1, 1, 2, 0, 1};
    for (size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(places[i].name, names[i]);
        EXPECT_EQ(places[i].tag, tags[i]);
    }
    // Entry 2 is the tool "b". Its place and its rotation of 10 are what onInitTool must give back
    // in a later test.
    EXPECT_EQ(places[2].position, Vec2(500, 300));
    EXPECT_EQ(places[2].rotation, 10);
    EXPECT_EQ(places[4].position, Vec2(800, 300));
}

TEST_F(DragTest, AfterADragTheToolIsBackInPlaceAndItsShadowFollowsIt) {
    bar->setDropType(TOOL_DROP_TOUCH);
    down(200, 300);
    advance(0.4);  // lifted and wobbling
    // The lift raises the tool itself by 30, from 300 to 330, although it is the copy that follows
    // the finger.
    EXPECT_FLOAT_EQ(a->getPositionY(), 330);
    EXPECT_NE(a->getRotation(), 0);
    EXPECT_FALSE(shadow->isVisible());
    move(700, 900);
    up(700, 900);
    // Place and rotation are restored by the release itself, with no frame run in between. The
    // same place is checked again after the wait, along with the action count, since a leftover
    // action would go on moving or turning the tool.
    EXPECT_EQ(a->getPosition(), Vec2(200, 300));
    EXPECT_EQ(a->getRotation(), 0);
    EXPECT_FALSE(shadow->isVisible());  // the tool is still hidden under its copy
    advance(0.4);
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(shadow->isVisible());
    EXPECT_EQ(a->getPosition(), Vec2(200, 300));
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
}

TEST_F(DragTest, AToolKeptVisibleGetsItsShadowBackAtOnce) {
    bar->setDropType(TOOL_DROP_TOUCH);
    // With the tool left in sight there is no hidden phase to wait out, so the shadow is expected
    // straight after the release, without advancing time.
    bar->visibleWhileDragged = true;
    down(200, 300);
    advance(0.3);
    EXPECT_FALSE(shadow->isVisible());
    up(600, 600);
    EXPECT_TRUE(shadow->isVisible());
}

TEST_F(DragTest, TypeOneDragsAtTouchBeganAndMovesOnlyForward) {
    bar->setDropType(TOOL_DROP_TOUCH);
    down(200, 300);
    EXPECT_EQ(bar->began, 1);
    EXPECT_NE(copy(), nullptr);
    // The click node is given up as soon as the drag starts, so the release at the end cannot
    // count as a click too.
    EXPECT_EQ(bar->getClickNode(), nullptr);
    move(200, 800);
    move(100, 800);
    EXPECT_EQ(bar->moved, 2);
    EXPECT_EQ(bar->began, 1);
    up(100, 800);
    EXPECT_EQ(bar->ended, 1);
    EXPECT_EQ(bar->clicks, 0);
}

// One finger movement from (200, 300) by dx and dy, and whether it must turn into a drag.
struct PullCase {
    bool vertical;
    float dx;
    float dy;
    bool drags;
};

class PullTest : public DragTest, public ::testing::WithParamInterface<PullCase> {};

// The small scale of a 1080 × 1920 window is 1080 / 680, so a pull must reach 95.3 pixels.
TEST_P(PullTest, TypeTwoDragsOnlyAfterAPullOffTheBar) {
    const PullCase& k = GetParam();
    bar->setIsVertical(k.vertical);
    // No drop type is set here, so these cases rely on the bar starting out in pull mode. Touching
    // down alone must not make a copy.
    down(200, 300);
    EXPECT_EQ(copy(), nullptr);
    move(200 + k.dx, 300 + k.dy);
    EXPECT_EQ(copy() != nullptr, k.drags);
    EXPECT_EQ(bar->began, k.drags ? 1 : 0);
    EXPECT_EQ(bar->getClickNode() == nullptr, k.drags);
}

// The limit of 95.3 is 60 × 1080 / 680, so 95 stays short and 96 passes. Only one direction
// counts: up for a horizontal bar, left for a vertical one. A move of 300 any other way starts
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Distances, PullTest,
    ::testing::Values(PullCase{false, 0, 95, false}, PullCase{false, 0, 96, true},
                      PullCase{false, 0, -300, false}, PullCase{false, 300, 0, false},
                      PullCase{true, -96, 0, true}, PullCase{true, -95, 0, false},
                      PullCase{true, 300, 0, false}, PullCase{true, 0, 300, false}),
    [](const ::testing::TestParamInfo<PullCase>& info) {
        // Test names may hold only letters, digits and underscores and must differ within the
        // suite, so both distances go in through caseNumber.
        const PullCase& k = info.param;
        return std::string(k.vertical ? "VerticalBar" : "HorizontalBar") + "By" +
               testsupport::caseNumber(k.dx) + "x" + testsupport::caseNumber(k.dy);
    });

TEST_F(DragTest, ASecondFingerNeitherRetargetsNorEndsThePullOfTheFirst) {
    down(200, 300, 0);  // on "a"
    down(800, 300, 1);  // on "c": taken and ignored
    // This finger rises by 300, far past the pull limit, so a drag would start here if the bar
    // were following it.
    move(800, 600, 1);
    EXPECT_EQ(bar->began, 0);
    EXPECT_EQ(copy(), nullptr);
    EXPECT_EQ(below->touches, 0);
    move(200, 600, 0);
    EXPECT_EQ(bar->began, 1);
    EXPECT_EQ(bar->getDropNode(), a);
    // Lifting the ignored finger must leave the drag running: the copy still goes with the first
    // finger to (300, 700).
    up(800, 600, 1);
    EXPECT_EQ(bar->ended, 0);
    move(300, 700, 0);
    EXPECT_EQ(copy()->getPosition(), Vec2(300, 700));
    up(300, 700, 0);
    EXPECT_EQ(bar->ended, 1);
    EXPECT_EQ(bar->clicks, 0);
    advance(1);
    tap(800, 300);  // the bar follows a new finger once the first has lifted
    EXPECT_EQ(bar->clicked, "c");
}

TEST_F(DragTest, APullOnATileNamedBgStartsNothing) {
    b->setName("bg");
    // The pull of 300 is long enough to drag, and the release is back at the starting point, near
    // enough for a click. Only the name can be what prevents both.
    down(520, 300);
    move(520, 600);
    EXPECT_EQ(bar->began, 0);
    up(520, 300);
    EXPECT_EQ(bar->clicks, 0);
}

// One touch from press to release at (200, 300) plus dx and dy. With refuse set the bar turns the
// drag down, so the tool stays where it is and the touch may still become a click.
struct ClickCase {
    int dropType;
    bool refuse;
    float dx;
    float dy;
    bool click;
};

class ClickTest : public DragTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickTest, ATouchThatKeepsItsToolAndStaysNearIsAClick) {
    const ClickCase& k = GetParam();
    bar->setDropType(k.dropType);
    bar->refuse = k.refuse;
    down(200, 300);
    move(200 + k.dx, 300 + k.dy);
    up(200 + k.dx, 300 + k.dy);
    EXPECT_EQ(bar->clicks, k.click ? 1 : 0);
    EXPECT_EQ(played("click_btn.mp3"), k.click ? 1 : 0);
    // None of these touches may leave a copy behind, whether the pull was too short or the drag
    // was refused.
    EXPECT_EQ(copy(), nullptr);
    if (k.click) {
        EXPECT_EQ(bar->clicked, "a");
    }
}

// Each axis is judged by itself: (50, -50) is about 70.7 away in a straight line and still clicks.
// A distance of 50.9 passes and 51 does not, in either direction. The refused pull of 200 goes
// beyond the pull limit but is also too far for a click.
INSTANTIATE_TEST_SUITE_P(Wander, ClickTest,
                         ::testing::Values(ClickCase{TOOL_DROP_PULL, false, 0, 0, true},
                                           ClickCase{TOOL_DROP_PULL, false, 50, -50, true},
                                           ClickCase{TOOL_DROP_PULL, false, 50.9f, 0, true},
                                           ClickCase{TOOL_DROP_PULL, false, 51, 0, false},
                                           ClickCase{TOOL_DROP_PULL, false, 0, -51, false},
                                           ClickCase{TOOL_DROP_PULL, true, 0, 200, false},
                                           ClickCase{TOOL_DROP_TOUCH, true, 0, 0, true},
                                           ClickCase{TOOL_DROP_TOUCH, true, -60, 0, false}),
                         [](const ::testing::TestParamInfo<ClickCase>& info) {
                             const ClickCase& k = info.param;
                             return std::string(k.dropType == TOOL_DROP_TOUCH ? "Touch" : "Pull") +
                                    (k.refuse ? "Refused" : "") + "By" +
                                    testsupport::caseNumber(k.dx) + "x" +
                                    testsupport::caseNumber(k.dy);
                         });

TEST_F(DragTest, ShadowsAndNoclickFallThroughToWhatLiesBeneath) {
    tap(500, 300);  // "noclick" lies over "b"
    EXPECT_EQ(bar->clicked, "b");
    EXPECT_EQ(below->touches, 0);
    // The shadow lies a little below its tool, so this point hits the shadow alone, and the touch
    // goes on to the node beneath.
    tap(200, 195);  // only the shadow
    EXPECT_EQ(below->touches, 1);
    tap(900, 1500);  // nothing at all
    EXPECT_EQ(below->touches, 2);
    EXPECT_EQ(bar->clicks, 1);
}

TEST_F(DragTest, HiddenGroupsAreNotHit) {
    // Only the group is hidden; the tool's own flag is untouched. The hit test must therefore
    // respect the parent's visibility as well.
    group1->setVisible(false);
    tap(200, 300);
    EXPECT_EQ(bar->clicks, 0);
    EXPECT_EQ(below->touches, 1);
    tap(800, 300);
    EXPECT_EQ(bar->clicked, "c");
}

TEST_F(DragTest, InitToolPutsEveryToolBackAndClosesEveryBox) {
    // The open box and its shadow share the number 3, as "a" and its shadow share 1. That lets one
    // shadow be hidden with its box while the other is shown with its tool.
    engine::Sprite* open = picture(group1, "hezi_kai", 3, 100, 100);
    engine::Sprite* closed = picture(group1, "hezi_guan", 4, 100, 100);
    engine::Sprite* openShadow = picture(group1, "yingzi", 3, 100, 90);
    // Hidden beforehand, so that its being visible at the end can only come from onInitTool.
    closed->setVisible(false);
    b->setPosition(0, 0);
    b->setRotation(45);
    b->setColor(engine::Color3B(10, 20, 30));
    c->setVisible(false);
    bar->onInitTool();
    EXPECT_EQ(b->getPosition(), Vec2(500, 300));
    EXPECT_EQ(b->getRotation(), 10);
    EXPECT_EQ(b->getColor().r, 255);
    EXPECT_EQ(b->getColor().b, 255);
    EXPECT_TRUE(c->isVisible());
    EXPECT_FALSE(open->isVisible());
    EXPECT_FALSE(openShadow->isVisible());
    EXPECT_TRUE(closed->isVisible());
    EXPECT_TRUE(shadow->isVisible());
}

TEST_F(DragTest, WhereToolsOverlapTheTopmostOfItsGroupIsTouched) {
    // Added last, so it is drawn on top. At x = 210 both pictures are under the finger, at x = 160
    // only "a" is.
    picture(group1, "d", 4, 230, 300);  // drawn over most of "a"
    tap(210, 300);
    EXPECT_EQ(bar->clicked, "d");
    tap(160, 300);  // the part of "a" that "d" leaves free
    EXPECT_EQ(bar->clicked, "a");
    EXPECT_EQ(bar->clicks, 2);
}

TEST_F(DragTest, ALiftedToolWobblesBetweenMinusAndPlusTwentyDegrees) {
    bar->setDropType(TOOL_DROP_TOUCH);
    down(200, 300);
    float first = 0, low = 0, high = 0;
    // Three seconds at 60 frames each, long enough for the swing to repeat, so the extremes also
    // show that it does not grow.
    for (int f = 1; f <= 60 * 3; ++f) {
        frame();
        const float r = a->getRotation();
        // Zero stands for "not turned yet": the first rotation other than zero is kept, and its
        // sign gives the side the tool tips to first.
        if (first == 0)
            first = r;
        low = std::min(low, r);
        high = std::max(high, r);
        if (f == 30) {
            EXPECT_FLOAT_EQ(r, -20) << "half a second to -20 degrees";
        }
        if (f == 60) {
            EXPECT_FLOAT_EQ(r, 20) << "and half a second to +20";
        }
    }
    EXPECT_LT(first, 0) << "it tips to the left first";
    EXPECT_FLOAT_EQ(low, -20);
    EXPECT_FLOAT_EQ(high, 20);
    up(700, 900);
}

}  // namespace
