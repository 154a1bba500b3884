/*
 * Checks who hears a touch or a key, in which order, and for how long. The fixture builds
 * listeners that write what they hear into one shared log, sends events straight to the
 * dispatcher, and compares the log with the expected order. A listener that claims the touch when
 * it begins hears the moves and the end; one that also swallows keeps it from those after it. The
 * later tests remove nodes and listeners from inside handlers, where the dispatcher must cope with
 * its list changing.
 */
#include "engine/input/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "tests/engine/EngineTest.h"

namespace {

using engine::Event;
using engine::EventListenerTouchOneByOne;
using engine::InputEvent;
using engine::Node;
using engine::Touch;

class EventDispatcherTest : public enginetest::EngineTest {
  protected:
    // A listener that logs its name for every event and claims when told to.
    EventListenerTouchOneByOne* listener(const std::string& name, bool claim, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // Name and claim are copied into the handler because it runs long after this method has
        // returned; the log is reached through the fixture.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + " began");
            return claim;
        };
        // Moves, ends and cancels are logged without any check, so a listener that did not claim
        // the touch but was still told of it would show up in the log.
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + " moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + " ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + " cancelled"); };
        return l;
    }
    Node* child(Node* parent, int z = 0) {
        // The node gets no size, and the logging listeners never look at where a touch lands, so
        // order and state alone decide who is asked.
        Node* n = Node::create();
        parent->addChild(n, z);
        return n;
    }
    void send(InputEvent::Type type, float x = 10, float y = 10, int id = 0) {
        // Goes past the director's queue: the handlers have run by the time this returns, with no
        // frame needed.
        dispatcher()->dispatch(InputEvent::touch(type, x, y, id));
    }
    void tap() {
        send(InputEvent::Type::TouchDown);
        send(InputEvent::Type::TouchUp);
    }
    engine::EventDispatcher* dispatcher() { return director->getEventDispatcher(); }

    std::vector<std::string> log;
};

TEST_F(EventDispatcherTest, FixedNegativeFirstThenSceneGraphTopmostFirstThenFixedPositive) {
    Node* bottom = child(scene);
    Node* middle = child(scene);
    // With z 5 this child is above its parent and with z -1 the next one is below it, so the
    // parent's listener comes between the two.
    Node* topInMiddle = child(middle, 5);
    Node* underMiddle = child(middle, -1);
    Node* top = child(scene);
    // Registered in a scrambled order on purpose.
    dispatcher()->addEventListenerWithSceneGraphPriority(listener("bottom", false, true), bottom);
    // Negative numbers come before the scene graph, lowest first, and positive ones after it.
    dispatcher()->addEventListenerWithFixedPriority(listener("-1", false, true), -1);
    dispatcher()->addEventListenerWithFixedPriority(listener("+2", false, true), 2);
    dispatcher()->addEventListenerWithSceneGraphPriority(listener("top", false, true), top);
    dispatcher()->addEventListenerWithFixedPriority(listener("-3", false, true), -3);
    dispatcher()->addEventListenerWithFixedPriority(listener("-6", false, true), -6);
    dispatcher()->addEventListenerWithSceneGraphPriority(listener("middle", false, true), middle);
    dispatcher()->addEventListenerWithFixedPriority(listener("-4", false, true), -4);
    dispatcher()->addEventListenerWithFixedPriority(listener("-2", false, true), -2);
    dispatcher()->addEventListenerWithSceneGraphPriority(listener("topInMiddle", false, true),
                                                         topInMiddle);
    dispatcher()->addEventListenerWithFixedPriority(listener("-5", false, true), -5);
    dispatcher()->addEventListenerWithSceneGraphPriority(listener("underMiddle", false, true),
                                                         underMiddle);
    send(InputEvent::Type::TouchDown);
    // Nobody claims, so the touch passes through the whole list. Siblings with the same z are
    // asked last added first, hence "top" before the family of "middle" and "bottom" after it.
    EXPECT_EQ(
        log, (std::vector<std::string>{"-6 began", "-5 began", "-4 began", "-3 began", "-2 began",
                                       "-1 began", "top began", "topInMiddle began", "middle began",
                                       "underMiddle began", "bottom began", "+2 began"}));
}

