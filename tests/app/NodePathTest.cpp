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
    EXPECT_EQ(find("ui/panel/item#2"), b);
    EXPECT_EQ(find("ui/*/item#2"), b);
    EXPECT_EQ(find("*#2"), nullptr);  // "*" is exactly one level
    EXPECT_EQ(find("**/close"), deep);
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

TEST(NodePathParse, RejectsEmptyPartsAndBadTags) {
    NodePath p;
    std::string error;
    EXPECT_FALSE(p.parse("", &error));
    EXPECT_FALSE(p.parse("a//b", &error));
    EXPECT_FALSE(p.parse("a#x", &error));
    EXPECT_FALSE(p.parse("**#3", &error));
    EXPECT_TRUE(p.parse("a#-1/*/b#12", &error));
    EXPECT_EQ(p.segments().size(), 3u);
}

}  // namespace
