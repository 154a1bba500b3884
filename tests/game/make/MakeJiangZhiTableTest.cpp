// The decoration station's rows of toppings.
#include "game/make/MakeJiangZhiTable.h"

#include <gtest/gtest.h>

namespace {

// The table can be asked by step (pourAt) or by the name of the ring's layer (pourOf). Each case
// goes through both, so the two lookups must agree on layer, next step, animation and sound. A
// row's next is what chains the drizzle to the sprinkles and the sprinkles to the finish.
TEST(MakeJiangZhiTable, EachToppingRowPoursAtItsStepWithItsAnimationAndSound) {
    const struct {
        int step;
        const char *name, *animation, *sound;
        JIANGZHI_STEP next;
    } cases[] = {
        {JIANGZHI_STEP_TOPPING1, "cailiao1", "jiqi_zhuangshi_cailiao_1_animate.csb", "jijiang.mp3",
         JIANGZHI_STEP_TOPPING2},
        {JIANGZHI_STEP_TOPPING2, "cailiao2", "jiqi_zhuangshi_cailiao_2_animate.csb", "satang.mp3",
         JIANGZHI_STEP_FINISH},
    };
    for (const auto& c : cases) {
        for (const JiangZhiPour& p :
             {MakeJiangZhiTable::pourAt(c.step), MakeJiangZhiTable::pourOf(c.name)}) {
            EXPECT_EQ(p.layer, c.name);
            EXPECT_EQ(p.step, c.step);
            EXPECT_EQ(p.next, c.next);
            EXPECT_EQ(p.animation, c.animation);
            EXPECT_EQ(p.sound, c.sound);
        }
    }
    // A step without a topping gives a row with an empty layer name. The glaze counts as such a
    // step, since it is dipped and not poured.
    for (int step : {JIANGZHI_STEP_START, JIANGZHI_STEP_GLAZE, JIANGZHI_STEP_FINISH})
        EXPECT_TRUE(MakeJiangZhiTable::pourAt(step).layer.empty()) << step;
    EXPECT_TRUE(MakeJiangZhiTable::pourOf("jiang").layer.empty());
}

TEST(MakeJiangZhiTable, SprinklesOfToppingsSevenToTwelveUseParticlesOneToSix) {
    // The particle number is the topping less 6: 7 gives 1, 10 gives 4 and 12 gives 6.
    EXPECT_EQ(MakeJiangZhiTable::sprinkleParticle(7), "cailiao2_1.plist");
    EXPECT_EQ(MakeJiangZhiTable::sprinkleParticle(10), "cailiao2_4.plist");
    EXPECT_EQ(MakeJiangZhiTable::sprinkleParticle(12), "cailiao2_6.plist");
}

}  // namespace
