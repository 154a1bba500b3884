// The promotion pop-ups: short names, the add-more slots' round hit area, the more-games
// buttons' shared picture, and the guess-you-like pop-up pausing the screen below.
#include <set>
#include <string>

#include "engine/action/MoveBy.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/Sprite.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoUiLayer.h"
#include "game/promo/AddMoreView.h"
#include "game/promo/CaiNiXiHuanView.h"
#include "game/promo/MoreGamesBtnView.h"
#include "game/promo/MoreGamesView.h"
#include "game/promo/PromoSlot.h"
#include "tests/game/support/FrontTest.h"

namespace {

struct Cut {
    const char* name;
    std::string text;
    std::string shown;
};

class ShortName : public ::testing::TestWithParam<Cut> {};

TEST_P(ShortName, IsAtMost18BytesAndNeverSplitsACharacter) {
    EXPECT_EQ(PromoSlot::shortName(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ShortName,
    ::testing::Values(Cut{"Short", "Pie Pilot", "Pie Pilot"},
                      Cut{"Exactly18", "Cupcake Carousel 2", "Cupcake Carousel 2"},
                      Cut{"Twenty", "Cupcake Carousel 20", "Cupcake Carousel 2"},
                      // "é" takes bytes 18 and 19: it is left out whole.
                      Cut{"TwoByteAcrossTheCut", "Cupcake Carousel \xC3\xA9t\xC3\xA9",
                          "Cupcake Carousel "},
                      // Six three-byte characters are 18 bytes; the seventh goes.
                      Cut{"ThreeByte",
                          "\xE7\x94\x9C\xE7\x94\x9C\xE7\x94\x9C\xE7\x94\x9C\xE7\x94"
                          "\x9C\xE7\x94\x9C\xE7\x94\x9C",
                          "\xE7\x94\x9C\xE7\x94\x9C\xE7\x94\x9C\xE7\x94\x9C\xE7\x94\x9C\xE7\x94"
                          "\x9C"}),
    [](const ::testing::TestParamInfo<Cut>& info) { return info.param.name; });

class PromoPopUpsTest : public FrontTest {
  protected:
    void SetUp() override {
        FrontTest::SetUp();
        startGame();
    }
};

TEST_F(PromoPopUpsTest, AddMoreSlotsAreHitWithin75UnitsAndTheirInstallButtonsBeyond) {
    fillLists(0, 2, 4);
    AddMoreView* view = AddMoreView::create();
    scene->addChild(view);
    view->setPosition(400, 400);
    view->play_anim();
    advance(1);
    ASSERT_EQ(view->getIconCount(), 3);
    engine::Node* root = view->getUINode()->getChildByName("root");
    engine::Node* slot = root->getChildByTag(1);
    const engine::Vec2 centre = slot->getPosition();
    auto world = [root](const engine::Vec2& p) { return root->convertToWorldSpace(p); };
    EXPECT_TRUE(view->getIsClickNodeCircle(slot, world(centre + engine::Vec2(74.9f, 0)), 150));
    const engine::Vec2 outside = world(centre + engine::Vec2(75.1f, -8));
    EXPECT_FALSE(view->getIsClickNodeCircle(slot, outside, 150));
    // The same point lies on the slot's install button, which opens the slot's app.
    engine::Node* button = view->getUINode()->getChildByName("anzhuang_root")->getChildByTag(1);
    ASSERT_TRUE(view->getIsClickNode(button, outside));
    tap(outside.x, outside.y);
    ASSERT_EQ(appCalls().size(), 1u);
    EXPECT_NE(appCalls().front().find("com.example.app2"), std::string::npos);  // new list
    // Hidden, nothing is hit.
    view->setVisible(false);
    EXPECT_FALSE(view->getIsClickNodeCircle(slot, world(centre), 150));
}

TEST_F(PromoPopUpsTest, TheMoreGamesButtonsShareOnePictureCycle) {
    // The button bar carries its own button since start-up; the home screen adds the other.
    auto* bar = dynamic_cast<MoreGamesBtnView*>(VexoButtonLayer::getInstance()->getMoreGamesView());
    ASSERT_NE(bar, nullptr);
    MoreGamesView* home = MoreGamesView::create();
    scene->addChild(home);
    auto picture = [](MoreGamesView* v) {
        auto* icon = dynamic_cast<engine::Sprite*>(
            v->getUINode()->getChildByName("moregames")->getChildByTag(0));
        return icon->getTextureName();
    };
    EXPECT_EQ(picture(home), "moregames/1.png");
    std::vector<int> numbers;
    for (int tick = 0; tick < 5; ++tick) {
        advance(0.75);
        numbers.push_back(MoreGamesView::getPictureNumber());
        std::set<std::string> shown = {picture(home), picture(bar)};
        // Both buttons moved on this tick: the two last numbers of the shared cycle.
        EXPECT_EQ(shown.size(), 2u);
        EXPECT_TRUE(shown.count("moregames/" + std::to_string(numbers.back()) + ".png"));
    }
    EXPECT_EQ(numbers, (std::vector<int>{3, 5, 7, 2, 4}));
    EXPECT_EQ(bar->getUINode()->getChildByName("addMoreView"), nullptr);
    EXPECT_NE(home->getUINode()->getChildByName("moregames")->getChildByName("addMoreView"),
              nullptr);
}

TEST_F(PromoPopUpsTest, ClosingTheGuessYouLikePopUpResumesTheScreenWhereItStopped) {
    fillLists(0, 2, 2);
    engine::Node* screen = engine::Node::create();
    engine::Node* part = engine::Node::create();
    screen->addChild(part);
    VexoMainLayer::getInstance()->addUINode(screen);
    part->runAction(engine::MoveBy::create(10, engine::Vec2(100, 0)));
    advance(1);
    const float stopped = part->getPositionX();
    engine::RefPtr<CaiNiXiHuanView> popUp(CaiNiXiHuanView::create());
    VexoUiLayer::getInstance()->addChild(popUp.get());
    advance(2);
    EXPECT_FLOAT_EQ(part->getPositionX(), stopped);
    // A hot list of two fills two of the slots.
    int shown = 0;
    for (const auto& slot :
         popUp->getUINode()->getChildByName("bg")->getChildByName("kuang_root")->getChildren())
        shown += slot->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 2);
    tapNode(popUp->getUINode()->getChildByName("bg")->getChildByName("btn_close"));
    advance(0.5 + 1.0 / 60);
    EXPECT_EQ(popUp->getParent(), nullptr);
    advance(1);
    EXPECT_NEAR(part->getPositionX(), stopped + 10, 0.5);
}

}  // namespace
