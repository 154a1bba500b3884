// The packaging screen keeps clear of the button bar (the corner column of settings, map and more
// games, and the next button) on a plain portrait screen, a tall one and below a notch: before a
// box is chosen, and once the closed box has slid left and a ribbon brought the next button.
#include <string>
#include <vector>

#include "tests/game/pack/PackFixture.h"
#include "tests/game/support/BarClearance.h"

namespace {

using barclearance::Drawn;

class PackLayoutTest : public PackTest, public ::testing::WithParamInterface<barclearance::Screen> {
  protected:
    void beforeStart() override {
        // The window and its safe area are read once, when the bar is built at start.
        const barclearance::Screen& screen = GetParam();
        director->setWinSize(engine::Size(1080, screen.height));
        director->setSafeAreaRect(engine::Rect(0, 0, 1080, screen.height - screen.notch));
    }
    // What the screen draws over its background: the table with the box group, and the strip.
    static std::vector<Drawn> drawn(DressUpView* screen) {
        std::vector<Drawn> out = barclearance::drawnUnder(screen->getUINode());
        const std::vector<Drawn> strip = barclearance::drawnUnder(screen->getList());
        out.insert(out.end(), strip.begin(), strip.end());
        return out;
    }
    static std::vector<Drawn> bar() {
        return barclearance::drawnUnder(VexoButtonLayer::getInstance());
    }
    static bool has(const std::vector<Drawn>& drawn, const std::string& name) {
        const std::vector<std::string> all = barclearance::names(drawn);
        return std::find(all.begin(), all.end(), name) != all.end();
    }
};

TEST_P(PackLayoutTest, TheBoxGroupAndTheStripMissTheBarBeforeAndAfterTheSlide) {
    freezeTwoDonuts();
    DressUpView* pack = openPackaging();
    ASSERT_NE(pack, nullptr);
    for (const char* name : {"mainbtn_set_on", "mainbtn_map", "moregames"})
        EXPECT_TRUE(has(bar(), name)) << name;
    EXPECT_EQ(barclearance::overlaps(drawn(pack), bar()), std::vector<std::string>{});

    tapItem(pack, 2);
    boxBothDonuts(pack);
    tapPicture(pack->getUINode()->getChildByName("kai"));
    advance(0.6);  // the box group slides left
    tapItem(pack, 3);
    advance(2);
    EXPECT_TRUE(has(bar(), "mainbtn_next"));
    EXPECT_TRUE(has(drawn(pack), "guan")) << "the closed box is shown";
    EXPECT_EQ(barclearance::overlaps(drawn(pack), bar()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Screens, PackLayoutTest, ::testing::ValuesIn(barclearance::kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
