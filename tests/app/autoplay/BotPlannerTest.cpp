// The bot's plans: only open items, the ordered ones unless it goes wrong on purpose, and each
// mistake noted; and its dice, which the seed alone decides.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/donut/autoplay/BotPlanner.h"
#include "tests/app/autoplay/FakeScene.h"

namespace {

using donut::BotDice;
using donut::BotPlan;
using donut::BotPlanner;
using donut::BotState;
using donut::BotView;

const std::string kShape = "**/moju_view/root/xingzhuang";

// The mold's shapes 1..4, those in `locked` carrying a lock badge.
FakeScene shapes(const std::vector<int>& locked) {
    FakeScene scene;
    for (int tag = 1; tag <= 4; ++tag) {
        const std::string shape = kShape + "#" + std::to_string(tag);
        scene.add(shape, 100.0f * float(tag), 270);
        if (std::find(locked.begin(), locked.end(), tag) != locked.end())
            scene.add(shape + "/*", 100.0f * float(tag), 270);
    }
    return scene;
}

// Only the shape of the order is filled in. Donut number 1 turns up again in the text of a noted
// mistake.
BotState atMold(int orderedShape) {
    BotState s;
    s.scene = 5;
    s.donut = 1;
    s.station = "MakeMoJuView";
    s.order.yangShi = orderedShape;
    return s;
}

TEST(BotPlanner, OpenItemsAreThoseWithoutALockBadge) {
    FakeScene scene = shapes({3});
    EXPECT_EQ(BotPlanner::openItems(scene, kShape, 1, 4), (std::vector<int>{1, 2, 4}));
    // Items of a panel that is still hidden count as well; missing ones do not.
    FakeScene panel;
    // The last two arguments of the call below are the first tag and how many tags to try: 7 and 6
    // cover tags 7 to 12, of which only 7 and 9 exist here.
    panel.add("**/cailiao2#7", 0, 0, false).add("**/cailiao2#9", 0, 0);
    EXPECT_EQ(BotPlanner::openItems(panel, "**/cailiao2", 7, 6), (std::vector<int>{7, 9}));
}

TEST(BotPlanner, ToAnOrderWithoutMistakesTheOrderedShape) {
    BotDice dice(1);
    // 3 is left out because it is locked in this scene.
    for (int ordered : {1, 2, 4}) {
        BotPlan plan;
        plan.model = 2;
        const FakeScene scene = shapes({3});
        BotPlanner::planStation(BotView{atMold(ordered), scene, 0, plan}, 0, dice);
        EXPECT_EQ(plan.station.shape, ordered);
        EXPECT_FALSE(plan.station.mistake);
        EXPECT_TRUE(plan.mistakes.empty());
    }
}

TEST(BotPlanner, AMistakenShapeIsAnotherOpenOneAndIsNoted) {
    BotDice dice(7);
    for (int round = 0; round < 20; ++round) {
        BotPlan plan;
        plan.model = 2;
        const FakeScene scene = shapes({3, 4});
        // With chance 1 every visit goes wrong. Shape 1 is ordered and 3 and 4 are locked, which
        // leaves 2 whatever the dice say, so all 20 rounds expect the same note.
        BotPlanner::planStation(BotView{atMold(1), scene, 0, plan}, 1, dice);
        EXPECT_EQ(plan.station.shape, 2);  // the only other open shape
        ASSERT_EQ(plan.mistakes.size(), 1u);
        EXPECT_EQ(plan.mistakes[0], "donut 1, mold: shape 2 instead of 1");
    }
}

TEST(BotPlanner, FreeShapesAreOpenOnesAndAShareOfVisitsGoWrong) {
    BotDice dice(3);
    int mistakes = 0;
    for (int round = 0; round < 400; ++round) {
        BotPlan plan;
        plan.model = 1;
        const FakeScene scene = shapes({3});
        BotPlanner::planStation(BotView{atMold(0), scene, 0, plan}, 0.25, dice);
        EXPECT_NE(plan.station.shape, 3);
        EXPECT_GE(plan.station.shape, 1);
        mistakes += plan.station.mistake;
    }
    // The mean is 100 and the bounds leave 40 either way, more than four standard deviations of
    // about 8.7. The seed is fixed, so the count moves only when the dice or the draws made per
    // visit change.
    EXPECT_GT(mistakes, 60);  // a quarter of 400, give or take
    EXPECT_LT(mistakes, 140);
}

TEST(BotPlanner, TheFryersMistakeIsABurntRing) {
    BotDice dice(5);
    BotState s = atMold(1);
    s.station = "MakeYouZhaView";
    FakeScene scene;
    BotPlan plan;
    BotPlanner::planStation(BotView{s, scene, 0, plan}, 1, dice);
    EXPECT_TRUE(plan.station.burn);
    EXPECT_EQ(plan.mistakes,
              (std::vector<std::string>{"donut 1, fryer: a burnt ring into the bin"}));
    BotPlan careful;
    BotPlanner::planStation(BotView{s, scene, 0, careful}, 0, dice);
    EXPECT_FALSE(careful.station.burn);
}

TEST(BotPlanner, TheDecorationsMistakeIsAnotherGlazeOrNoSprinkles) {
    const std::string panel = "**/jiangzhi_view/root/";
    FakeScene scene;
    for (int g = 1; g <= 8; ++g)
        scene.add(panel + "jiang/jiang#" + std::to_string(g), 0, 0);
    scene.add(panel + "jiang/jiang#7/*", 0, 0);  // locked
    // Tags run on across both groups: 1 to 6 belong to cailiao1, 7 to 12 to cailiao2. They are
    // added hidden and must still be planned.
    for (int t = 1; t <= 12; ++t)
        scene.add(panel + "cailiao/cailiao" + (t <= 6 ? "1#" : "2#") + std::to_string(t), 0, 0,
                  false);
    BotState s = atMold(1);
    s.station = "MakeJiangZhiView";
    s.order = {1, 1, 2, 4, 9};
    BotDice dice(11);
    int wrongGlazes = 0, noSprinkles = 0;
    for (int round = 0; round < 40; ++round) {
        BotPlan plan;
        plan.model = 2;
        BotPlanner::planStation(BotView{s, scene, 0, plan}, 1, dice);
        const auto& p = plan.station;
        EXPECT_EQ(p.drizzle, 4);
        EXPECT_EQ(p.sprinkles, 9);
        EXPECT_NE(p.glaze, 7);
        // Passes only when exactly one side is true: glaze 5 with sprinkles kept passes, the
        // ordered glaze 2 with sprinkles kept fails. `sprinkles` stays 9 even when skipped, as the
        // flag alone says to leave them off.
        EXPECT_NE(p.glaze != 2, p.skipSprinkles);  // one mistake or the other
        wrongGlazes += p.glaze != 2;
        noSprinkles += p.skipSprinkles;
        EXPECT_EQ(plan.mistakes.size(), 1u);
    }
    EXPECT_GT(wrongGlazes, 0);
    EXPECT_GT(noSprinkles, 0);
}

TEST(BotDice, TheSeedDecidesEveryChoice) {
    BotDice a(42), b(42), c(43);
    std::vector<int> fromA, fromB, fromC;
    for (int i = 0; i < 50; ++i) {
        fromA.push_back(a.pick({1, 2, 3, 4, 5, 6}));
        fromB.push_back(b.pick({1, 2, 3, 4, 5, 6}));
        fromC.push_back(c.pick({1, 2, 3, 4, 5, 6}));
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);
    EXPECT_FALSE(a.chance(0));
    EXPECT_TRUE(a.chance(1));
    // Nothing to pick from gives 0, which cannot be mistaken for an item here because the tags
    // start at 1.
    EXPECT_EQ(a.pick({}), 0);
}

}  // namespace
