// The exit dialog: the back key opens one at a time, its apps come from the web service and
// never repeat, an app wall opened over it takes the touches first, and so does a dialog opened
// over app walls.
#include "game/promo/TuiChuView.h"

#include <set>
#include <string>

#include "game/frame/VexoBgLayer.h"
#include "game/frame/VexoMainLayer.h"
#include "game/privacy/YinSiView.h"
#include "game/promo/AppView.h"
#include "game/promo/VexoWebService.h"
#include "tests/game/support/FrontTest.h"
#include "tests/game/support/TestWebServer.h"

namespace {

// Opens the exit dialog through the back key and checks what it shows, how it closes and who gets
// a touch. Its apps come either from lists filled directly or from a local web server, in which
// case the dialog opens first and fills its slots as the lists arrive. Dialog and app walls are
// children of the scene, so the tests read their stacking from the child order and their claim on
// touches from the touch priority, where the lower number is asked first. Closing takes time, so
// the tests advance the clock before they check that a dialog has gone or stayed.
class TuiChuViewTest : public FrontTest {
  protected:
    void SetUp() override {
        FrontTest::SetUp();
        startGame();
    }
    // Counts by type, so a dialog that is still closing is included until it leaves the scene.
    int dialogs() const {
        int n = 0;
        for (const auto& child : scene->getChildren())
            n += dynamic_cast<TuiChuView*>(child.get()) ? 1 : 0;
        return n;
    }
    // Null when no dialog is open, since a dynamic_cast of a null pointer gives null.
    TuiChuView* dialog() const {
        return dynamic_cast<TuiChuView*>(scene->getChildByName("tuichu_view"));
    }
    // The slots showing an app.
    std::vector<engine::Node*> shown(TuiChuView* view) const {
        // Empty slots stay in "gengduo" but are hidden, so visibility is what marks a slot as
        // filled.
        std::vector<engine::Node*> out;
        for (const auto& slot : view->getUINode()->getChildByName("gengduo")->getChildren()) {
            if (slot->isVisible())
                out.push_back(slot.get());
        }
        return out;
    }
};

// An app list of `count` apps whose icons the server draws as PNG pictures.
std::string appList(TestWebServer& server, const std::string& prefix, int count) {
    // The prefix goes into the JSON and the addresses as it is, so it must hold no quotes or other
    // characters that need escaping. For "exit" and 2, the apps are exit1 and exit2 with ids 1 and
    // 2.
    engine::RefPtr<engine::Image> image(engine::Image::create(24, 24));
    std::vector<uint8_t> png;
    image->encodePng(&png);
    std::string apps;
    for (int n = 1; n <= count; ++n) {
        const std::string name = prefix + std::to_string(n);
        server.set("/icon/" + name + ".png",
                   {200, std::string(png.begin(), png.end()), "image/png"});
        // A comma goes before each app but the first, which keeps the array valid JSON for any
        // count.
        apps += std::string(n > 1 ? "," : "") + R"({"app_id":)" + std::to_string(n) +
                R"(,"app_name":")" + name +
                R"(","app_link":"https://store.example/?id=com.example.)" + name +
                R"(","app_image":")" + server.baseUrl() + "/icon/" + name +
                R"(.png","ac_image1":"","ac_image2":"","is_recommend":0})";
    }
    return R"({"code":0,"data":{"apps":[)" + apps + "]}}";
}

// The fixture is a googletest Test already, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TuiChuViewApps : public TuiChuViewTest, public ::testing::WithParamInterface<int> {};

TEST_P(TuiChuViewApps, ShowsUpToThreeDifferentAppsOfTheExitList) {
    const int count = GetParam();
    TestWebServer server;
    // The names differ by list, so a slot's name tells which list its app came from.
    server.set("/port/api/appList?type=1", {200, appList(server, "exit", count)});
    server.set("/port/api/appList?type=2", {200, appList(server, "new", 2)});
    server.set("/port/api/appList?type=5", {200, appList(server, "hot", 2)});
    // Must come before the three requests below, which go to this server.
    VexoWebService::setBaseUrl(server.baseUrl());
    VexoBgLayer::getInstance()->onBackKey();  // before the lists: it polls
    AppManager* apps = AppManager::getInstance();
    apps->addXinAppHttp();
    apps->addHuoBaoAppHttp();
    apps->addTuiChuAppHttp();
    TuiChuView* view = dialog();
    ASSERT_NE(view, nullptr);
    // The dialog has three slots: a list of 2 fills two of them, a list of 10 all three.
    const size_t expected = static_cast<size_t>(std::min(count, 3));
    ASSERT_TRUE(runUntil([&] { return shown(view).size() == expected; }, 20));
    // Another second shows that the number of filled slots holds and no further one appears.
    advance(1);
    EXPECT_EQ(shown(view).size(), expected);
    std::set<std::string> names;
    for (engine::Node* slot : shown(view))
        names.insert(slot->getName());
    EXPECT_EQ(names.size(), expected);
    // No index was drawn twice: putting the draws in a set must not make them fewer.
    EXPECT_EQ(std::set<int>(view->getDrawn().begin(), view->getDrawn().end()).size(),
              view->getDrawn().size());
    // No spinner is left over a filled slot.
    EXPECT_EQ(view->getUINode()->getChildByName("loading_node")->getChildrenCount(), 3 - expected);

    tapNode(shown(view).front()->getChildByName("wan"));
    ASSERT_EQ(appCalls().size(), 1u);
    // The expected link is built from the name of the tapped slot, so a button wired to another
    // slot's app would fail here.
    EXPECT_EQ(appCalls().front(),
              "onApp https://store.example/?id=com.example." + shown(view).front()->getName());
}

