/*
 * Checks the hint hands and rings that guide a player, by asking the head manager for them and
 * then looking for the resulting nodes among the effect layer's children. The layer must be in the
 * scene first, since the hints are found on it by name and move only as the test advances time. A
 * target of 100 × 60 centred on (300, 400) gives the expected positions. The tapping and sliding
 * hands also depend on the last key: repeating it hides the hand until five idle seconds have
 * passed. Several tests therefore make the same call twice on purpose, to begin from a hidden
 * hand.
 */
#include "game/view/VexoHeadManager.h"

#include <functional>

#include "game/view/VexoEffectLayer.h"
#include "tests/game/GameTest.h"

namespace {

using engine::Node;
using engine::Vec2;

class VexoHeadManagerTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        scene->addChild(VexoEffectLayer::getInstance());
        target = Node::create();
        target->setContentSize(engine::Size(100, 60));
        target->setAnchorPoint(Vec2(0.5f, 0.5f));
        target->setPosition(300, 400);
        scene->addChild(target);
    }
    // Gives null when no hint of that name is on the layer, which the tests use as proof of
    // removal.
    Node* hint(const char* name) { return VexoEffectLayer::getInstance()->getChildByName(name); }
    VexoHeadManager* heads() { return VexoHeadManager::getInstance(); }

    Node* target = nullptr;
};

// At scale 2 the target covers 200 × 120 around (300, 400). Its left bottom corner is therefore
// (300 - 100, 400 - 60) = (200, 340), and its right edge is at x 400. The points take the node's
// scale into account, not just its content size.
TEST_F(VexoHeadManagerTest, HeadPositionsPointAtTheNamedSpotOfTheNode) {
    target->setScale(2);
    EXPECT_EQ(VexoHeadManager::getHeadPoint(target, HEADPOSITION_CENTER), Vec2(300, 400));
    EXPECT_EQ(VexoHeadManager::getHeadPoint(target, HEADPOSITION_LEFT_BOTTOM), Vec2(200, 340));
    EXPECT_EQ(VexoHeadManager::getHeadPoint(target, HEADPOSITION_RIGHT_CENTER), Vec2(400, 400));
    EXPECT_EQ(VexoHeadManager::getHeadPoint(target, 1), Vec2(300, 400));
}

TEST_F(VexoHeadManagerTest, TheSameKeyTwiceHidesTheHandUntilFiveIdleSeconds) {
    heads()->addClickHead(target, HEADPOSITION_CENTER, "dough");
    EXPECT_TRUE(hint("click_head")->isVisible());
    // The key equals the last one, so the hand is made again but starts out hidden.
    heads()->addClickHead(target, HEADPOSITION_CENTER, "dough");
    EXPECT_FALSE(hint("click_head")->isVisible());
    advance(4.9);
    EXPECT_FALSE(hint("click_head")->isVisible());
    // This brings the idle time to 4.9 + 0.1 = 5 seconds, the moment the hand may show again.
    advance(0.1);
    EXPECT_TRUE(hint("click_head")->isVisible());
}

// Only the key just before counts, not every key seen so far. The second "k" follows "m", so it
// shows at once although "k" was used earlier.
TEST_F(VexoHeadManagerTest, AlternatingKeysAlwaysShowAtOnce) {
    for (const char* key : {"k", "m", "k", "m"}) {
        heads()->addClickHead(target, HEADPOSITION_CENTER, key);
        EXPECT_TRUE(hint("click_head")->isVisible()) << key;
    }
    heads()->addClickHead(target, HEADPOSITION_CENTER, "");
    EXPECT_TRUE(hint("click_head")->isVisible());
    EXPECT_EQ(heads()->getLastKey(), "m");  // an empty key leaves the last key
}

TEST_F(VexoHeadManagerTest, AHiddenSlidingHandReturnsAtTheStartOfTheNextLapAfterFiveSeconds) {
    heads()->addMoveHead(Vec2(0, 0), Vec2(100, 0), "drag");
    // The repeated key makes this second hand start hidden while it already slides.
    heads()->addMoveHead(Vec2(0, 0), Vec2(100, 0), "drag");
    Node* hand = hint("move_head");
    ASSERT_NE(hand, nullptr);
    EXPECT_FALSE(hand->isVisible());
    advance(5.0);  // the timer marks the hand in the middle of its sixth lap
    // Opacity 1 on a hand that is still invisible is the mark that the idle time is over. Showing
    // it is left to the start of a lap, so it does not pop up halfway along its path.
    EXPECT_EQ(hand->getOpacity(), 1);
    EXPECT_FALSE(hand->isVisible());
    advance(0.5);
    EXPECT_FALSE(hand->isVisible());
    advance(0.5);  // the lap ends at 6 s: back to the start, now shown
    EXPECT_TRUE(hand->isVisible());
    EXPECT_EQ(hand->getOpacity(), 255);
}

