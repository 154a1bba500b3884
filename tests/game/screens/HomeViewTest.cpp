// The home screen: the start button, its 1.5 s hold and its once-only start.
#include "game/screens/HomeView.h"

#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoSceneTable.h"
#include "game/frame/VexoScreenManager.h"
#include "game/screens/SeleteView.h"
#include "tests/game/support/FrontTest.h"

namespace {

class HomeViewTest : public FrontTest {
  protected:
    void SetUp() override {
        FrontTest::SetUp();
        startGame();
        VexoScreenManager::getInstance()->changeScene(SCENE_HOME, false);
        home = dynamic_cast<HomeView*>(VexoMainLayer::getInstance()->getUINode());
        ASSERT_NE(home, nullptr);
        // Count the model selections built (the rating prompt's turn comes before each).
        VexoSceneEntry select = VexoSceneTable::getEntry(SCENE_SELECT);
        select.before = [this] { ++selections; };
        VexoSceneTable::setEntry(SCENE_SELECT, select);
    }
    engine::Node* start() const { return home->getUINode()->getChildByName("start"); }
    engine::Node* rate() const { return home->getUINode()->getChildByName("common"); }
    CURRENTSCENE scene() const { return VexoScreenManager::getInstance()->getCurrentScene(); }

    HomeView* home = nullptr;
    int selections = 0;
};

TEST_F(HomeViewTest, StartTappedTwiceChangesTheSceneOnce) {
    advance(3);
    tapNode(start());
    advance(0.1);
    tapNode(start());
    advance(3);
    EXPECT_EQ(scene(), SCENE_SELECT);
    EXPECT_EQ(selections, 1);
    EXPECT_NE(dynamic_cast<SeleteView*>(VexoMainLayer::getInstance()->getUINode()), nullptr);
}

TEST_F(HomeViewTest, ATapInTheFirstSecondAndAHalfNeitherStartsNorRates) {
    advance(1.2);
    tapNode(start());
    tapNode(rate());
    advance(3);
    EXPECT_EQ(scene(), SCENE_HOME);
    EXPECT_EQ(selections, 0);
    EXPECT_FALSE(home->getStarted());
    for (const std::string& call : host.calls)
        EXPECT_NE(call, "onCommon");
    // Once the foreground is shown the same tap on the rate button reaches the host.
    tapNode(rate());
    EXPECT_EQ(host.calls.back(), "onCommon");
}

TEST_F(HomeViewTest, ATouchThatBeginsOnStartAndEndsElsewhereStillStarts) {
    advance(3);
    const engine::Vec2 at = centreOf(start());
    touch(engine::InputEvent::Type::TouchDown, at.x, at.y);
    touch(engine::InputEvent::Type::TouchMove, 20, 20);
    touch(engine::InputEvent::Type::TouchUp, 20, 20);
    EXPECT_TRUE(home->getStarted());
    advance(0.25);
    EXPECT_EQ(scene(), SCENE_SELECT);
}

}  // namespace
