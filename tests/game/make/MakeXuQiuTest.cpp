// The order draw: only items the achievements have opened are ever ordered, and every open item
// can be.
#include "game/make/MakeXuQiu.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>

#include "game/achievement/AchievementManager.h"

namespace {

using Values = std::set<int>;

struct Level {
    int points;
    Values shapes, glazes, drizzles, decorations;  // what may be ordered at these points
};

// Written out from the ladder: rung by rung, shape 3, glaze 7, glaze 5, drizzle 5, decoration 8,
// shape 4, glaze 3, glaze 1, drizzle 3, drizzle 1, decoration 10, decoration 12 open.
const Level kLevels[] = {
    {0, {1, 2}, {2, 4, 6, 8}, {2, 4, 6}, {7, 9, 11}},
    {39, {1, 2}, {2, 4, 6, 8}, {2, 4, 6}, {7, 9, 11}},
    {40, {1, 2, 3}, {2, 4, 6, 8}, {2, 4, 6}, {7, 9, 11}},
    {150, {1, 2, 3}, {2, 4, 5, 6, 7, 8}, {2, 4, 6}, {7, 9, 11}},
    {300, {1, 2, 3}, {2, 4, 5, 6, 7, 8}, {2, 4, 5, 6}, {7, 8, 9, 11}},
    {600, {1, 2, 3, 4}, {1, 2, 3, 4, 5, 6, 7, 8}, {2, 4, 5, 6}, {7, 8, 9, 11}},
    {989, {1, 2, 3, 4}, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6}, {7, 8, 9, 11}},
    {1140, {1, 2, 3, 4}, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}},
};

class MakeXuQiuTest : public ::testing::Test {
  protected:
    void SetUp() override { AchievementManager::resetInstance(); }
    void TearDown() override { AchievementManager::resetInstance(); }
};

TEST_F(MakeXuQiuTest, OrdersOnlyAndEveryOpenItemAtEachAchievementLevel) {
    for (const Level& level : kLevels) {
        AchievementManager* achievements = AchievementManager::getInstance();
        achievements->setAchievementNum(level.points);
        std::mt19937 generator(static_cast<unsigned>(level.points) + 1);
        auto random = [&] { return static_cast<int>(generator() >> 1); };
        auto locked = [&](const std::string& kind, int value) {
            return achievements->getAchievementNodeIsLock(kind, value);
        };
        Values flavours, shapes, glazes, drizzles, decorations;
        for (int i = 0; i < 600; ++i) {
            const MakeXuQiu order = MakeXuQiu::draw(random, locked);
            flavours.insert(order.yanSe);
            shapes.insert(order.yangShi);
            glazes.insert(order.jiang);
            drizzles.insert(order.caiLiao1);
            decorations.insert(order.caiLiao2);
        }
        EXPECT_EQ(flavours, (Values{1, 2})) << level.points;
        EXPECT_EQ(shapes, level.shapes) << level.points;
        EXPECT_EQ(glazes, level.glazes) << level.points;
        EXPECT_EQ(drizzles, level.drizzles) << level.points;
        EXPECT_EQ(decorations, level.decorations) << level.points;
    }
}

TEST_F(MakeXuQiuTest, ALockedDrawIsDrawnAgainWithAFreshNumber) {
    // rand() values in turn: flavour, then shape 3 (locked) and shape 4 (locked) before 2,
    // glaze 7 (locked) before 8, drizzle 1 (locked) before 6, decoration 12 (locked) before 7.
    const int values[] = {1, 2, 3, 1, 6, 7, 0, 5, 5, 0};
    size_t next = 0;
    std::map<std::string, int> asked;
    const MakeXuQiu order = MakeXuQiu::draw(
        [&] { return values[next++]; },
        [&](const std::string& kind, int value) {
            ++asked[kind];
            return AchievementManager::getInstance()->getAchievementNodeIsLock(kind, value);
        });
    EXPECT_EQ(next, std::size(values));
    EXPECT_EQ(order.yanSe, 2);
    EXPECT_EQ(order.yangShi, 2);
    EXPECT_EQ(order.jiang, 8);
    EXPECT_EQ(order.caiLiao1, 6);
    EXPECT_EQ(order.caiLiao2, 7);
    EXPECT_EQ(asked["xingzhuang"], 3);
    EXPECT_EQ(asked["jiang"], 2);
}

}  // namespace