// The idle timer can outlast the hand it was meant to show. Six seconds take it past its
// five-second mark, where it has to cope with there being no hand.
TEST_F(VexoHeadManagerTest, RemovingTheTappingHandLeavesTheIdleTimerWithNothingToShow) {
    heads()->addClickHead(target, HEADPOSITION_CENTER, "x");
    heads()->addClickHead(target, HEADPOSITION_CENTER, "x");  // hidden, timer running
    heads()->removeClickHead();
    advance(6);
    EXPECT_EQ(hint("click_head"), nullptr);
}

TEST_F(VexoHeadManagerTest, ANewHandReplacesBothOthers) {
    heads()->addClickHead(target, HEADPOSITION_CENTER, "");
    heads()->addMoveHead(target, Vec2(0, 0), "");
    EXPECT_EQ(hint("click_head"), nullptr);
    ASSERT_NE(hint("move_head"), nullptr);
    // The replacement works in both directions: the tapping hand now removes the sliding one.
    // Empty keys keep the hiding rule out of this test.
    heads()->addClickHead(target, HEADPOSITION_CENTER, "");
    EXPECT_EQ(hint("move_head"), nullptr);
    EXPECT_EQ(hint("click_head")->getLocalZOrder(), 101);
}

TEST_F(VexoHeadManagerTest, TheCirclingHandLapsAnticlockwiseEveryEightTenths) {
    heads()->addCircleHead(target);
    Node* hand = hint("circle_head");
    ASSERT_NE(hand, nullptr);
    // The path is an ellipse touching the target's edges: half the height, 30, puts the top at 400
    // + 30 = 430, and half the width, 50, puts the left at 300 - 50 = 250.
    EXPECT_EQ(hand->getPosition(), Vec2(300, 430));  // top
    // A quarter of the 0.8 second lap. Going from the top to the left side is what shows the turn
    // to be anticlockwise.
    advance(0.2);
    EXPECT_NEAR(hand->getPositionX(), 250, 1e-3);  // left
    EXPECT_NEAR(hand->getPositionY(), 400, 1e-3);
    advance(0.6);
    EXPECT_NEAR(hand->getPositionX(), 300, 1e-3);  // top again
    EXPECT_NEAR(hand->getPositionY(), 430, 1e-3);
}

TEST_F(VexoHeadManagerTest, ThereIsAtMostOneHintOfEachNameAndItsRemovalLeavesNone) {
    struct Case {
        const char* name;
        std::function<void()> add, remove;
    };
    const Case cases[] = {
        {"circle_head", [this] { heads()->addCircleHead(target); },
         [this] { heads()->removeCircleHead(); }},
        {"guide_head", [this] { heads()->addGuideHead(target, HEADPOSITION_CENTER); },
         [this] { heads()->removeGuideHead(); }},
        {"click_head", [this] { heads()->addClickHead(target, HEADPOSITION_CENTER, ""); },
         [this] { heads()->removeClickHead(); }},
        {"move_head", [this] { heads()->addMoveHead(target, Vec2(0, 0), ""); },
         [this] { heads()->removeMoveHead(MOVEHEAD_REMOVE); }},
    };
    // Counts over all the children, because a lookup by name gives a single node and could not
    // reveal a second hint of the same name.
    auto count = [](const char* name) {
        int n = 0;
        for (const auto& child : VexoEffectLayer::getInstance()->getChildren())
            n += child->getName() == name ? 1 : 0;
        return n;
    };
    for (const Case& c : cases) {
        c.add();
        // Adding again without a removal in between must replace the hint, not stack another one
        // on it.
        c.add();
        EXPECT_EQ(count(c.name), 1) << c.name;
        c.remove();
        EXPECT_EQ(count(c.name), 0) << c.name;
    }
}

TEST_F(VexoHeadManagerTest, RingsPulseOnTheGuideNode) {
    heads()->addGuideHead(target, HEADPOSITION_CENTER);
    Node* guide = hint("guide_head");
    ASSERT_NE(guide, nullptr);
    ASSERT_EQ(guide->getChildrenCount(), 3u);
    // The rings are out of step: after 0.3 seconds the first has reached full size while the
    // second is still at 0.
    advance(0.3);
    EXPECT_NEAR(guide->getChildren()[0]->getScale(), 1, 1e-3);
    EXPECT_NEAR(guide->getChildren()[1]->getScale(), 0, 1e-3);
    heads()->removeGuideHead();
    EXPECT_EQ(hint("guide_head"), nullptr);
}

}  // namespace
