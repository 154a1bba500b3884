// The mold's pictures by flavour and shape.
#include "game/make/MakeMoJuTable.h"

#include <gtest/gtest.h>

namespace {

// The number is twice the shape less one, plus the flavour: shape 3 in flavour 2 gives 2 * 2 + 2 =
// 6.
TEST(MakeMoJuTable, PressedRingsRunShapeByShapePlainBeforeChocolate) {
    const struct {
        int yangShi, yanSe;
        const char* picture;
    } cases[] = {{1, 1, "chengxing_1"}, {1, 2, "chengxing_2"}, {2, 1, "chengxing_3"},
                 {3, 2, "chengxing_6"}, {4, 1, "chengxing_7"}, {4, 2, "chengxing_8"}};
    for (const auto& c : cases) {
        EXPECT_EQ(MakeMoJuTable::pressedRingPicture(c.yangShi, c.yanSe),
                  std::string("dount/JQ/XZcaozuo/chengxing/") + c.picture + ".png")
            << c.yangShi << "/" << c.yanSe;
    }
    // The dough here is numbered by flavour directly, whereas the dough station's own pictures
    // give plain dough the 2.
    EXPECT_EQ(MakeMoJuTable::doughPicture(1), "dount/JQ/XZcaozuo/miantuan_1.png");
    EXPECT_EQ(MakeMoJuTable::doughPicture(2), "dount/JQ/XZcaozuo/miantuan_2.png");
}

}  // namespace
