// Values of the tween actions at chosen points of their run, with time advanced by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/action/EaseBackIn.h"
#include "engine/action/EaseBackOut.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/FadeTo.h"
#include "engine/action/JumpBy.h"
#include "engine/action/JumpTo.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RotateBy.h"
#include "engine/action/RotateTo.h"
#include "engine/action/ScaleBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/TintTo.h"
#include "tests/engine/EngineTest.h"

namespace {

using engine::Node;
using engine::Vec2;

class ActionValuesTest : public enginetest::EngineTest {};

// One row of the table. The action comes from a factory, so it is created only when its own case
// runs, on a node `prepare` has already set up.
struct ValueCase {
    std::string what;
    std::function<void(Node*)> prepare;
    std::function<engine::Action*()> make;
    double at;  // seconds into a 1 s action
    std::function<float(Node*)> read;
    float expected;
    bool wholeSteps = false;  // opacity and colour are whole numbers
};

// Each case gets its own node, and the action is run only after `prepare`, because tweens such as
// the fade start from what the node holds then.
TEST_F(ActionValuesTest, TweensAtChosenTimes) {
    auto x = [](Node* n) { return n->getPositionX(); };
    auto y = [](Node* n) { return n->getPositionY(); };
    auto sx = [](Node* n) { return n->getScaleX(); };
    auto sy = [](Node* n) { return n->getScaleY(); };
    auto rot = [](Node* n) { return n->getRotation(); };
    auto op = [](Node* n) { return static_cast<float>(n->getOpacity()); };
    auto green = [](Node* n) { return static_cast<float>(n->getColor().g); };
    // Returns a setter that keeps its own copies of px and py, as it is called long after this
    // call has ended.
    auto at = [](float px, float py) { return [=](Node* n) { n->setPosition(px, py); }; };
    auto none = [](Node*) {};
    // Expected values are start + (end - start) * progress. Fading from 55 to 255 gives 155 at
    // half time; scaling by 2 from 2 ends at 4, so half way reads 3. The eased cases scale from 1
    // to 2, a change of 1, so the eased progress is simply added to 1.
    const ValueCase cases[] = {
        {"move to, quarter", at(100, 0), [] { return engine::MoveTo::create(1, Vec2(200, 40)); },
         0.25, x, 125},
        {"move to, end", at(100, 0), [] { return engine::MoveTo::create(1, Vec2(200, 40)); }, 1.0,
         y, 40},
        {"move by, half", at(10, 10), [] { return engine::MoveBy::create(1, Vec2(-20, 60)); }, 0.5,
         y, 40},
        {"scale to, uniform", none, [] { return engine::ScaleTo::create(1, 3); }, 0.5, sx, 2},
        {"scale to, per axis", none, [] { return engine::ScaleTo::create(1, 3, 0); }, 0.5, sy,
         0.5f},
        {"scale by", [](Node* n) { n->setScale(2); }, [] { return engine::ScaleBy::create(1, 2); },
         0.5, sx, 3},
        {"rotate by", [](Node* n) { n->setRotation(10); },
         [] { return engine::RotateBy::create(1, 360); }, 0.25, rot, 100},
        {"fade to from the current opacity", [](Node* n) { n->setOpacity(55); },
         [] { return engine::FadeTo::create(1, 255); }, 0.5, op, 155, true},
        {"fade in", [](Node* n) { n->setOpacity(0); }, [] { return engine::FadeIn::create(1); },
         1.0, op, 255, true},
        {"fade out", none, [] { return engine::FadeOut::create(1); }, 0.5, op, 127, true},
        {"tint to", [](Node* n) { n->setColor(engine::Color3B(0, 0, 0)); },
         [] { return engine::TintTo::create(1, 0, 200, 0); }, 0.5, green, 100, true},
        {"ease back out overshoots above the end", none,
         [] { return engine::EaseBackOut::create(engine::ScaleTo::create(1, 2)); }, 0.7, sx,
         1 + engine::EaseBackOut::ease(0.7f)},
        {"ease back in pulls below the start", none,
         [] { return engine::EaseBackIn::create(engine::ScaleTo::create(1, 2)); }, 0.2, sx,
         1 + engine::EaseBackIn::ease(0.2f)},
    };
    for (const ValueCase& c : cases) {
        Node* n = Node::create();
        c.prepare(n);
        scene->addChild(n);
        n->runAction(c.make());
        advance(c.at);
        // Whole-number properties may be off by one step: a fade out is at 127.5 half way, which
        // the node can only hold as a neighbouring integer.
        EXPECT_NEAR(c.read(n), c.expected, c.wholeSteps ? 1.01f : 1e-3f) << c.what;
        n->removeFromParent();
    }
}

TEST(EaseBack, MatchesTheFormulasAndOvershoots) {
    const float s = 1.70158f;
    for (float t : {0.0f, 0.1f, 0.3f, 0.5f, 0.8f, 1.0f}) {
        EXPECT_NEAR(engine::EaseBackIn::ease(t), t * t * ((s + 1) * t - s), 1e-6);
        // The out curve is the in curve turned round, 1 - in(1 - t), so u runs from -1 to 0. At t
        // = 0 the product is -1 and the added 1 brings the result to 0.
        const float u = t - 1;
        EXPECT_NEAR(engine::EaseBackOut::ease(t), u * u * ((s + 1) * u + s) + 1, 1e-6);
    }
    EXPECT_NEAR(engine::EaseBackIn::ease(0), 0, 1e-6);
    EXPECT_NEAR(engine::EaseBackIn::ease(1), 1, 1e-6);
    EXPECT_NEAR(engine::EaseBackOut::ease(1), 1, 1e-6);
    // The two probes mirror each other: in(0.3) is about -0.080 and out(0.7) about 1.080.
    EXPECT_LT(engine::EaseBackIn::ease(0.3f), 0);       // pulls back first
    EXPECT_GT(engine::EaseBackOut::ease(0.7f), 1.05f);  // overshoots the end
}

// Angles in degrees. The expected end may differ from the target by whole turns, since the node
// stops where the shorter way leads.
struct RotateCase {
    float start, target, expectedEnd, expectedHalf;
};

TEST_F(ActionValuesTest, RotateToTakesTheShorterWayRound) {
    // The start is first brought within one turn and the difference then within half a turn. From
    // 350 to 10 the difference of -340 becomes 20, so the node passes 360 and ends at 370. From
    // 370 the tween starts at 10, hence 5 half way to 0. A difference of exactly 180 keeps its
    // sign.
    const RotateCase cases[] = {
        {0, 90, 90, 45},
        {0, 270, -90, -45},
        {350, 10, 370, 360},
        {0, 180, 180, 90},
        {180, 360, 360, 270},
        {0, -180, -180, -90},
        {-180, -360, -360, -270},
        {370, 0, 0, 5},
        {-370, 0, 0, -5},
        {720, 90, 90, 45},
        // Targets several turns away: the difference is reduced by whole turns first.
        {0, 900, 180, 90},
        {0, -900, -180, -90},
        {0, 1000, -80, -40},
        {10, 730, 10, 10},
        {0, 3690, 90, 45},
    };
    for (const RotateCase& c : cases) {
        Node* n = Node::create();
        n->setRotation(c.start);
        scene->addChild(n);
        n->runAction(engine::RotateTo::create(1, c.target));
        advance(0.5);
        EXPECT_NEAR(n->getRotation(), c.expectedHalf, 1e-3) << c.start << " -> " << c.target;
        advance(0.5);
        EXPECT_NEAR(n->getRotation(), c.expectedEnd, 1e-3) << c.start << " -> " << c.target;
        n->removeFromParent();
    }
}

// The second rotation starts where the first ended, exactly half a turn from its target. Going on
// in the same direction reads 270 half way; turning back would read 90.
TEST_F(ActionValuesTest, RotatingTo180ThenTo360IsAFullTurnEachWay) {
    for (float sign : {1.0f, -1.0f}) {
        Node* n = Node::create();
        scene->addChild(n);
        n->runAction(engine::RotateTo::create(1, 180 * sign));
        // The first action has to finish here, so that the second starts from 180 and not from an
        // angle on the way.
        advance(1);
        n->runAction(engine::RotateTo::create(1, 360 * sign));
        advance(0.5);
        EXPECT_NEAR(n->getRotation(), 270 * sign, 1e-3);
        advance(0.5);
        EXPECT_NEAR(n->getRotation(), 360 * sign, 1e-3);
        n->removeFromParent();
    }
}

// The path is a straight line plus one parabola per hop, which peaks at h in the middle of the hop
// and is 0 at both ends.
TEST_F(ActionValuesTest, JumpFollowsTheHopFormula) {
    const float h = 50, dx = 120, dy = 30;
    const int jumps = 2;
    for (double t : {0.1, 0.25, 0.4, 0.5, 0.75, 1.0}) {
        Node* n = Node::create();
        n->setPosition(10, 20);
        scene->addChild(n);
        n->runAction(engine::JumpBy::create(1, Vec2(dx, dy), h, jumps));
        advance(t);
        // Progress within the current hop, from 0 up to 1. At t = 0.4 two jumps give 0.8, so the
        // hop adds 50 * 4 * 0.8 * 0.2 = 32 and y is 20 + 12 + 32 = 64.
        const double f = t * jumps - std::floor(t * jumps);
        EXPECT_NEAR(n->getPositionX(), 10 + dx * t, 1e-3) << t;
        // The tolerance is wider than for x because height changes faster: up to 400 units per
        // second from the hop alone, so small errors in time weigh more.
        EXPECT_NEAR(n->getPositionY(), 20 + dy * t + h * 4 * f * (1 - f), 1e-2) << t;
        n->removeFromParent();
    }
    Node* n = Node::create();
    n->setPosition(100, 100);
    scene->addChild(n);
    // JumpTo takes an absolute target: half way from 100 to 360 is 230. Start and target share
    // their height, so y shows the hop alone.
    n->runAction(engine::JumpTo::create(0.2f, Vec2(360, 100), 50, 1));
    advance(0.1);
    EXPECT_NEAR(n->getPositionX(), 230, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 150, 1e-3);  // top of the hop
    advance(0.1);
    EXPECT_NEAR(n->getPositionY(), 100, 1e-3);
}

}  // namespace
