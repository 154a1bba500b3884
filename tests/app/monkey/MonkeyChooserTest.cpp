// The monkey's choice of events: seeded, in the shares of its table, aimed at what is on screen,
// never down on a button that ends the app, always inside the window, every finger let go.
#include <gtest/gtest.h>

#include <iterator>

#include "app/donut/monkey/MonkeyChooser.h"

namespace {

using donut::BotNode;
using donut::MonkeyChooser;
using donut::MonkeyDice;
using donut::MonkeyEvent;
using donut::MonkeyScreen;

BotNode node(const std::string& path, float x, float y, float w, float h) {
    return BotNode{path, x, y, w, h, true};
}

// A machine-like screen: a few buttons, two drag sources, the bot about to tap one button.
MonkeyScreen screen() {
    MonkeyScreen s;
    s.width = 540;
    s.height = 960;
    s.nodes = {node("a/jiqi1", 100, 500, 150, 150), node("a/jiqi2", 300, 500, 150, 150),
               node("a/tiantianquan", 50, 100, 80, 80), node("a/cailiao1#2", 300, 100, 30, 30)};
    // These are copies of the third and fourth nodes, so a finger that lands on a drag source also
    // counts as being on a node.
    s.dragSources = {s.nodes[2], s.nodes[3]};
    s.botMove = donut::BotMove::tap(s.nodes[0], "**/jiqi1");
    return s;
}

// A point inside several overlapping nodes still counts once, because the search ends at the first
// hit.
bool inAny(const std::vector<BotNode>& nodes, float x, float y) {
    for (const BotNode& n : nodes) {
        if (n.contains(x, y))
            return true;
    }
    return false;
}

TEST(MonkeyChooser, OneSeedGivesOneStreamOfEvents) {
    MonkeyDice a(5), b(5), c(6);
    int differ = 0;
    for (int i = 0; i < 300; ++i) {
        // The screen is built afresh for each call, so the dice alone carry state from one event
        // to the next. Dice a and b stay in step only because each makes exactly one event per
        // turn.
        const MonkeyEvent e = MonkeyChooser::next(screen(), a);
        EXPECT_EQ(e.describe(), MonkeyChooser::next(screen(), b).describe()) << i;
        differ += e.describe() != MonkeyChooser::next(screen(), c).describe();
    }
    // Up to 49 of the 300 events may read the same under both seeds by chance.
    EXPECT_GT(differ, 250);
}

TEST(MonkeyChooser, KindsComeInTheSharesOfTheTable) {
    MonkeyDice dice(1);
    const int draws = 20000;
    // The kind's number is the index here and in the weight table, so the kinds must run from 0 to
    // 4 in the table's order.
    int counts[5] = {};
    for (int i = 0; i < draws; ++i)
        ++counts[int(MonkeyChooser::next(screen(), dice).kind)];
    int total = 0;
    for (int w : MonkeyChooser::kKindWeights)
        total += w;
    for (size_t k = 0; k < std::size(MonkeyChooser::kKindWeights); ++k) {
        // The tolerance is absolute. With 20000 draws a share's standard deviation is at most
        // about 0.0035, so 0.015 is more than four of them.
        EXPECT_NEAR(counts[k] / double(draws), MonkeyChooser::kKindWeights[k] / double(total),
                    0.015)
            << MonkeyEvent::kindName(MonkeyEvent::Kind(k));
    }
}

TEST(MonkeyChooser, FingersMostlyGoDownOnWhatIsOnScreen) {
    MonkeyDice dice(2);
    const MonkeyScreen s = screen();
    int taps = 0, tapsOnNodes = 0, drags = 0, dragsFromSources = 0;
    for (int i = 0; i < 5000; ++i) {
        const MonkeyEvent e = MonkeyChooser::next(s, dice);
        if (e.kind == MonkeyEvent::Kind::Tap) {
            ++taps;
            tapsOnNodes += inAny(s.nodes, e.fingers[0].fromX, e.fingers[0].fromY);
        } else if (e.kind == MonkeyEvent::Kind::Drag) {
            ++drags;
            dragsFromSources += inAny(s.dragSources, e.fingers[0].fromX, e.fingers[0].fromY);
        }
    }
    // Anywhere on a window this size lands on one of these nodes one time in eight at most.
    EXPECT_GT(tapsOnNodes, taps * 3 / 4);
    // The two sources cover 80x80 + 30x30 = 7300 of 518400 square units, about 1.4 percent of the
    // window, so half the drags cannot start there by chance.
    EXPECT_GT(dragsFromSources, drags / 2);
}

TEST(MonkeyChooser, AimsAtTheBotsMoveAndAtCloseButtons) {
    MonkeyDice dice(4);
    MonkeyScreen s = screen();
    s.closers = {node("tuichu_view/root/close", 450, 800, 60, 60)};
    // MonkeyScreen::of lists a close button among the nodes as well, so the hand-made screen does
    // the same.
    s.nodes.push_back(s.closers[0]);
    int atBot = 0, atClose = 0;
    for (int i = 0; i < 3000; ++i) {
        const MonkeyEvent e = MonkeyChooser::next(s, dice);
        if (e.kind != MonkeyEvent::Kind::Tap)
            continue;
        // The comparison is exact: only a tap on the very point of the bot's move counts, not one
        // elsewhere on the same button.
        atBot += e.fingers[0].fromX == s.botMove.x && e.fingers[0].fromY == s.botMove.y;
        // The button fills 0.7 percent of the window. Even if all 3000 events were taps at random
        // points, about 21 would land on it, far short of 100.
        atClose += s.closers[0].contains(e.fingers[0].fromX, e.fingers[0].fromY);
    }
    EXPECT_GT(atBot, 100);
    EXPECT_GT(atClose, 100);
}

TEST(MonkeyChooser, NoFingerGoesDownOnAButtonThatEndsTheApp) {
    MonkeyDice dice(3);
    MonkeyScreen s = screen();
    // The quit button covers one of the nodes the fingers aim at and a good part of the window.
    s.avoid = {node("tuichu_view/root/tuichu", 80, 400, 400, 400)};
    int backs = 0;
    for (int i = 0; i < 5000; ++i) {
        const MonkeyEvent e = MonkeyChooser::next(s, dice);
        backs += e.kind == MonkeyEvent::Kind::Back;
        // Each finger of a multi-touch is checked, but only where it goes down. Where a drag ends
        // is left open.
        for (const donut::MonkeyFinger& f : e.fingers)
            ASSERT_FALSE(s.avoid[0].contains(f.fromX, f.fromY)) << e.describe();
    }
    // This keeps the chooser from passing by giving up: if it turned each blocked point into a
    // back key, the count would go past a tenth of the events.
    EXPECT_LT(backs, 500);
}

TEST(MonkeyChooser, WhenEveryPointEndsTheAppOnlyTheBackKeyIsLeft) {
    MonkeyDice dice(3);
    MonkeyScreen s = screen();
    // The rectangle runs from -1 to 599 and from -1 to 999, past all four edges of the 540x960
    // window, so no point is left to pick and the search for one has to end.
    s.avoid = {node("**/di/disagree", -1, -1, 600, 1000)};
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(MonkeyChooser::next(s, dice).kind, MonkeyEvent::Kind::Back);
}

TEST(MonkeyChooser, EveryFingerStaysOnTheWindowAndIsLetGo) {
    MonkeyDice dice(9);
    MonkeyScreen s = screen();
    // A node that reaches past the window's edges.
    s.nodes.push_back(node("a/big", -200, -200, 300, 300));
    // The node spans -200 to 100 both ways, so its centre is off the window and only its corner
    // from 0 to 100 can be touched.
    s.dragSources.push_back(s.nodes.back());
    for (int i = 0; i < 5000; ++i) {
        const MonkeyEvent e = MonkeyChooser::next(s, dice);
        int ids = 0, lastUp = 0;
        for (const donut::MonkeyFinger& f : e.fingers) {
            ASSERT_LT(f.down, f.up) << e.describe();
            for (float x : {f.fromX, f.toX})
                ASSERT_TRUE(x >= 0 && x < s.width) << e.describe();
            for (float y : {f.fromY, f.toY})
                ASSERT_TRUE(y >= 0 && y < s.height) << e.describe();
            // Each id sets one bit. Three fingers with ids 0, 1 and 2 give 1 + 2 + 4 = 7, which is
            // (1 << 3) - 1, while a repeated or skipped id gives another number. A back key has no
            // fingers and gives 0 on both sides.
            ids |= 1 << f.id;
            lastUp = std::max(lastUp, f.up);
        }
        EXPECT_EQ(ids, (1 << e.fingers.size()) - 1) << "one id per finger: " << e.describe();
        // The last finger must be up before the event's final frame is over. With no fingers
        // lastUp stays 0, so even a back key needs at least one frame.
        EXPECT_GT(e.frames, lastUp) << e.describe();
        if (e.kind == MonkeyEvent::Kind::MultiTouch) {
            EXPECT_GE(e.fingers.size(), 2u);
            EXPECT_LE(e.fingers.size(), size_t(MonkeyChooser::kMaxFingers));
        }
        if (e.kind == MonkeyEvent::Kind::LongPress) {
            EXPECT_GE(e.fingers[0].up, MonkeyChooser::kLongPressFrames[0]);
        }
    }
}

TEST(MonkeyChooser, AnEmptyScreenStillGetsEventsAnywhere) {
    MonkeyDice dice(12);
    // Nodes, drag sources and close buttons stay empty and no bot move is set, so the chooser has
    // nothing to aim at.
    MonkeyScreen s;
    s.width = 540;
    s.height = 960;
    int touches = 0;
    for (int i = 0; i < 500; ++i)
        touches += !MonkeyChooser::next(s, dice).fingers.empty();
    EXPECT_GT(touches, 400);
}

}  // namespace