// One list shorter than the three slots and one longer, where a repeated draw could happen.
INSTANTIATE_TEST_SUITE_P(ExitList, TuiChuViewApps, ::testing::Values(2, 10),
                         ::testing::PrintToStringParamName());

TEST_F(TuiChuViewTest, BackTwiceOpensOneDialogAndBackAfterItClosedOpensANewOne) {
    VexoBgLayer::getInstance()->onBackKey();
    VexoBgLayer::getInstance()->onBackKey();
    EXPECT_EQ(dialogs(), 1);
    TuiChuView* first = dialog();
    advance(1);
    tapNode(first->getUINode()->getChildByName("close"));
    // Part of the way through closing: the dialog is still in the scene, and the back key must not
    // add a second one.
    advance(0.3);
    VexoBgLayer::getInstance()->onBackKey();
    EXPECT_EQ(dialogs(), 1) << "still closing";
    // Now 0.8 s after the tap, the dialog has left the scene and its pointer is no longer used.
    advance(0.5);
    EXPECT_EQ(dialogs(), 0);
    VexoBgLayer::getInstance()->onBackKey();
    EXPECT_EQ(dialogs(), 1);
}

TEST_F(TuiChuViewTest, BackOverTheConsentDialogOpensTheExitDialogOnTop) {
    VexoMainLayer::getInstance()->addUINode(YinSiView::create());
    // Sent as a key event and not by calling onBackKey(), so it takes the real route past the
    // consent dialog.
    director->getEventDispatcher()->dispatch(
        engine::InputEvent::keyEvent(engine::InputEvent::Type::KeyUp, engine::KeyCode::Back));
    ASSERT_EQ(dialogs(), 1);
    // The last child of the scene is the one on top.
    EXPECT_EQ(scene->getChildren().back().get(), dialog());
    EXPECT_NE(dynamic_cast<YinSiView*>(VexoMainLayer::getInstance()->getUINode()), nullptr);
}

TEST_F(TuiChuViewTest, AnAppWallOverTheDialogTakesTouchesFirst) {
    fillLists(3, 2, 2);
    AppManager::getInstance()->setisFirst(false);
    VexoBgLayer::getInstance()->onBackKey();
    TuiChuView* view = dialog();
    advance(1);
    tapNode(view->getUINode()->getChildByName("more_apps"));
    auto* wall = dynamic_cast<AppView*>(scene->getChildByName("app_view"));
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->getTouchPriority(), AppView::kTouchPriorityOnTop);
    advance(1);
    // The dialog's close button lies under the wall: the wall takes the tap.
    tapNode(view->getUINode()->getChildByName("close"));
    advance(1);
    // The wait before this is longer than a dialog needs to close, so a tap that reached the close
    // button would have removed it.
    EXPECT_EQ(dialog(), view);
    // A wall opened on its own runs behind the dialog's priority.
    AppView* alone = AppView::create();
    // The lone wall was created while these two were in the scene but is added once they are gone,
    // so the priority expected below depends on the scene at that moment.
    scene->removeChild(view);
    scene->removeChild(wall);
    scene->addChild(alone);
    EXPECT_EQ(alone->getTouchPriority(), AppView::kTouchPriority);
}

TEST_F(TuiChuViewTest, TheBackKeysDialogOverStackedAppWallsTakesTouchesFirst) {
    fillLists(3, 2, 2);
    AppManager::getInstance()->setisFirst(false);
    // Two walls at once, as two fingers on a more-games button open them: the second runs at
    // -11, ahead of the dialog's own -10.
    auto* under = AppView::create();
    auto* over = AppView::create();
    scene->addChild(under);
    scene->addChild(over);
    ASSERT_EQ(over->getTouchPriority(), AppView::kTouchPriorityOnTop);
    advance(1);
    VexoBgLayer::getInstance()->onBackKey();
    TuiChuView* view = dialog();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(scene->getChildren().back().get(), view);
    // Has to be strictly lower than the upper wall's -11: an equal priority would not settle who
    // is asked first.
    EXPECT_LT(view->getTouchPriority(), over->getTouchPriority());
    advance(1);
    // Drawn on top, it answers its close button, and then the walls theirs, the top one first.
    tapNode(view->getUINode()->getChildByName("close"));
    advance(1);
    EXPECT_EQ(dialog(), nullptr);
    tapNode(over->getCloseBar()->getChildByName("close"));
    advance(1);
    // Both walls have the same name, so the pointer is compared to show that the upper one closed
    // and the lower one stayed.
    ASSERT_EQ(scene->getChildByName("app_view"), under);
    tapNode(under->getCloseBar()->getChildByName("close"));
    advance(1);
    EXPECT_EQ(scene->getChildByName("app_view"), nullptr);
}

TEST_F(TuiChuViewTest, QuitAsksTheHostToEndTheAppAndLeavesTheDialogAsItIs) {
    fillLists(3, 2, 2);
    VexoBgLayer::getInstance()->onBackKey();
    TuiChuView* view = dialog();
    ASSERT_NE(view, nullptr);
    advance(1);
    // Drops the calls made since start-up, so that the whole list can be compared with the single
    // "onExit".
    host.calls.clear();
    tapNode(view->getUINode()->getChildByName("tuichu"));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"onExit"}));
    // Time enough for a closing dialog to have gone, so finding it in place shows that quitting
    // does not close it.
    advance(1);
    ASSERT_EQ(dialog(), view);
    EXPECT_FLOAT_EQ(view->getPositionX(), 0);
}

}  // namespace
