/*
 * Pins down the behaviour of scene nodes: child order, coordinate transforms, the cascade of
 * opacity and colour, and what entering, leaving or pausing does to actions and schedules. The
 * fixture supplies a running scene and a clock that tests move with advance; a node acts and ticks
 * only while it is on stage under that scene. Nodes come autoreleased from create, so one that is
 * taken out of its parent and used again later needs a RefPtr to keep it alive. Small helper nodes
 * record calls that the public getters do not show.
 */
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/DelayTime.h"
#include "engine/action/MoveBy.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/EngineTest.h"

namespace {

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

class NodeTest : public enginetest::EngineTest {};

// Records the order of enter and exit steps.
class TracingNode : public Node {
  public:
    // The node keeps the bare log pointer, so the vector must outlive any later enter or exit of
    // the node. The result is autoreleased: add it to a parent or hold it.
    static TracingNode* create(const std::string& name, std::vector<std::string>* log) {
        auto* n = new TracingNode(log);
        n->init();
        n->setName(name);
        n->autorelease();
        return n;
    }
    void onEnter() override {
        // Logged before the base call, which passes the step on to the children; the other way
        // round a child's line would come before its parent's.
        log_->push_back("enter " + getName());
        Node::onEnter();
    }
    void onExit() override {
        log_->push_back("exit " + getName());
        Node::onExit();
    }

  private:
    explicit TracingNode(std::vector<std::string>* log) : log_(log) {}
    std::vector<std::string>* log_;
};

// Lists the children in the order the parent stores them, so a test can compare z ordering as a
// list of names.
std::vector<std::string> names(const Node* parent) {
    std::vector<std::string> out;
    for (const auto& c : parent->getChildren())
        out.push_back(c->getName());
    return out;
}

TEST_F(NodeTest, ChildrenAreOrderedByZThenByOrderOfAddition) {
    Node* root = Node::create();
    root->addChild(Node::create(), 1, "a");
    root->addChild(Node::create(), -1, "b");
    root->addChild(Node::create(), 0, "c");
    root->addChild(Node::create(), 1, "d");
    root->addChild(Node::create(), 0, "e");
    EXPECT_EQ(names(root), (std::vector<std::string>{"b", "c", "e", "a", "d"}));

    root->getChildByName("c")->setLocalZOrder(0);  // same z: goes after its equals
    EXPECT_EQ(names(root), (std::vector<std::string>{"b", "e", "c", "a", "d"}));
    // -5 is below b's -1, so d moves from last place to first.
    root->getChildByName("d")->setLocalZOrder(-5);
    EXPECT_EQ(names(root), (std::vector<std::string>{"d", "b", "e", "c", "a"}));
}

TEST_F(NodeTest, ChildLookupsFindTheFirstMatch) {
    Node* root = Node::create();
    Node* first = Node::create();
    root->addChild(first, 0, "jiang");
    first->setTag(3);
    Node* second = Node::create();
    root->addChild(second, 0, "jiang");
    second->setTag(3);
    // Both children share the name, the tag and z order 0, so the one added first wins.
    EXPECT_EQ(root->getChildByName("jiang"), first);
    EXPECT_EQ(root->getChildByTag(3), first);
    EXPECT_EQ(root->getChildByName("none"), nullptr);
    EXPECT_EQ(root->getChildByTag(-7), nullptr);
}

TEST_F(NodeTest, DefaultsFollowTheEngineRules) {
    Node* n = Node::create();
    EXPECT_EQ(n->getTag(), -1);
    EXPECT_EQ(n->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(n->getOpacity(), 255);
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(engine::Sprite::create()->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

// One bounding box example; expected is given as x, y, width, height in the parent's space.
struct BoxCase {
    const char* what;
    Vec2 position, anchor;
    Size size;
    float scaleX, scaleY, rotation;
    Rect expected;
};

TEST_F(NodeTest, BoundingBoxIsTheTransformedContentRectangle) {
    // The edges follow from the anchor, which stays at the position. For the scaled row, left is
    // 100 - 0.5 * 100 * 2 = 0 and bottom is 100 - 0.5 * 50 * 3 = 25. A clockwise quarter turn
    // takes (x, y) to (y, -x), so corner (100, 50) lands on (50, -100) and the box covers x 0 to
    // 50 and y -100 to 0.
    const BoxCase cases[] = {
        {"plain", {10, 20}, {0, 0}, {100, 50}, 1, 1, 0, {10, 20, 100, 50}},
        {"centred anchor", {100, 100}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, {50, 75, 100, 50}},
        {"scaled about the anchor",
         {100, 100},
         {0.5f, 0.5f},
         {100, 50},
         2,
         3,
         0,
         {0, 25, 200, 150}},
        {"negative scale mirrors", {0, 0}, {0, 0}, {10, 10}, -1, 1, 0, {-10, 0, 10, 10}},
        {"quarter turn clockwise", {0, 0}, {0, 0}, {100, 50}, 1, 1, 90, {0, -100, 50, 100}},
        {"half turn about the centre",
         {0, 0},
         {0.5f, 0.5f},
         {100, 50},
         1,
         1,
         180,
         {-50, -25, 100, 50}},
    };
    for (const BoxCase& c : cases) {
        Node* n = Node::create();
        n->setPosition(c.position);
        n->setAnchorPoint(c.anchor);
        n->setContentSize(c.size);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        const Rect box = n->getBoundingBox();
        // Compared with a tolerance, as rotation goes through floating-point sines and cosines.
        EXPECT_NEAR(box.getMinX(), c.expected.getMinX(), 1e-3) << c.what;
        EXPECT_NEAR(box.getMinY(), c.expected.getMinY(), 1e-3) << c.what;
        EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3) << c.what;
        EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3) << c.what;
    }
}

TEST_F(NodeTest, PositiveRotationTurnsClockwiseOnScreen) {
    Node* n = Node::create();
    n->setRotation(90);
    scene->addChild(n);
    // The node's +x axis points down the screen after a clockwise quarter turn.
    const Vec2 p = n->convertToWorldSpace(Vec2(10, 0));
    // With y pointing up, (10, 0) turned clockwise by 90 degrees becomes (0, -10).
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, -10, 1e-4);
}

TEST_F(NodeTest, SpaceConversionsGoThroughEveryAncestor) {
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2);
    parent->setRotation(30);
    Node* child = Node::create();
    child->setPosition(10, 5);
    child->setContentSize(Size(40, 20));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    // An uneven scale together with rotations on both levels makes the order of the transforms
    // matter, so steps applied in the wrong order would not cancel out.
    child->setScale(1.5f, 0.5f);
    child->setRotation(-45);
    parent->addChild(child);
    scene->addChild(parent);

