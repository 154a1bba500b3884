// The station pop-ups and the comparison lie clear of the button bar's corner column (settings,
// map, more games) and of the order card, on a plain portrait screen, a tall one and below a
// notch: nothing the station draws shares a pixel with them.
#include <algorithm>
#include <string>
#include <vector>

#include "game/make/MakeDuiBiView.h"
#include "game/make/MakeJiangZhiView.h"
#include "game/make/MakeMoJuView.h"
#include "game/make/MakeRouMianView.h"
#include "game/make/MakeTitleView.h"
#include "game/make/MakeYouZhaView.h"
#include "tests/game/make/StationFixture.h"
#include "tests/game/support/BarClearance.h"

namespace {

using barclearance::Drawn;
using barclearance::Screen;

class StationLayoutTest : public StationTest, public ::testing::WithParamInterface<Screen> {
  protected:
    void SetUp() override {
        // The window and its safe area are read once, when the bar is built at start.
        FrontTest::SetUp();
        const Screen& screen = GetParam();
        director->setWinSize(engine::Size(1080, screen.height));
        director->setSafeAreaRect(engine::Rect(0, 0, 1080, screen.height - screen.notch));
        engine::AudioEngine::setCurrent(&audio);
        startGame();
    }
    // What stays on screen around a station: the bar's buttons and the order card.
    std::vector<Drawn> surroundings() const {
        std::vector<Drawn> out = barclearance::drawnUnder(VexoButtonLayer::getInstance());
        const std::vector<Drawn> card = barclearance::drawnUnder(machine->getTitleView());
        out.insert(out.end(), card.begin(), card.end());
        return out;
    }
    // Every part of `view` that lies under a button of the bar or the order card; a view that
    // did not open is one entry, so that it fails the check instead of passing it with nothing.
    std::vector<std::string> overlaps(VexoBaseView* view) const {
        if (!view)
            return {"(the view did not open)"};
        return barclearance::overlaps(barclearance::drawnUnder(view->getUINode()), surroundings());
    }
};

TEST_P(StationLayoutTest, TheBarAndTheOrderCardAreSeenAroundEveryStation) {
    // The bar's corner column and the card are really there to miss.
    machine = enterMachine(2);
    advance(kPastOrder);
    const std::vector<std::string> names = barclearance::names(surroundings());
    for (const char* name : {"mainbtn_set_on", "mainbtn_map", "moregames", "xuqiu"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;

    EXPECT_EQ(overlaps(openStation<MakeRouMianView>(2, MAKE_STEP_DOUGH)),
              std::vector<std::string>{});
    EXPECT_EQ(overlaps(openStation<MakeMoJuView>(2, MAKE_STEP_MOLD)), std::vector<std::string>{});
    EXPECT_EQ(overlaps(openStation<MakeYouZhaView>(2, MAKE_STEP_FRY)), std::vector<std::string>{});
    EXPECT_EQ(overlaps(openStation<MakeJiangZhiView>(2, MAKE_STEP_DECORATE)),
              std::vector<std::string>{});
    MakeDuiBiView* compare = MakeDuiBiView::create();
    machine->addSUINode(compare, ADD_UI_WHOLE);
    advance(0.6);
    EXPECT_EQ(overlaps(compare), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Screens, StationLayoutTest, ::testing::ValuesIn(barclearance::kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
