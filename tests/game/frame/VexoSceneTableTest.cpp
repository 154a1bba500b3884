// The table of scenes: what each folder registers, and how the frame uses an entry.
#include "game/frame/VexoSceneTable.h"

#include "game/frame/LogoView.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoViewSlots.h"
#include "game/screens/HomeView.h"
#include "game/screens/SeleteView.h"
#include "tests/game/support/FrontTest.h"

namespace {

// Unlike the bar's fixture, this one leaves the start to the tests, which call startGame
// themselves, so the table can also be looked at while it is still empty.
class VexoSceneTableTest : public FrontTest {
  protected:
    VexoScreenManager* screens() { return VexoScreenManager::getInstance(); }
    // Looked up on each call, so the rules traced below see what is on display at the moment they
    // run. It is null when the scene has no screen.
    engine::Node* screen() { return VexoMainLayer::getInstance()->getUINode(); }
};

TEST_F(VexoSceneTableTest, StartUpFillsTheTableAndTheSlotsAndAResetEmptiesThem) {
    EXPECT_FALSE(VexoSceneTable::getEntry(SCENE_HOME).build);
    EXPECT_FALSE(VexoViewSlots::exitDialog);
    startGame();
    EXPECT_TRUE(VexoSceneTable::getEntry(SCENE_HOME).build);
    EXPECT_TRUE(VexoViewSlots::exitDialog && VexoViewSlots::moreGamesButton &&
                VexoViewSlots::printScreen);
    // After the reset the entries and slots must be empty again, so nothing registered by one run
    // is carried into the next.
    GameReset::resetAll();
    EXPECT_FALSE(VexoSceneTable::getEntry(SCENE_HOME).build);
    EXPECT_FALSE(VexoSceneTable::getEntry(SCENE_DRESSUP).leave);
    EXPECT_FALSE(VexoViewSlots::printScreen);
}

TEST_F(VexoSceneTableTest, EachSceneBuildsItsScreen) {
    startGame();
    struct Case {
        int scene;
        const char* screenClass;  // nullptr: the main layer stays empty
    };
    // The order matters: the map scene follows home and the trophy scene follows the selection, so
    // a null result also shows that the former screen was taken away. 42 is no known scene and
    // must act like an entry without a builder.
    const Case cases[] = {{SCENE_LOGO, "LogoView"},
                          {SCENE_HOME, "HomeView"},
                          {SCENE_MAP, nullptr},
                          {SCENE_SELECT, "SeleteView"},
                          {SCENE_TROPHY, nullptr},
                          {SCENE_NONE, nullptr},
                          {42, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        screens()->changeScene(static_cast<CURRENTSCENE>(c.scene), false);
        if (c.screenClass) {
            // Stops the test here if there is no screen, since the next line reads its class name.
            ASSERT_NE(screen(), nullptr);
            EXPECT_STREQ(screen()->getClassName(), c.screenClass);
        } else {
            EXPECT_EQ(screen(), nullptr);
        }
    }
}

TEST_F(VexoSceneTableTest, TheFrameRunsAnEntrysRulesWithTheScreenOnDisplay) {
    startGame();
    std::vector<std::string> trace;
    VexoSceneEntry entry;
    // The two flags differ on purpose: the bar as a whole shows, while its next and map buttons do
    // not.
    entry.barVisible = true;
    entry.barButtons = false;
    entry.before = [&] {
        trace.push_back(std::string("before, screen ") + (screen() ? "there" : "none"));
    };
    entry.build = [&]() -> engine::Node* {
        trace.push_back("build");
        return VexoBaseView::create();
    };
    entry.next = [&](engine::Node* shown) {
        trace.push_back(std::string("next, ") + (shown == screen() ? "the screen" : "another"));
    };
    entry.leave = [&](engine::Node* shown) {
        trace.push_back(std::string("leave, ") + (shown == screen() ? "the screen" : "another"));
    };
    VexoSceneTable::setEntry(SCENE_TROPHY, entry);

    screens()->changeScene(SCENE_TROPHY, false);
    VexoButtonLayer* bar = VexoButtonLayer::getInstance();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(bar->getNextButton()->isVisible());
    EXPECT_FALSE(bar->getMapButton()->isVisible());
    // Called directly because the button is hidden and could not be tapped; the rule still gets
    // the screen on display.
    bar->onNext(bar->getNextButton());
    // With `true` the change goes behind the loading view. The leave rule runs at once, while the
    // old screen is still up, so it can still work with that screen.
    screens()->changeScene(SCENE_HOME, true);
    EXPECT_EQ(trace, (std::vector<std::string>{"before, screen none", "build", "next, the screen",
                                               "leave, the screen"}));
    EXPECT_STREQ(screen()->getClassName(), "VexoBaseView");  // still on display behind the loading
}

TEST_F(VexoSceneTableTest, TheNextButtonOfThePackagingSceneGoesToTheShow) {
    startGame();
    screens()->changeScene(SCENE_DRESSUP, false);
    VexoButtonLayer* bar = VexoButtonLayer::getInstance();
    EXPECT_TRUE(bar->isVisible());
    bar->onNext(bar->getNextButton());
    // The scene number moves on at once, so the second press is already answered by the show's
    // entry.
    EXPECT_EQ(screens()->getCurrentScene(), SCENE_SHOW);
    bar->onNext(bar->getNextButton());  // the show's next does nothing
    EXPECT_EQ(screens()->getCurrentScene(), SCENE_SHOW);
    // Gives the loading time to finish before the bar is expected to be hidden.
    advance(3);
    EXPECT_FALSE(bar->isVisible());
}

}  // namespace