    const Vec2 local(7, 3);
    const Vec2 world = child->convertToWorldSpace(local);
    const Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, local.x, 1e-3);
    EXPECT_NEAR(back.y, local.y, 1e-3);
    // The anchor point of the child lands on its position in the parent's space.
    const Vec2 anchorWorld = child->convertToWorldSpaceAR(Vec2(0, 0));
    // The AR variant measures from the anchor point, so (0, 0) there is the anchor itself. Its
    // world position must equal the child's position carried through the parent alone, whatever
    // the child's own scale and rotation.
    const Vec2 viaParent = parent->convertToWorldSpace(child->getPosition());
    EXPECT_NEAR(anchorWorld.x, viaParent.x, 1e-3);
    EXPECT_NEAR(anchorWorld.y, viaParent.y, 1e-3);
}

TEST_F(NodeTest, OpacityAndColourCascadeButTheOwnValueStays) {
    Node* parent = Node::create();
    parent->setOpacity(128);
    parent->setColor(engine::Color3B(255, 128, 0));
    Node* child = Node::create();
    child->setOpacity(128);
    child->setColor(engine::Color3B(128, 255, 255));
    parent->addChild(child);
    EXPECT_EQ(child->getOpacity(), 128);
    // 128 * 128 / 255 is 64.25, cut to 64. The colour works per channel in the same way: 255 * 128
    // / 255 = 128 for red, 128 * 255 / 255 = 128 for green, and 0 for blue.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B(128, 128, 0));
}

// Remembers the colour it was last drawn with.
class ColourProbe : public Node {
  public:
    static ColourProbe* create() {
        auto* n = new ColourProbe();
        n->init();
        n->autorelease();
        return n;
    }
    void draw(engine::Renderer&, const engine::AffineTransform&,
              const engine::Color4B& color) override {
        drawn = color;
    }
    engine::Color4B drawn{0, 0, 0, 0};
};

// visit needs a renderer to pass along, but the probe ignores it, so the one required method can
// stay empty.
class NullRenderer : public engine::Renderer {
  public:
    void drawQuad(const engine::TexturedQuad&) override {}
};