TEST_F(EventDispatcherTest, ASwallowingClaimerStopsTheTouchAndAloneGetsTheRest) {
    // Hears the beginning because it comes earlier, but declines, so it gets neither the move nor
    // the end.
    dispatcher()->addEventListenerWithFixedPriority(listener("first", false, true), -5);
    dispatcher()->addEventListenerWithFixedPriority(listener("claimer", true, true), -4);
    // Would claim the touch too, but the swallowing claimer before it means it is never asked.
    dispatcher()->addEventListenerWithFixedPriority(listener("after", true, true), -3);
    send(InputEvent::Type::TouchDown);
    send(InputEvent::Type::TouchMove, 20, 20);
    send(InputEvent::Type::TouchUp, 20, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"first began", "claimer began", "claimer moved",
                                             "claimer ended"}));
}

TEST_F(EventDispatcherTest, NonSwallowingClaimersShareTheTouch) {
    // Claims without swallowing, so the touch goes on: "b" is asked and declines, then "c" claims
    // as well.
    dispatcher()->addEventListenerWithFixedPriority(listener("a", true, false), -2);
    dispatcher()->addEventListenerWithFixedPriority(listener("b", false, false), -1);
    dispatcher()->addEventListenerWithSceneGraphPriority(listener("c", true, true), child(scene));
    tap();
    // The end goes to both claimers, in the same order in which they were asked.
    EXPECT_EQ(log,
              (std::vector<std::string>{"a began", "b began", "c began", "a ended", "c ended"}));
}

TEST_F(EventDispatcherTest, TouchCarriesStartPreviousAndCurrentLocations) {
    std::vector<engine::Vec2> seen;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchMoved = [&](Touch* t, Event*) {
        // Each move overwrites these values, so the check below sees those of the second move
        // only.
        seen = {t->getStartLocation(), t->getPreviousLocation(), t->getLocation()};
    };
    dispatcher()->addEventListenerWithFixedPriority(l, -1);
    send(InputEvent::Type::TouchDown, 1, 2);
    send(InputEvent::Type::TouchMove, 3, 4);
    send(InputEvent::Type::TouchMove, 5, 6);
    // The previous location is that of the first move, not of the start, which is kept apart for
    // the whole touch.
    EXPECT_EQ(seen, (std::vector<engine::Vec2>{{1, 2}, {3, 4}, {5, 6}}));
}

TEST_F(EventDispatcherTest, TwoFingersAreTrackedApart) {
    dispatcher()->addEventListenerWithFixedPriority(listener("l", true, true), -1);
    send(InputEvent::Type::TouchDown, 1, 1, 0);
    send(InputEvent::Type::TouchDown, 2, 2, 1);
    // Lifting the first finger must end only the touch with its own number; the same listener has
    // claimed both.
    send(InputEvent::Type::TouchUp, 1, 1, 0);
    EXPECT_FALSE(dispatcher()->hasTouch(0));
    EXPECT_TRUE(dispatcher()->hasTouch(1));
}

TEST_F(EventDispatcherTest, AHiddenOrTransparentNodeIsStillAskedButPausedAndOffStageAreNot) {
    Node* hidden = child(scene);
    hidden->setVisible(false);
    Node* clear = child(scene);
    clear->setOpacity(0);
    Node* paused = child(scene);
    paused->pause();
    Node* offStage = Node::create();
    // Holds the node while it has no parent.
    engine::RefPtr<Node> keep(offStage);
    dispatcher()->addEventListenerWithSceneGraphPriority(listener("hidden", false, true), hidden);
    dispatcher()->addEventListenerWithSceneGraphPriority(listener("clear", false, true), clear);
    // This listener and the next would claim and swallow the touch, and their nodes were made
    // last. Asked by mistake, they would be in the log.
    dispatcher()->addEventListenerWithSceneGraphPriority(listener("paused", true, true), paused);
    dispatcher()->addEventListenerWithSceneGraphPriority(listener("off", true, true), offStage);
    tap();
    // "clear" comes first because its node was added after the hidden one. Neither claims, so the
    // end of the tap adds nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"clear began", "hidden began"}));
    log.clear();
    paused->resume();
    scene->addChild(offStage);
    send(InputEvent::Type::TouchDown);
    // The node added just now is topmost, and it swallows the touch, so the resumed one below it
    // is not reached.
    EXPECT_EQ(log, (std::vector<std::string>{"off began"}));
}

