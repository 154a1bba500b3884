// The fryer's rules: the ring's pictures, and one side's course over the bar's time.
#include "game/make/MakeYouZhaTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using L = YouZhaLight;

// Checks two pure functions of the fryer's table, with no screen or clock. `side()` turns a tick
// count into the full state of one frying side, and its cases sit just before and on each switch.
// `ringPicture()` turns a look, a `yangShi` and a `yanSe` into a picture path.
TEST(MakeYouZhaTable, OneSideIsGoldenAtFiveSecondsBurntAtEightAndAHalfAndTheRedLightStillAtTen) {
    const struct {
        int ticks;  // 0.1 s each
        int percent;
        bool bar1, bar2;
        YOUZHA_TYPE look;
        YOUZHA_STEP step;
        L green, red;
        std::string sound;
    } cases[] = {
        {0, 0, true, true, YOUZHA_TYPE_RAW, YOUZHA_STEP_FRYING, L::Still, L::Still, ""},
        {49, 49, true, true, YOUZHA_TYPE_RAW, YOUZHA_STEP_FRYING, L::Still, L::Still, ""},
        {50, 50, false, true, YOUZHA_TYPE_FRIED, YOUZHA_STEP_DONE, L::Blinking, L::Still,
         "lvdeng.mp3"},
        {84, 84, false, true, YOUZHA_TYPE_FRIED, YOUZHA_STEP_DONE, L::Blinking, L::Still,
         "lvdeng.mp3"},
        {85, 85, false, false, YOUZHA_TYPE_BURNT, YOUZHA_STEP_BURNT, L::Still, L::Blinking,
         "hongdeng.mp3"},
        {99, 99, false, false, YOUZHA_TYPE_BURNT, YOUZHA_STEP_BURNT, L::Still, L::Blinking,
         "hongdeng.mp3"},
        // The red light stays lit and its sound goes on; the bars stop at 100 %.
        {100, 100, false, false, YOUZHA_TYPE_BURNT, YOUZHA_STEP_BURNT, L::Still, L::Still,
         "hongdeng.mp3"},
        {250, 100, false, false, YOUZHA_TYPE_BURNT, YOUZHA_STEP_BURNT, L::Still, L::Still,
         "hongdeng.mp3"},
    };
    // The last row also proves the clamp: 250 ticks give 100 percent, while the look, step and
    // sound stay those of 100 ticks.
    for (const auto& c : cases) {
        const YouZhaSide s = MakeYouZhaTable::side(c.ticks);
        EXPECT_EQ(s.percent, c.percent) << c.ticks;
        EXPECT_EQ(s.bar1Shown, c.bar1) << c.ticks;
        EXPECT_EQ(s.bar2Shown, c.bar2) << c.ticks;
        EXPECT_EQ(s.look, c.look) << c.ticks;
        EXPECT_EQ(s.step, c.step) << c.ticks;
        EXPECT_EQ(s.green, c.green) << c.ticks;
        EXPECT_EQ(s.red, c.red) << c.ticks;
        EXPECT_EQ(s.sound, c.sound) << c.ticks;
    }
    // The rows above use plain tick numbers, so these two lines tie them to seconds: 50 ticks of
    // 0.1 s make 5.0 and 85 make 8.5. The float comparison allows for rounding in the product.
    EXPECT_FLOAT_EQ(MakeYouZhaTable::kGoldenTicks * MakeYouZhaTable::kTickSeconds, 5.0f);
    EXPECT_FLOAT_EQ(MakeYouZhaTable::kBurntTicks * MakeYouZhaTable::kTickSeconds, 8.5f);
}

// The number after the underscore is 1 for burnt whatever `yanSe` is, 1 + `yanSe` for fried and 3
// + `yanSe` for raw, so raw 4 with `yanSe` 2 ends in `4_5`.
TEST(MakeYouZhaTable, EachShapeHasOneBurntTwoGoldenAndTwoRawPictures) {
    const struct {
        int look, yangShi, yanSe;
        const char* picture;
    } cases[] = {
        {YOUZHA_TYPE_BURNT, 1, 1, "pingfangyouzha1_1"},
        {YOUZHA_TYPE_BURNT, 3, 2, "pingfangyouzha3_1"},
        {YOUZHA_TYPE_FRIED, 2, 1, "pingfangyouzha2_2"},
        {YOUZHA_TYPE_FRIED, 2, 2, "pingfangyouzha2_3"},
        {YOUZHA_TYPE_RAW, 4, 1, "pingfangyouzha4_4"},
        {YOUZHA_TYPE_RAW, 4, 2, "pingfangyouzha4_5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakeYouZhaTable::ringPicture(c.look, c.yangShi, c.yanSe),
                  std::string("dount/JQ/YZcaozuo/youzhacao/") + c.picture + ".png")
            << c.look << " " << c.yangShi << "/" << c.yanSe;
    }
}

}  // namespace