TEST_F(NodeTest, TheCascadedOpacityAndColourANodeReportsAreTheOnesItIsDrawnWith) {
    // Values along a chain from the root down; truncating at each level makes the order matter.
    const std::vector<std::vector<uint8_t>> chains = {
        {200, 100, 50}, {254, 254, 254, 254, 254}, {255, 1, 255}, {77, 199, 133, 91}, {0, 255}};
    for (const auto& chain : chains) {
        Node* root = Node::create();
        Node* parent = root;
        root->setOpacity(chain[0]);
        // Green is 255 at each level and so stays 255 down the chain. A leaf that was never drawn,
        // with its probe still all zeros, therefore cannot pass, not even in the chain that starts
        // at 0.
        root->setColor(engine::Color3B(chain[0], 255, chain[0]));
        ColourProbe* leaf = nullptr;
        for (size_t i = 1; i < chain.size(); ++i) {
            // The last value of the chain goes to the probe. A chain needs at least two values, or
            // leaf would stay null.
            Node* n = i + 1 == chain.size() ? (leaf = ColourProbe::create()) : Node::create();
            n->setOpacity(chain[i]);
            n->setColor(engine::Color3B(chain[i], 255, 128));
            parent->addChild(n);
            parent = n;
        }
        NullRenderer renderer;
        // Visited directly, without a scene. Full opacity and white are neutral starting values,
        // so only the chain itself affects the result.
        root->visit(renderer, engine::AffineTransform::identity(), 255, engine::Color3B::white());
        EXPECT_EQ(leaf->getDisplayedOpacity(), leaf->drawn.a) << int(chain[0]);
        const engine::Color3B reported = leaf->getDisplayedColor();
        EXPECT_EQ(engine::Color4B(reported.r, reported.g, reported.b, leaf->drawn.a), leaf->drawn)
            << int(chain[0]);
    }
    // The worked example: 200 over 100 over 50 shows 15 (78 at the middle level).
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    a->setOpacity(200);
    b->setOpacity(100);
    c->setOpacity(50);
    a->addChild(b);
    b->addChild(c);
    // From the root down, 200 * 100 / 255 is cut to 78, then 78 * 50 / 255 to 15. Combining from
    // the leaf up would give 100 * 50 / 255 = 19 and then 200 * 19 / 255 = 14.
    EXPECT_EQ(b->getDisplayedOpacity(), 78);
    EXPECT_EQ(c->getDisplayedOpacity(), 15);
}

TEST_F(NodeTest, EnteringRunsTheNodeThenItsChildrenAndExitingReverses) {
    std::vector<std::string> log;
    TracingNode* parent = TracingNode::create("parent", &log);
    parent->addChild(TracingNode::create("child", &log));
    EXPECT_TRUE(log.empty());  // not on stage yet
    scene->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_EQ(log, (std::vector<std::string>{"enter parent", "enter child"}));
    log.clear();
    parent->removeFromParent();
    // The parent's line comes first on exit too, since onExit also logs before its base call.
    EXPECT_EQ(log, (std::vector<std::string>{"exit parent", "exit child"}));
}

TEST_F(NodeTest, RemovingWithCleanUpStopsActionsAndSchedulesOfTheWholeSubtree) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    child->runAction(engine::MoveBy::create(1, Vec2(100, 0)));
    int fired = 0;
    child->schedule([&](float) { ++fired; }, "tick", 0.1f);
    // Holds the parent, and through it the child, across the removal, so both can be put back.
    engine::RefPtr<Node> keep(parent);
    parent->removeFromParent();
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("tick"));
    // Back on stage, a merely paused action would carry on and move the child to 100, and the
    // schedule would fire; staying at 0 shows that both were really dropped.
    scene->addChild(parent);
    advance(1);
    EXPECT_EQ(child->getPositionX(), 0);
    EXPECT_EQ(fired, 0);
}

TEST_F(NodeTest, RemovingWithoutCleanUpKeepsActionsForWhenTheNodeComesBack) {
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(engine::MoveBy::create(1, Vec2(60, 0)));
    advance(0.5);
    engine::RefPtr<Node> keep(n);
    n->removeFromParentAndCleanup(false);
    advance(10);  // off stage: nothing moves
    // Half of the one-second move by 60 is done; the ten seconds off stage add nothing.
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    scene->addChild(n);
    advance(0.5);
    EXPECT_NEAR(n->getPositionX(), 60, 1e-3);
}

TEST_F(NodeTest, RemoveAllChildrenEmptiesTheNode) {
    Node* root = Node::create();
    scene->addChild(root);
    for (int i = 0; i < 4; ++i)
        root->addChild(Node::create());
    root->removeAllChildren();
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

TEST_F(NodeTest, AChildWithAParentCannotBeAddedTwice) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    a->addChild(child);
    b->addChild(child);
    // The second addChild is refused and changes neither side: the child keeps its first parent.
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
}

TEST_F(NodeTest, PausedNodesNeitherActNorTick) {
    Node* n = Node::create();
    scene->addChild(n);
    int fired = 0;
    n->schedule([&](float) { ++fired; }, "tick", 0.1f);
    n->runAction(engine::MoveBy::create(1, Vec2(60, 0)));
    advance(0.5);
    n->pause();
    // Ticks before the pause are allowed, so the count is compared with this value and not with
    // zero.
    const int firedBefore = fired;
    advance(2);
    EXPECT_EQ(fired, firedBefore);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    n->resume();
    advance(0.5);
    // The action continues from 30 with its remaining half second; the two paused seconds are not
    // made up for.
    EXPECT_NEAR(n->getPositionX(), 60, 1e-3);
    EXPECT_GT(fired, firedBefore);
}

}  // namespace
