// The machine's tables: station names and the conveyor transition of every step.
#include "game/make/MakeStepTable.h"

#include <gtest/gtest.h>

namespace {

// Checks two static lookups: from a step to its station name and back, and from a step, donut
// number, flavour and shape to the conveyor transition. Both tests walk a local table of expected
// rows and stream the row's keys into the message, so a failure names the case. No fixture is
// needed, as the lookups take everything they use as arguments.
TEST(MakeStepTable, EveryStationStepHasItsStationAndBack) {
    const struct {
        int step;
        const char* station;
    } cases[] = {{MAKE_STEP_ORDER, ""},
                 {MAKE_STEP_DOUGH, "jiqi1"},
                 {MAKE_STEP_MOLD, "jiqi2"},
                 {MAKE_STEP_FRY, "jiqi3"},
                 {MAKE_STEP_DECORATE, "jiqi4"},
                 {MAKE_STEP_DONE, ""},
                 {0, ""},
                 {7, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(MakeStepTable::stationName(c.step), c.station) << c.step;
        // Four rows share the empty name, so it has no single step to lead back to; the reverse
        // lookup of "" is checked on its own below.
        if (*c.station) {
            EXPECT_EQ(MakeStepTable::stationStep(c.station), c.step);
        }
    }
    EXPECT_EQ(MakeStepTable::stationStep("jiqi5"), 0);
    EXPECT_EQ(MakeStepTable::stationStep(""), 0);
}

TEST(MakeStepTable, EachStepCarriesItsPieceAlongTheConveyor) {
    // The mould's picture follows the flavour alone, crosswise: flavour 1 gives miantuan_2. The
    // fryer's number is (yangShi - 1) * 2 + yanSe, so shape 3 in flavour 2 gives 6. Decorating
    // uses the shape as folder and the flavour as file number. The donut number matters only for
    // the finished step.
    const struct {
        int step, donut, yanSe, yangShi;
        const char *file, *picture, *node;
        bool sound;
    } cases[] = {
        {MAKE_STEP_ORDER, 1, 1, 1, "", "", "", false},
        {MAKE_STEP_DOUGH, 2, 2, 3, "", "", "", false},
        {MAKE_STEP_MOLD, 1, 1, 1, "jiqi_animate_1_2.csb",
         "dount/JQ/HMzhizuoguocheng/mianhu/miantuan_2.png", "jiqi_animte", true},
        {MAKE_STEP_MOLD, 2, 2, 4, "jiqi_animate_1_2.csb",
         "dount/JQ/HMzhizuoguocheng/mianhu/miantuan_1.png", "jiqi_animte", true},
        {MAKE_STEP_FRY, 1, 1, 1, "jiqi_animate_2_3.csb",
         "dount/JQ/XZcaozuo/chengxing/chengxing_1.png", "jiqi_animte", true},
        {MAKE_STEP_FRY, 1, 2, 3, "jiqi_animate_2_3.csb",
         "dount/JQ/XZcaozuo/chengxing/chengxing_6.png", "jiqi_animte", true},
        {MAKE_STEP_FRY, 2, 2, 4, "jiqi_animate_2_3.csb",
         "dount/JQ/XZcaozuo/chengxing/chengxing_8.png", "jiqi_animte", true},
        {MAKE_STEP_DECORATE, 1, 1, 2, "jiqi_animate_3_4.csb",
         "dount/JQ/ZScaozuo/2/3/tianquan_1.png", "jiqi_animte", true},
        {MAKE_STEP_DECORATE, 2, 2, 4, "jiqi_animate_3_4.csb",
         "dount/JQ/ZScaozuo/4/3/tianquan_2.png", "jiqi_animte", true},
        {MAKE_STEP_DONE, 1, 2, 3, "jiqi_animate_4_5_1.csb", "", "jiqi_animte_1", false},
        {MAKE_STEP_DONE, 2, 1, 1, "jiqi_animate_4_5_2.csb", "", "jiqi_animte_2", false},
    };
    for (const auto& c : cases) {
        const MakeTransition t = MakeStepTable::transition(c.step, c.donut, c.yanSe, c.yangShi);
        EXPECT_EQ(t.file, c.file) << c.step << "/" << c.donut;
        EXPECT_EQ(t.picture, c.picture) << c.step << "/" << c.yanSe << "/" << c.yangShi;
        EXPECT_EQ(t.nodeName, c.node) << c.step << "/" << c.donut;
        EXPECT_EQ(t.conveyorSound, c.sound) << c.step;
    }
}

}  // namespace
