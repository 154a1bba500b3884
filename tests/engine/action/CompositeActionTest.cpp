// Sequences, spawns, repeats, tags and the start rules of actions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Hide.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Place.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Repeat.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/action/Show.h"
#include "engine/action/Spawn.h"
#include "engine/core/RefPtr.h"
#include "tests/engine/EngineTest.h"

namespace {

using engine::CallFunc;
using engine::DelayTime;
using engine::MoveBy;
using engine::Node;
using engine::Sequence;
using engine::Vec2;

// Adds nothing to its base: scene, director, frame() and advance() are all inherited from
// EngineTest.
class CompositeActionTest : public enginetest::EngineTest {};

TEST_F(CompositeActionTest, ALargeStepCrossesSeveralPartsInOrderAndCarriesTheRest) {
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<std::string> calls;
    // The timed parts last 0.1 + 0.2 + 1.0 = 1.3 s and the CallFuncs take no time, so "b" and "c"
    // run back to back at 0.3 s. The closing nullptr ends the argument list.
    n->runAction(Sequence::create(
        DelayTime::create(0.1f), CallFunc::create([&] { calls.push_back("a"); }),
        MoveBy::create(0.2f, Vec2(100, 0)), CallFunc::create([&] { calls.push_back("b"); }),
        CallFunc::create([&] { calls.push_back("c"); }), MoveBy::create(1.0f, Vec2(0, 100)),
        CallFunc::create([&] { calls.push_back("d"); }), nullptr));
    director->step(0.5f);  // 0.1 + 0.2 used, 0.2 of the last move
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_NEAR(n->getPositionX(), 100, 1e-3);
    // The last move got 0.2 s of its 1 s, so y is 100 * 0.2 = 20.
    EXPECT_NEAR(n->getPositionY(), 20, 1e-3);
    // 0.5 + 0.8 is the full 1.3 s, so this one step must finish the move, call "d" and drop the
    // sequence from the node.
    director->step(0.8f);
    EXPECT_EQ(calls.back(), "d");
    EXPECT_NEAR(n->getPositionY(), 100, 1e-3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeActionTest, APartReadsItsStartValuesWhenTheSequenceReachesIt) {
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(Sequence::create(DelayTime::create(0.5f),
                                  engine::MoveTo::create(0.5f, Vec2(100, 0)), nullptr));
    advance(0.25);
    n->setPosition(50, 0);  // moved by hand before the move-to begins
    advance(0.25 + 0.25);
    // The move-to began at 0.5 s from x = 50 and is half done at 0.75 s: 50 + (100 - 50) / 2 = 75.
    // A start value read in runAction (x = 0) would give 50 here.
    EXPECT_NEAR(n->getPositionX(), 75, 1e-3);
}

TEST_F(CompositeActionTest, SpawnRunsPartsTogetherForTheLongestOne) {
    Node* n = Node::create();
    scene->addChild(n);
    bool after = false;
    auto* spawn = engine::Spawn::create(MoveBy::create(0.5f, Vec2(50, 0)),
                                        MoveBy::create(1.5f, Vec2(0, 150)), nullptr);
    // The longest part sets the length of the spawn, and with it the moment at which the sequence
    // goes on.
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1.5f);
    n->runAction(Sequence::create(spawn, CallFunc::create([&] { after = true; }), nullptr));
    advance(1.0);
    // The x move ended at 0.5 s and holds its end value while the y move goes on: 150 * 1.0 / 1.5
    // = 100.
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 100, 1e-3);
    // One part being finished is not enough; the next part of the sequence waits for the whole
    // spawn.
    EXPECT_FALSE(after);
    advance(0.5);
    EXPECT_TRUE(after);
}

TEST_F(CompositeActionTest, RepeatForeverDoesNotDriftOverAThousandLoops) {
    Node* n = Node::create();
    scene->addChild(n);
    int loops = 0;
    // 0.35 s is not a whole number of frames, so every restart carries an overshoot.
    n->runAction(engine::RepeatForever::create(
        Sequence::create(DelayTime::create(0.35f), CallFunc::create([&] { ++loops; }), nullptr)));
    advance(350.0);  // exactly 1,000 loops of virtual time
    // Time lost at a restart would add up over the loops and leave the count short.
    EXPECT_EQ(loops, 1000);
    // Loop 1,001 ends at 350.35 s. The clock stands at 350.34 here and at 350.36 after the next
    // advance, so the count must change between the two.
    advance(0.34);
    EXPECT_EQ(loops, 1000);
    advance(0.02);
    EXPECT_EQ(loops, 1001);
}

