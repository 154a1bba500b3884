// Whole levels of two donuts played by touches only through the program's script driver
// (tools/scripts/machine-*.script), on the program's headless platform at 1080 x 1920: to an
// order made exactly as ordered, to an order with a wrong shape and no sprinkles, and without an
// order (its first ring burnt and thrown away). The runner reads each order from the game data
// to fill in the scripts' choices, and checks the captured pictures of both donuts pixel by
// pixel. With DONUT_SHOT_DIR set the scripts' screenshots are kept there, one folder per run.
#include <gtest/gtest.h>

#include "tests/app/support/LevelRun.h"

namespace {

using levelrun::Donut;
using LevelProgram = levelrun::LevelRunTest;

TEST_F(LevelProgram, ToAnOrderBothDonutsMadeExactlyAsOrderedEarnFortyPointsEach) {
    start(2);
    play("machine-front.script");
    play("machine-order.script");
    const Donut first = makeDonut(ordered(), "machine-fry.script", true);
    EXPECT_EQ(points(), 40);
    const Donut second = makeDonut(ordered(), "machine-fry.script", true);
    EXPECT_EQ(points(), 80);
    EXPECT_EQ(savedPoints(), 80);
    expectLevelEnd(first, second);
}

TEST_F(LevelProgram, ToAnOrderAWrongShapeAndNoSprinklesEarnOnlyForWhatAgrees) {
    start(3);
    play("machine-front.script");
    play("machine-order.script");
    // An open shape other than the ordered one, and no sprinkles.
    auto wrong = [](Donut d) {
        d.shape = d.shape == 1 ? 2 : 1;
        d.sprinkles = 0;
        return d;
    };
    const Donut first = makeDonut(wrong(ordered()), "machine-fry.script", true);
    EXPECT_EQ(points(), 20);  // glaze and drizzle
    const Donut second = makeDonut(wrong(ordered()), "machine-fry.script", true);
    EXPECT_EQ(points(), 40);
    EXPECT_EQ(savedPoints(), 40);
    expectLevelEnd(first, second);
}

TEST_F(LevelProgram, WithoutAnOrderThereIsNoComparisonAndTheBurntRingIsThrownAway) {
    start(2);
    play("machine-front.script");
    play("machine-free.script");
    const Donut first = makeDonut({2, 4, 2, 7}, "machine-fry-burnt.script", false);
    const Donut second = makeDonut({1, 6, 6, 11}, "machine-fry.script", false);
    EXPECT_EQ(points(), 0);
    expectLevelEnd(first, second);
}

}  // namespace
