/*
 * Checks how a slash-separated path, with an optional "#tag" on a step, is parsed and looked up in
 * a JSON node tree, and what a failed lookup reports.
 */
#include "tools/assets/NodePath.h"

#include <gtest/gtest.h>

namespace {

using assets::NodePath;
using nlohmann::json;

// The three siblings share a name, and two share a tag as well; their positions tell which one was
// found.
const json kTree = json::parse(R"({ "children": [
  { "name": "zhuangshi", "children": [
    { "name": "jiang", "tag": 2, "position": [1, 0] },
    { "name": "jiang", "tag": 3, "position": [2, 0] },
    { "name": "jiang", "tag": 3, "position": [3, 0] } ] } ] })");

TEST(NodePath, TagPicksASiblingAndTheFirstMatchWins) {
    const auto lookup = NodePath::find(kTree, "zhuangshi/jiang#3");
    ASSERT_NE(lookup.node, nullptr);
    EXPECT_EQ((*lookup.node)["position"][0], 2);
    const auto untagged = NodePath::find(kTree, "zhuangshi/jiang");
    ASSERT_NE(untagged.node, nullptr);
    EXPECT_EQ((*untagged.node)["tag"], 2);
    // An empty path gives the root itself, compared by address.
    EXPECT_EQ(NodePath::find(kTree, "").node, &kTree);
}

TEST(NodePath, AFailedTaggedStepTellsTheTagsOfThatName) {
    const auto lookup = NodePath::find(kTree, "zhuangshi/jiang#7");
    EXPECT_EQ(lookup.node, nullptr);
    // Steps count from 0, so 1 is "jiang#7".
    EXPECT_EQ(lookup.failedStep, 1u);
    EXPECT_EQ(lookup.parentPath, "zhuangshi");
    // Tags come in document order, with duplicates kept.
    EXPECT_EQ(lookup.tagsOfName, (std::vector<int>{2, 3, 3}));
}

TEST(NodePath, ATagThatIsNoNumberDoesNotParse) {
    std::vector<NodePath::Step> steps;
    EXPECT_FALSE(NodePath::parse("jiang#x", &steps));
    EXPECT_FALSE(NodePath::parse("jiang#", &steps));
    // A negative tag is a number too.
    EXPECT_TRUE(NodePath::parse("a/b#-1", &steps));
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(*steps[1].tag, -1);
    EXPECT_EQ(NodePath::find(kTree, "zhuangshi/jiang#x").node, nullptr);
}

}  // namespace
