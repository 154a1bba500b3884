/*
 * Drives the frame loop by hand and checks what happens in a frame and what waits for the next
 * one. Tests move time with advance() or frame() from the shared fixture, then look at counters,
 * nodes or the director itself. Input, hooks, the safe area and the release of fresh objects are
 * covered.
 */
#include "engine/frame/Director.h"

#include <gtest/gtest.h>

#include "engine/action/MoveBy.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "tests/engine/EngineTest.h"

namespace {

using engine::InputEvent;
using engine::Node;

class DirectorTest : public enginetest::EngineTest {};

TEST_F(DirectorTest, NoStepsRunWhileAnimationIsStopped) {
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(engine::MoveBy::create(1, engine::Vec2(60, 0)));
    director->stopAnimation();
    advance(1);
    EXPECT_EQ(n->getPositionX(), 0);
    // Stopped time is not made up later: the move below still needs its full second.
    EXPECT_EQ(director->getTotalFrames(), 0u);
    director->startAnimation();
    advance(1);
    EXPECT_NEAR(n->getPositionX(), 60, 1e-3);
}

TEST_F(DirectorTest, AdvanceRunsWholeFramesOfTheInterval) {
    advance(2.5);
    // Frames last 1/60 s, so 2.5 s are 150 of them.
    EXPECT_EQ(director->getTotalFrames(), 150u);
    EXPECT_NEAR(director->getTotalTime(), 2.5, 1e-4);
}

TEST_F(DirectorTest, InputIsDeliveredAtTheStartOfTheNextFrame) {
    int began = 0;
    auto* l = engine::EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++began;
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(l, -1);
    director->injectEvent(InputEvent::touch(InputEvent::Type::TouchDown, 5, 5));
    // Injecting only queues the event; the listener hears it once a frame runs.
    EXPECT_EQ(began, 0);
    frame();
    EXPECT_EQ(began, 1);
}

TEST_F(DirectorTest, FrameHooksRunEveryFrameAndMayRemoveThemselves) {
    int calls = 0;
    director->addFrameHook("poll", [&](float) {
        // Removes the hook from inside its own call, so the loop over the hooks must bear that.
        // The other 57 frames of the second add no calls.
        if (++calls == 3)
            director->removeFrameHook("poll");
    });
    advance(1);
    EXPECT_EQ(calls, 3);
}

TEST_F(DirectorTest, PurgeCallsEveryHook) {
    int purged = 0;
    director->addPurgeHook("textures", [&] { ++purged; });
    director->addPurgeHook("frames", [&] { ++purged; });
    director->purgeCachedData();
    EXPECT_EQ(purged, 2);
}

TEST_F(DirectorTest, TheSafeAreaIsSettableAndFollowsTheWindow) {
    EXPECT_EQ(director->getSafeAreaRect(), engine::Rect(0, 0, 1080, 1920));
    director->setSafeAreaRect(engine::Rect(0, 0, 1080, 1830));
    EXPECT_EQ(director->getSafeAreaRect().size.height, 1830);
    // A new window size replaces the safe area set by hand with the whole window.
    director->setWinSize(engine::Size(1536, 2048));
    EXPECT_EQ(director->getSafeAreaRect(), engine::Rect(0, 0, 1536, 2048));
}

TEST_F(DirectorTest, FreshObjectsNobodyHeldAreGoneAfterTheFrame) {
    // The pointer adds a reference of its own to the one from creation, so the count can still be
    // read after the frame.
    engine::RefPtr<Node> watch(Node::create());
    Node* added = Node::create();
    scene->addChild(added);
    frame();
    EXPECT_EQ(watch->getReferenceCount(), 1u);  // only our pointer: the pool let go
    EXPECT_EQ(added->getReferenceCount(), 1u);  // held by its parent alone
}

}  // namespace