TEST_F(CompositeActionTest, RepeatRunsAFixedNumberOfTimesWithFreshStartValues) {
    Node* n = Node::create();
    scene->addChild(n);
    bool done = false;
    // Three runs of 0.25 s make the repeat 0.75 s long, after which the sequence reaches the
    // CallFunc.
    n->runAction(Sequence::create(engine::Repeat::create(MoveBy::create(0.25f, Vec2(10, 0)), 3),
                                  CallFunc::create([&] { done = true; }), nullptr));
    advance(0.5);
    // Two runs are over. The second started from x = 10, where the first had ended; with the start
    // value of the first run it would have ended at 10 again.
    EXPECT_NEAR(n->getPositionX(), 20, 1e-3);
    advance(0.25);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    EXPECT_TRUE(done);
    // A further second shows that no fourth run follows.
    advance(1);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
}

TEST_F(CompositeActionTest, InstantActionsShowHidePlace) {
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(Sequence::create(engine::Hide::create(), DelayTime::create(0.5f),
                                  engine::Show::create(), engine::Place::create(Vec2(7, 8)),
                                  nullptr));
    // Hide takes no time and comes first, so a single frame is enough to run it. The delay then
    // keeps the node hidden.
    frame();
    EXPECT_FALSE(n->isVisible());
    // With the frame above this passes the end of the delay, and Show and Place both run without
    // needing a frame each.
    advance(0.5);
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(n->getPosition(), Vec2(7, 8));
}

TEST_F(CompositeActionTest, AnActionOnANodeOffStageWaitsUntilItEnters) {
    Node* n = Node::create();
    n->setPosition(0, 0);
    // The node has no parent to hold it during the first advance, so the test holds a reference
    // itself.
    engine::RefPtr<Node> keep(n);
    n->runAction(engine::MoveTo::create(1, Vec2(100, 0)));
    advance(2);
    // Two seconds is longer than the whole move, yet none of it counts while the node is outside
    // the scene.
    EXPECT_EQ(n->getPositionX(), 0);
    n->setPosition(50, 0);  // the start value is read at entry, not at runAction
    scene->addChild(n);
    advance(0.5);
    // Half of the way from 50 to 100. Had the time off stage counted, the move would already be at
    // 100.
    EXPECT_NEAR(n->getPositionX(), 75, 1e-3);
}

TEST_F(CompositeActionTest, TagsFindAndStopActions) {
    Node* n = Node::create();
    scene->addChild(n);
    // runAction returns the action it was given, so a tag can still be set once the action has
    // been started.
    auto* move = n->runAction(MoveBy::create(1, Vec2(100, 0)));
    move->setTag(1101);
    n->runAction(MoveBy::create(1, Vec2(0, 100)))->setTag(7);
    EXPECT_EQ(n->getActionByTag(1101), move);
    EXPECT_EQ(n->getActionByTag(5), nullptr);
    n->stopActionByTag(1101);
    EXPECT_EQ(n->getActionByTag(1101), nullptr);
    advance(1);
    // The tagged move was stopped before any time passed, so x never changed; the move with tag 7
    // runs on to its end.
    EXPECT_EQ(n->getPositionX(), 0);
    EXPECT_NEAR(n->getPositionY(), 100, 1e-3);
}

TEST_F(CompositeActionTest, ANodeRemovingItselfInItsOwnCallBackIsSafe) {
    Node* n = Node::create();
    scene->addChild(n);
    bool after = false;
    n->runAction(Sequence::create(DelayTime::create(0.1f),
                                  CallFunc::create([n] { n->removeFromParent(); }),
                                  CallFunc::create([&] { after = true; }), nullptr));
    advance(0.2);
    // The scene is asked rather than n, because the node may be gone once its parent has let go of
    // it.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_FALSE(after);  // clean-up stopped the rest of the sequence
}

TEST_F(CompositeActionTest, RemoveSelfEndsTheNodeAndACallBackMayStopAllActions) {
    // Held by the test because its parent is read after RemoveSelf has taken it out of the scene.
    engine::RefPtr<Node> a(Node::create());
    Node* b = Node::create();
    scene->addChild(a.get());
    scene->addChild(b);
    a->runAction(Sequence::create(DelayTime::create(0.1f), engine::RemoveSelf::create(), nullptr));
    int moves = 0;
    // The call stops the sequence it is part of, so the second CallFunc must not run even though
    // it takes no time and would follow in the same step.
    b->runAction(Sequence::create(CallFunc::create([b] { b->stopAllActions(); }),
                                  CallFunc::create([&] { ++moves; }), nullptr));
    b->runAction(MoveBy::create(1, Vec2(10, 0)));
    advance(0.5);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(moves, 0);
    // stopAllActions also reaches the separate move, which was added after the sequence and has
    // not moved b yet.
    EXPECT_EQ(b->getPositionX(), 0);
}

