/*
 * Builds small scene trees by hand and checks which nodes a textual path picks out of them, and
 * which texts are refused as paths. A path is parsed first and then searched from the scene, whose
 * own name is not part of it. The search tests rely on tags, z orders and the order of adding to
 * tell apart nodes of the same name.
 */
#include <gtest/gtest.h>

#include "app/donut/NodePath.h"
#include "engine/scene/Node.h"
#include "tests/engine/EngineTest.h"

namespace {

using namespace engine;
using donut::NodePath;

class NodePathTest : public enginetest::EngineTest {
  protected:
    Node* add(Node* parent, const std::string& name, int tag = -1, int z = 0) {
        Node* n = Node::create();
        n->setName(name);
        n->setTag(tag);
        parent->addChild(n, z);
        return n;
    }
    // A path that does not parse fails the test here, so a null result in a passing test means
    // that no node matched.
    Node* find(const std::string& path) {
        NodePath p;
        std::string error;
        EXPECT_TRUE(p.parse(path, &error)) << error;
        return p.find(scene);
    }
};

TEST_F(NodePathTest, MatchesNamesTagsOneLevelWildcardsAndAnyDepth) {
    Node* ui = add(scene, "ui");
    Node* panel = add(ui, "panel");
    Node* a = add(panel, "item", 1);
    Node* b = add(panel, "item", 2);
    Node* deep = add(add(b, "box"), "close");
    EXPECT_EQ(find("ui/panel/item"), a);
    // Both items share name and parent; without a tag the one added first wins, so only the tag
    // reaches the second.
    EXPECT_EQ(find("ui/panel/item#2"), b);
    EXPECT_EQ(find("ui/*/item#2"), b);
    EXPECT_EQ(find("*#2"), nullptr);  // "*" is exactly one level
    EXPECT_EQ(find("**/close"), deep);
    // The first "**" stands for "panel", the second for "box".
    EXPECT_EQ(find("ui/**/item#2/**/close"), deep);
    EXPECT_EQ(find("**/ui"), ui);  // "**" may be no level at all
    EXPECT_EQ(find("ui/close"), nullptr);
}

TEST_F(NodePathTest, TheFirstMatchInDrawingOrderWins) {
    Node* front = add(scene, "button", 1, 5);
    Node* back = add(scene, "button", 2, -3);  // drawn first although added later
    EXPECT_EQ(find("button"), back);
    EXPECT_EQ(find("button#1"), front);
}

TEST_F(NodePathTest, FindAllListsEveryMatchParentsFirstThenChildrenInDrawingOrder) {
    Node* top = add(scene, "item", 1, 2);
    Node* bottom = add(scene, "box", -1, -1);
    Node* inner = add(bottom, "item", 2);
    NodePath p;
    std::string error;
    ASSERT_TRUE(p.parse("**/item", &error));
    // The box has z -1 and the top item z 2, so the item inside the box is listed first although
    // it was added last.
    EXPECT_EQ(p.findAll(scene), (std::vector<Node*>{inner, top}));
    ASSERT_TRUE(p.parse("**/item#3", &error));
    EXPECT_TRUE(p.findAll(scene).empty());
}

// Trying every way to share 40 levels among 28 wildcards would explode. At one segment per part,
// the first path has 29, so the bound is 40 * 30 = 1200 steps.
TEST_F(NodePathTest, ManyAnyDepthSegmentsCostNoMoreThanOneStepPerNodeAndPosition) {
    // A chain 40 levels deep, the names a0 .. a39.
    Node* n = scene;
    std::vector<Node*> chain;
    for (int i = 0; i < 40; ++i) {
        n = add(n, "a" + std::to_string(i));
        chain.push_back(n);
    }
    std::string text;
    for (int i = 0; i < 28; ++i)
        text += "**/";
    const std::string far = text + "a39";
    NodePath p;
    std::string error;
    ASSERT_TRUE(p.parse(far, &error));
    EXPECT_EQ(p.find(scene), chain.back());
    EXPECT_LE(p.lastSteps(), chain.size() * (p.segments().size() + 1));
    // Nothing matches: the whole tree is searched, still within the bound.
    ASSERT_TRUE(p.parse(text + "a5/a3", &error));
    // a3 lies above a5, never directly below it.
    EXPECT_EQ(p.find(scene), nullptr);
    EXPECT_LE(p.lastSteps(), chain.size() * (p.segments().size() + 1));
    ASSERT_TRUE(p.parse(text + "a5/**/a9", &error));
    EXPECT_EQ(p.find(scene), chain[9]);
}

TEST(NodePathParse, RejectsEmptyPartsBadTagsAndOverlongPaths) {
    // Tags must fit a signed 32-bit integer: 2147483648 and -2147483649 are each one step outside.
    const char* bad[] = {"",   "a//b",         "a#x",          "**#3",          "/a",
                         "a/", "*#4294967295", "a#2147483648", "a#-2147483649", "a#1.5",
                         "a#"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        NodePath p;
        std::string error;
        EXPECT_FALSE(p.parse(text, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(p.segments().empty());
    }
    NodePath p;
    std::string error;
    EXPECT_TRUE(p.parse("a#-1/*/b#12/*#2147483647/c#-2147483648", &error)) << error;
    ASSERT_EQ(p.segments().size(), 5u);
    EXPECT_EQ(p.segments()[3].tag, 2147483647);
    std::string many;
    for (size_t i = 0; i < NodePath::kMaxSegments; ++i)
        many += i ? "/a" : "a";
    EXPECT_TRUE(p.parse(many, &error));
    EXPECT_FALSE(p.parse(many + "/a", &error));
    // A single long name keeps the segment limit out of play, so only the length decides;
    // kMaxLength itself is still accepted.
    EXPECT_FALSE(p.parse(std::string(NodePath::kMaxLength + 1, 'a'), &error));
    EXPECT_TRUE(p.parse(std::string(NodePath::kMaxLength, 'a'), &error));
}

}  // namespace
