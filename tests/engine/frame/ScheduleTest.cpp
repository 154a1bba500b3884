/*
 * Checks when scheduled call-backs fire, by running frames of 1/60 s or single steps of a chosen
 * length and counting the calls. The cases go from plain intervals and long runs to pausing,
 * removal and changes made from inside a call-back. The last test compares schedules with actions,
 * both started while a frame is under way.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveBy.h"
#include "tests/engine/EngineTest.h"

namespace {

using engine::Node;
using engine::Vec2;

class ScheduleTest : public enginetest::EngineTest {};

TEST_F(ScheduleTest, FirstFiresOneIntervalAfterItWasSet) {
    Node* n = Node::create();
    scene->addChild(n);
    int fired = 0;
    n->schedule([&](float) { ++fired; }, "tick", 0.1f);
    // Five frames, one short of the interval; the sixth reaches 0.1 s. With the 54 frames that
    // follow, one second has passed and ten calls were made.
    advance(0.1 - 1.0 / 60);
    EXPECT_EQ(fired, 0);
    frame();
    EXPECT_EQ(fired, 1);
    advance(0.9);
    EXPECT_EQ(fired, 10);
}

TEST_F(ScheduleTest, AOneSecondClockKeepsItsRhythmOverTenMinutes) {
    Node* n = Node::create();
    scene->addChild(n);
    int fired = 0;
    n->schedule([&](float) { ++fired; }, "clock", 1.0f);
    advance(600);
    // The 600 s are 36000 frames, so small rounding errors in the added frame times must not cost
    // or add a single call.
    EXPECT_EQ(fired, 600);
}

TEST_F(ScheduleTest, AFrameLongerThanTheIntervalFiresOnceNotInABurst) {
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<float> passed;
    n->schedule([&](float dt) { passed.push_back(dt); }, "tick", 0.05f);
    // This one step spans twenty intervals, yet gives one call, which is told the whole second
    // that passed.
    director->step(1.0f);
    ASSERT_EQ(passed.size(), 1u);
    EXPECT_NEAR(passed[0], 1.0f, 1e-5);
    director->step(0.01f);
    EXPECT_EQ(passed.size(), 1u);  // the backlog was dropped, not replayed
    // The two short steps add up to 0.06 s, just past one interval, so one more call is due.
    director->step(0.05f);
    EXPECT_EQ(passed.size(), 2u);
}

TEST_F(ScheduleTest, EveryFrameWithIntervalZero) {
    Node* n = Node::create();
    scene->addChild(n);
    int fired = 0;
    // The interval is left out here, which means a call in every frame: 30 in half a second.
    n->schedule([&](float) { ++fired; }, "update");
    advance(0.5);
    EXPECT_EQ(fired, 30);
}

TEST_F(ScheduleTest, DelayRepeatAndOnce) {
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<double> times;
    // Interval 0.5 s, two repeats, first call after 1 s: calls fall at about 1, 1.5 and 2 s. The
    // total time read inside a call does not yet include the running frame.
    n->schedule([&](float) { times.push_back(director->getTotalTime()); }, "r", 0.5f, 2, 1.0f);
    int once = 0;
    n->scheduleOnce([&](float) { ++once; }, 0.25f, "once");
    advance(5);
    ASSERT_EQ(times.size(), 3u);                  // the first fire and two repeats
    EXPECT_NEAR(times[0], 1.0 - 1.0 / 60, 1e-3);  // fired during the frame that reaches 1 s
    EXPECT_NEAR(times[1] - times[0], 0.5, 1e-3);
    EXPECT_NEAR(times[2] - times[1], 0.5, 1e-3);
    EXPECT_EQ(once, 1);
    // A schedule that has run out also gives up its key.
    EXPECT_FALSE(n->isScheduled("once"));
}

TEST_F(ScheduleTest, PausedWithTheNodeAndRemovedOnCleanUp) {
    Node* n = Node::create();
    scene->addChild(n);
    int fired = 0;
    n->schedule([&](float) { ++fired; }, "tick", 0.1f);
    advance(0.5);
    EXPECT_EQ(fired, 5);
    n->pause();
    // The paused second does not count towards the interval; otherwise a call would come right
    // after the resume.
    advance(1);
    EXPECT_EQ(fired, 5);
    n->resume();
    advance(0.1);
    EXPECT_EQ(fired, 6);
    // Keeps the node alive once its parent lets go, so that it can still be asked about its
    // schedule.
    engine::RefPtr<Node> keep(n);
    n->removeFromParent();
    EXPECT_FALSE(n->isScheduled("tick"));
}

TEST_F(ScheduleTest, ACallBackMayUnscheduleItselfAndReplaceKeys) {
    Node* n = Node::create();
    scene->addChild(n);
    int a = 0, b = 0;
    n->schedule(
        [&](float) {
            ++a;
            // The call-back goes on using what it captured after this line, so it must not be
            // destroyed while it runs.
            n->unschedule("a");
            n->schedule([&](float) { ++b; }, "b", 0.1f);
        },
        "a", 0.1f);
    advance(1);
    EXPECT_EQ(a, 1);
    // "b" is set at 0.1 s and first fires at 0.2 s, so nine calls fit in by 1 s.
    EXPECT_EQ(b, 9);
}

TEST_F(ScheduleTest, ANodeOffStageDoesNotTick) {
    Node* n = Node::create();
    // Without a parent nothing else would hold the node through the frames that follow.
    engine::RefPtr<Node> keep(n);
    int fired = 0;
    n->schedule([&](float) { ++fired; }, "tick", 0.1f);
    advance(1);
    EXPECT_EQ(fired, 0);
    scene->addChild(n);
    advance(0.1);
    // The second spent off stage was not saved up: one interval on stage gives one call.
    EXPECT_EQ(fired, 1);
}

// Two nodes get the same 1 s move and an every-frame schedule from one call-back: one already had
// timed work and ticks after the caller, the other had none. Both start alike: a move started by a
// schedule advances in the same frame, one started by an action from the next; a schedule set
// from either first fires in the next frame.
TEST_F(ScheduleTest, WorkStartedFromACallBackStartsAlikeOnEveryNode) {
    enum class From { Schedule, Action };
    for (From from : {From::Schedule, From::Action}) {
        const char* what = from == From::Schedule ? "from a schedule" : "from an action";
        Node* caller = Node::create();
        Node* busy = Node::create();
        Node* idle = Node::create();
        scene->addChild(caller);
        scene->addChild(busy);
        scene->addChild(idle);
        auto start = [=] {
            for (Node* n : {busy, idle}) {
                n->runAction(engine::MoveBy::create(1, Vec2(60, 0)));
                // The height counts the calls of the schedule, while the sideways position shows
                // how many frames the move has had, one unit each.
                n->schedule([n](float) { n->setPositionY(n->getPositionY() + 1); }, "count");
            }
        };
        if (from == From::Schedule)
            caller->scheduleOnce([=](float) { start(); }, 0, "start");
        else
            caller->runAction(engine::CallFunc::create(start));
        // Gives this node a schedule and an action before the frame begins; the idle one gets its
        // first only from the call-back.
        busy->schedule([](float) {}, "keep busy");
        busy->runAction(engine::DelayTime::create(10));

        frame();  // the call-back runs
        // One frame of the move is already done when a schedule started it, none when an action
        // did.
        const int movedAlready = from == From::Schedule ? 1 : 0;
        EXPECT_FLOAT_EQ(busy->getPositionX(), float(movedAlready)) << what;
        EXPECT_FLOAT_EQ(idle->getPositionX(), float(movedAlready)) << what;
        EXPECT_EQ(busy->getPositionY(), 0) << what;
        EXPECT_EQ(idle->getPositionY(), 0) << what;
        // Runs the frames the move still needs: 59 after a schedule, 60 after an action. The
        // schedule has made exactly one call in each of them.
        for (int i = 1; i <= 60 - movedAlready; ++i) {
            frame();
            ASSERT_FLOAT_EQ(busy->getPositionX(), idle->getPositionX()) << what << ", frame " << i;
            ASSERT_FLOAT_EQ(busy->getPositionY(), float(i)) << what << ", frame " << i;
            ASSERT_FLOAT_EQ(idle->getPositionY(), float(i)) << what << ", frame " << i;
        }
        EXPECT_NEAR(busy->getPositionX(), 60, 1e-3) << what;
        EXPECT_EQ(busy->getNumberOfRunningActions(), 1u) << what;  // only the long delay
        EXPECT_EQ(idle->getNumberOfRunningActions(), 0u) << what;
        // Takes this round's nodes off the stage, so their long delay and schedules do not run on
        // into the next round.
        scene->removeAllChildren();
    }
}

}  // namespace