TEST_F(CompositeActionTest, ACallBackMayRemoveAnotherNodeThatIsStillTicking) {
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    // The call runs during the stepping of the actions, when b still has an action of its own
    // waiting for its turn. Only the child count is checked afterwards, as b may no longer exist.
    a->runAction(CallFunc::create([b] { b->removeFromParent(); }));
    b->runAction(MoveBy::create(1, Vec2(10, 0)));
    advance(0.5);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(CompositeActionTest, AnActionRunAgainStartsAfreshFromTheCurrentValues) {
    // How the action ended before it is run again: finished, stopped half way, or finished and
    // run again while its node is off stage.
    struct Case {
        const char* what;
        bool stopHalfWay;
        bool offStage;
        // Position after the second run, which adds 10 to wherever the first one ended: 10 + 10 =
        // 20, or 5 + 10 = 15 when stopped half way.
        float expectedX;
    };
    const Case cases[] = {
        {"finished", false, false, 20},
        {"stopped half way", true, false, 15},
        {"finished, run again off stage", false, true, 20},
    };
    for (const Case& c : cases) {
        Node* n = Node::create();
        scene->addChild(n);
        // The game keeps an action it means to run again.
        const engine::RefPtr<engine::Action> move(MoveBy::create(0.1f, Vec2(10, 0)));
        n->runAction(move.get());
        advance(c.stopHalfWay ? 0.05 : 0.1);
        if (c.stopHalfWay)
            n->stopAction(move.get());
        if (c.offStage) {
            // Holds the node while it has no parent; addChild below comes before this reference
            // ends.
            engine::RefPtr<Node> keep(n);
            n->removeFromParentAndCleanup(false);
            n->runAction(move.get());
            advance(0.1);
            // The action is waiting again, so x keeps the 10 of the first run.
            EXPECT_FLOAT_EQ(n->getPositionX(), 10) << c.what << ": moved off stage";
            scene->addChild(n);
        } else {
            n->runAction(move.get());
        }
        // Checked before the last advance: the second run has been accepted, and only once.
        EXPECT_EQ(n->getNumberOfRunningActions(), 1u) << c.what;
        advance(0.1);
        EXPECT_FLOAT_EQ(n->getPositionX(), c.expectedX) << c.what;
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << c.what;
        // Each case leaves the scene without its node, so the next one starts alone.
        n->removeFromParent();
    }
}

TEST_F(CompositeActionTest, AnActionStillRunningElsewhereIsNotRunTwice) {
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    auto* move = MoveBy::create(1, Vec2(60, 0));
    a->runAction(move);
    // Neither this repeated call nor the one on b has any effect, as the action is still running
    // on a. Run twice it would reach x = 60 by 0.5 s, not 30.
    a->runAction(move);
    b->runAction(move);
    advance(0.5);
    EXPECT_FLOAT_EQ(a->getPositionX(), 30);
    EXPECT_FLOAT_EQ(b->getPositionX(), 0);
    EXPECT_EQ(a->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeActionTest, ACallBackMayStopAnActionAndRunItAgainAtOnce) {
    Node* n = Node::create();
    scene->addChild(n);
    auto* move = MoveBy::create(1, Vec2(60, 0));
    n->runAction(move);
    // Stops and restarts the other action while the actions of this node are being stepped, so the
    // list changes under the loop that walks it.
    n->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([n, move] {
                                      n->stopAction(move);
                                      n->runAction(move);
                                  }),
                                  nullptr));
    advance(0.5);
    // The move restarted from x = 30 and advances once a frame, not twice.
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    advance(0.5);
    // 30 + 60 * 0.5 = 60; stepped twice a frame, the move would be at 90 already.
    EXPECT_NEAR(n->getPositionX(), 60, 1e-3);
    advance(0.5);
    // The restarted move runs its full second, from 0.5 s to 1.5 s, and ends at 30 + 60 = 90.
    EXPECT_NEAR(n->getPositionX(), 90, 1e-3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

}  // namespace