TEST_F(EventDispatcherTest, ListenersRemovedOrAddedDuringDispatchTakeEffectSafely) {
    auto* second = listener("second", true, true);
    auto* first = EventListenerTouchOneByOne::create();
    first->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("first began");
        // Takes out a listener whose turn in this very dispatch is still to come; it must not be
        // called any more.
        dispatcher()->removeEventListener(second);
        // At -2 the new listener stands after the running one, so the present pass could still get
        // to it, but it has to wait for the next event.
        dispatcher()->addEventListenerWithFixedPriority(listener("new", true, true), -2);
        // Declines, so the touch is free to go on. If the removed or the new listener were called,
        // the log would show it.
        return false;
    };
    dispatcher()->addEventListenerWithFixedPriority(first, -3);
    dispatcher()->addEventListenerWithFixedPriority(second, -1);
    send(InputEvent::Type::TouchDown);
    EXPECT_EQ(log, (std::vector<std::string>{"first began"}));
    log.clear();
    // Nobody claimed the first touch, so its end is heard by no one; the next beginning reaches
    // the new listener.
    send(InputEvent::Type::TouchUp);
    send(InputEvent::Type::TouchDown);
    EXPECT_EQ(log, (std::vector<std::string>{"first began", "new began"}));
}

TEST_F(EventDispatcherTest, AClaimerRemovedMidTouchHearsNothingMore) {
    auto* l = listener("l", true, true);
    dispatcher()->addEventListenerWithFixedPriority(l, -1);
    send(InputEvent::Type::TouchDown);
    // The touch is still down and claimed by this listener; the removal must end that claim as
    // well.
    dispatcher()->removeEventListener(l);
    send(InputEvent::Type::TouchUp);
    EXPECT_EQ(log, (std::vector<std::string>{"l began"}));
}

TEST_F(EventDispatcherTest, ANodeRemovingItselfInItsOwnTouchHandlerIsSafe) {
    Node* n = child(scene);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [n, this](Touch*, Event*) {
        n->removeFromParent();  // clean-up removes this very listener
        // Uses the node after its parent has let go of it, so both the node and this handler have
        // to outlive the removal.
        log.push_back(n->getParent() ? "still there" : "removed");
        // Claims the touch although the listener is gone by now. The claim has no effect: "ended"
        // never reaches the log.
        return true;
    };
    l->onTouchEnded = [this](Touch*, Event*) { log.push_back("ended"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    tap();
    // Fresh objects are let go of at the end of a frame, so the checks look at what is left after
    // that.
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"removed"}));
    EXPECT_EQ(dispatcher()->listenerCount(), 0u);
}

TEST_F(EventDispatcherTest, ANodeRemovingItselfOnTouchEndedIsSafe) {
    Node* n = child(scene);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchEnded = [n](Touch*, Event*) {
        // The same removal, but at the end of a touch that was claimed in the ordinary way.
        n->removeFromParent();
        n->setName("still alive");  // the node lives until the handler returns
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    tap();
    frame();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(EventDispatcherTest, CleanUpRemovesTheNodesListeners) {
    Node* n = child(scene);
    dispatcher()->addEventListenerWithSceneGraphPriority(listener("l", true, true), n);
    EXPECT_EQ(dispatcher()->listenerCount(), 1u);
    n->removeFromParent();
    // The listener goes together with the node's removal at once, without waiting for a frame.
    EXPECT_EQ(dispatcher()->listenerCount(), 0u);
}

TEST_F(EventDispatcherTest, KeyboardListenersHearKeyReleasesWithTheBackCode) {
    std::vector<int> released;
    auto* k = engine::EventListenerKeyboard::create();
    // Only the release handler is set, so the key press sent first must leave the list empty.
    k->onKeyReleased = [&](engine::KeyCode code, Event*) {
        released.push_back(static_cast<int>(code));
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(k, child(scene));
    dispatcher()->dispatch(InputEvent::keyEvent(InputEvent::Type::KeyDown, engine::KeyCode::Back));
    dispatcher()->dispatch(InputEvent::keyEvent(InputEvent::Type::KeyUp, engine::KeyCode::Back));
    // Fixes the number behind the back key as well: a change of its value in the enum would fail
    // here.
    EXPECT_EQ(released, (std::vector<int>{6}));
}

}  // namespace
