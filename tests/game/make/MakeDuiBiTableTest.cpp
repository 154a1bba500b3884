// The judging of a made donut against its order: which categories agree and what they earn when.
#include "game/make/MakeDuiBiTable.h"

#include <gtest/gtest.h>

namespace {

// Flavour, shape, glaze, drizzle, sprinkles.
const MakeXuQiu kOrder{1, 2, 5, 3, 9};

// Five choices are judged as four categories, because flavour and shape count together: a wrong
// flavour with the rest right loses one category and earns 30. A category earns 10 points only if
// it agrees and is also present on the made donut.
TEST(MakeDuiBiTable, PointsOnlyForWhatTheMadeDonutShowsAndAgreesOn) {
    const struct {
        const char* what;
        MakeXuQiu made;
        bool agree[4];
        bool shown[4];
        int total;
    } cases[] = {
        {"exactly as ordered",
         {1, 2, 5, 3, 9},
         {true, true, true, true},
         {true, true, true, true},
         40},
        {"wrong shape, no sprinkles",
         {1, 4, 5, 3, 0},
         {false, true, true, false},
         {true, true, true, false},
         20},
        {"wrong flavour", {2, 2, 5, 3, 9}, {false, true, true, true}, {true, true, true, true}, 30},
        {"nothing applied",
         {1, 2, 0, 0, 0},
         {true, false, false, false},
         {true, false, false, false},
         10},
        {"other glaze and drizzle",
         {1, 2, 6, 1, 9},
         {true, false, false, true},
         {true, true, true, true},
         20},
    };
    for (const auto& c : cases) {
        const auto judged = MakeDuiBiTable::judge(c.made, kOrder);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(judged[i].agrees, c.agree[i]) << c.what << " " << i;
            EXPECT_EQ(judged[i].made, c.shown[i]) << c.what << " " << i;
            EXPECT_EQ(judged[i].points, c.agree[i] && c.shown[i] ? 10 : 0) << c.what << " " << i;
        }
        // The total is worked out from the judged categories, so it is checked apart from the
        // single points.
        EXPECT_EQ(MakeDuiBiTable::total(judged), c.total) << c.what;
    }
    // A category missing on both donuts agrees but shows nothing, so it earns nothing.
    const auto bare = MakeDuiBiTable::judge({1, 2, 0, 0, 0}, {1, 2, 0, 0, 0});
    EXPECT_TRUE(bare[1].agrees);
    EXPECT_EQ(bare[1].points, 0);
}

TEST(MakeDuiBiTable, CategoriesAreJudgedAtZeroOneTwoTwoFourAndThreeSix) {
    // Judging the order against itself makes all four categories earn, so the sums below depend on
    // the time alone.
    const auto judged = MakeDuiBiTable::judge(kOrder, kOrder);
    EXPECT_EQ(judged[0].layer, "");
    EXPECT_EQ(judged[1].layer, "jiang");
    EXPECT_EQ(judged[2].layer, "cailiao1");
    EXPECT_EQ(judged[3].layer, "cailiao2");
    const struct {
        float seconds;
        int points;
    } cases[] = {{0, 10},    {1.19f, 10}, {1.2f, 20}, {2.39f, 20},
                 {2.4f, 30}, {3.59f, 30}, {3.6f, 40}, {4.8f, 40}};
    // Each category counts from its own moment on, that moment included: at 2.39 s those of 0 and
    // 1.2 s give 20, and at 2.4 s the third brings 30. After 3.6 s nothing more is added, so 4.8 s
    // still gives 40.
    for (const auto& c : cases)
        EXPECT_EQ(MakeDuiBiTable::pointsBy(judged, c.seconds), c.points) << c.seconds;
}

}  // namespace
