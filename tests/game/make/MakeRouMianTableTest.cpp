// The dough station's tables: flavour pictures, the pour of each ingredient, the drag pictures.
#include "game/make/MakeRouMianTable.h"

#include <gtest/gtest.h>

#include "game/make/MAKE_ROUMIAN_STEP.h"

namespace {

// Folder shared by the expected picture names below; the table returns full paths.
const std::string kDir = "dount/JQ/HMzhizuoguocheng/";

TEST(MakeRouMianTable, PlainDoughUsesThePicturesNumberedTwoAndAnythingElseIsChocolate) {
    const RouMianPictures plain = MakeRouMianTable::pictures(1);
    EXPECT_EQ(plain.miantuan, kDir + "mianhu/miantuan_2.png");
    EXPECT_EQ(plain.mianhu, kDir + "mianhu/mianhu_2.png");
    EXPECT_EQ(plain.jiaobanmian, kDir + "mianhu/jiaobanyuanwei.png");
    EXPECT_EQ(plain.mianliu, kDir + "mianhu/liuchuyuanwei.png");
    // Flavour 2 is chocolate, while 0 and 3 lie outside the two flavours the stations use. They
    // must still give a full set of pictures and not empty names.
    for (int yanSe : {2, 0, 3}) {
        const RouMianPictures chocolate = MakeRouMianTable::pictures(yanSe);
        EXPECT_EQ(chocolate.miantuan, kDir + "mianhu/miantuan_1.png") << yanSe;
        EXPECT_EQ(chocolate.mianhu, kDir + "mianhu/mianhu_1.png") << yanSe;
        EXPECT_EQ(chocolate.jiaobanmian, kDir + "mianhu/jiaobanqiaokeli.png") << yanSe;
        EXPECT_EQ(chocolate.mianliu, kDir + "mianhu/liuchuqiaokeli.png") << yanSe;
    }
}

TEST(MakeRouMianTable, EachIngredientHasItsPour) {
    const struct {
        // An empty sound or tick means that the row has none. A next step of 0 means the pour does
        // not move the station on by itself: flour and milk do, the four others do not, as they
        // may go in in different orders. The kind goes into the animation's name for flour (2) and
        // milk (3), while the rest pass 0.
        const char* name;
        int kind;
        const char *animation, *loop, *once, *tick;
        float seconds;
        int next;
    } cases[] = {
        {"mianfen", 2, "jiqi_hemian_mianfen_2_animate.csb", "daomianfen.mp3", "", "", 2,
         ROUMIAN_STEP_MILK},
        {"niunai", 3, "jiqi_hemian_niunai_3_animate.csb", "daoyeti.mp3", "", "", 2,
         ROUMIAN_STEP_OTHERS},
        {"jidan", 0, "jiqi_hemian_jidan_animate.csb", "", "jidanpo.mp3", "", 0.5f, 0},
        {"huangyou", 0, "jiqi_hemian_huangyou_animate.csb", "", "", "huangyou", 0.5f, 0},
        {"tang", 0, "jiqi_hemian_tang_animate.csb", "daomianfen.mp3", "", "tang", 2, 0},
        {"qiaokeli", 0, "jiqi_hemian_qiaokeli_animate.csb", "", "", "qiaokeli", 0.5f, 0},
    };
    for (const auto& c : cases) {
        const RouMianIngredient i = MakeRouMianTable::ingredient(c.name, c.kind);
        EXPECT_EQ(i.bowlChild, c.name);
        EXPECT_EQ(i.animation, c.animation) << c.name;
        EXPECT_EQ(i.loopSound, c.loop) << c.name;
        EXPECT_EQ(i.onceSound, c.once) << c.name;
        EXPECT_EQ(i.trayTick, c.tick) << c.name;
        EXPECT_FLOAT_EQ(i.seconds, c.seconds) << c.name;
        EXPECT_EQ(i.nextStep, c.next) << c.name;
    }
    // A name that is no ingredient, such as the bowl itself, gives a row with an empty bowl child.
    EXPECT_EQ(MakeRouMianTable::ingredient("wan", 1).bowlChild, "");
}

TEST(MakeRouMianTable, TheDragPictureOfFlourAndMilkFollowsTheTag) {
    // Flour pictures are the tag plus 8 (1 gives 9, 3 gives 11) and milk pictures the tag plus 4
    // (2 gives 6). The others ignore the tag: the egg has one picture even with tag 7, and -1
    // stands for no tag. A tool that is no ingredient gives an empty name.
    const struct {
        const char* name;
        int tag;
        std::string picture;
    } cases[] = {
        {"mianfen", 1, kDir + "daojulan/cailiao_9.png"},
        {"mianfen", 3, kDir + "daojulan/cailiao_11.png"},
        {"niunai", 1, kDir + "daojulan/cailiao_5.png"},
        {"niunai", 2, kDir + "daojulan/cailiao_6.png"},
        {"jidan", 7, kDir + "jidan/jidan.png"},
        {"huangyou", -1, kDir + "daojulan/cailiao_2.png"},
        {"tang", -1, kDir + "daojulan/cailiao_3.png"},
        {"qiaokeli", -1, kDir + "daojulan/cailiao_4.png"},
        {"tool3", 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeRouMianTable::dragPicture(c.name, c.tag), c.picture) << c.name << c.tag;
}

}  // namespace
