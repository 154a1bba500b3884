/*
 * Checks how a points total maps to rungs of the achievement ladder and to the ingredients those
 * rungs unlock. Most tests set the total outright, up or down, and read the manager's answers for
 * it; the last one adds points to see the pending celebration. The manager is a shared instance,
 * and the game reset around each test gives a fresh start.
 */
#include "game/achievement/AchievementManager.h"

#include <iterator>
#include <string>

#include "tests/game/GameTest.h"

namespace {

class AchievementManagerTest : public GameTest {};

// "nextNum" is what the next rung costs by itself, and "spent" is the total at which the last
// reached rung opened. With 89 points rung 1 is reached, 40 are spent and rung 2 costs 50, so it
// opens at 90. At the top, from 1140 on, the last three are 0.
struct LadderCase {
    int points, reached, nextId, nextNum, spent;
};

TEST_F(AchievementManagerTest, PointsClimbTheLadder) {
    const LadderCase cases[] = {
        {0, 0, 1, 40, 0},   {39, 0, 1, 40, 0},        {40, 1, 2, 50, 40},  {89, 1, 2, 50, 40},
        {90, 2, 3, 60, 90}, {1139, 11, 12, 150, 990}, {1140, 12, 0, 0, 0}, {5000, 12, 0, 0, 0},
    };
    AchievementManager* m = AchievementManager::getInstance();
    for (const LadderCase& c : cases) {
        m->setAchievementNum(c.points);
        EXPECT_EQ(m->getReachedCount(), c.reached) << c.points;
        EXPECT_EQ(m->getNextAchievementID(), c.nextId) << c.points;
        EXPECT_EQ(m->getNextAchievementNum(), c.nextNum) << c.points;
        EXPECT_EQ(m->getAchievementMaxNum(), c.spent) << c.points;
    }
}

TEST_F(AchievementManagerTest, LadderIngredientsAreLockedUntilTheirRung) {
    AchievementManager* m = AchievementManager::getInstance();
    m->setAchievementNum(39);
    EXPECT_TRUE(m->getAchievementNodeIsLock("xingzhuang", 3));
    EXPECT_FALSE(m->getAchievementNodeIsLock("xingzhuang", 1));
    EXPECT_FALSE(m->getAchievementNodeIsLock("jiang", 2));  // not in the ladder: never locked
    m->setAchievementNum(40);
    EXPECT_FALSE(m->getAchievementNodeIsLock("xingzhuang", 3));
    EXPECT_TRUE(m->getAchievementNodeIsLock("jiang", 7));
    m->setAchievementNum(1140);
    for (const ACHIEVEMENT_TYPE& rung : m->getLadder()) {
        EXPECT_FALSE(m->getAchievementNodeIsLock(rung.type, rung.value)) << rung.id;
    }
    // This overload takes the type from the node's name and the value from its tag, here the
    // ingredient of the twelfth rung.
    engine::Node* node = engine::Node::create();
    node->setName("cailiao2");
    node->setTag(12);
    m->setAchievementNum(0);
    EXPECT_TRUE(m->getAchievementNodeIsLock(node));
}

// The twelve rungs: the points that reach each and the ingredient it opens.
struct RungCase {
    // "total" counts from zero points, not from the rung before.
    int id, total;
    const char* type;
    int value;
};
constexpr RungCase kRungs[] = {
    {1, 40, "xingzhuang", 3}, {2, 90, "jiang", 7},       {3, 150, "jiang", 5},
    {4, 220, "cailiao1", 5},  {5, 300, "cailiao2", 8},   {6, 390, "xingzhuang", 4},
    {7, 490, "jiang", 3},     {8, 600, "jiang", 1},      {9, 720, "cailiao1", 3},
    {10, 850, "cailiao1", 1}, {11, 990, "cailiao2", 10}, {12, 1140, "cailiao2", 12},
};

TEST_F(AchievementManagerTest, EachRungOpensItsOwnIngredientAndNoOther) {
    AchievementManager* m = AchievementManager::getInstance();
    ASSERT_EQ(m->getLadder().size(), std::size(kRungs));
    for (const RungCase& r : kRungs) {
        SCOPED_TRACE("rung " + std::to_string(r.id));
        // Ids start at 1 and the ladder is in id order, so rung id sits at index id - 1.
        EXPECT_EQ(m->getLadder()[size_t(r.id - 1)].id, r.id);
        // One point short must leave the rung closed; the exact total below must open it.
        m->setAchievementNum(r.total - 1);
        EXPECT_EQ(m->getReachedCount(), r.id - 1);
        EXPECT_TRUE(m->getAchievementNodeIsLock(r.type, r.value));
        m->setAchievementNum(r.total);
        EXPECT_EQ(m->getReachedCount(), r.id);
        // Open now, as is every ingredient of the rungs below; those above stay locked.
        for (const RungCase& other : kRungs) {
            EXPECT_EQ(m->getAchievementNodeIsLock(other.type, other.value), other.id > r.id)
                << other.type << " " << other.value;
        }
    }
}

TEST_F(AchievementManagerTest, AJumpOverTwoRungsMakesOneCelebrationPending) {
    AchievementManager* m = AchievementManager::getInstance();
    m->addAchievementNum(30);
    EXPECT_FALSE(m->getIsAchievementOpen());
    m->addAchievementNum(70);  // 100: rungs 1 and 2 at once
    // The pending state is a single flag, so passing 40 and 90 in one step sets it once while both
    // rungs count as reached.
    EXPECT_TRUE(m->getIsAchievementOpen());
    EXPECT_EQ(m->getReachedCount(), 2);
}

}  // namespace
