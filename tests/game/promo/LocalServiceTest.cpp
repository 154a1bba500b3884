// The cross-promotion against the local web service with its fault switches: pictures that can
// never come (404), that are no picture or too large, and a hot list that answers empty.
#include <string>
#include <vector>

#include "game/frame/VexoBgLayer.h"
#include "game/promo/AppView.h"
#include "game/promo/TuiChuView.h"
#include "game/promo/VexoWebService.h"
#include "tests/game/support/FrontTest.h"
#include "tests/tools/service/RunningService.h"

namespace {

using Fault = service::ServiceOptions::PictureFault;

// Runs list requests, picture loading and the promotion views against a web service that each test
// starts with chosen faults. A test starts the service, points the game at it, requests the lists
// and runs frames until the pictures it waits for are settled, then opens the views. A picture
// that has failed ends up as an empty image rather than a null pointer, which lets the tests tell
// "failed" from "still to come". The lists sit in the AppManager singleton.
class LocalServiceTest : public FrontTest {
  protected:
    void SetUp() override {
        FrontTest::SetUp();
        startGame();
    }
    // The address has to be set before the lists are requested. The caller keeps the service
    // object alive for as long as lists and pictures are loading.
    void start(service::RunningService& running) {
        VexoWebService::setBaseUrl(running.base());
        AppManager* apps = AppManager::getInstance();
        apps->addXinAppHttp();
        apps->addHuoBaoAppHttp();
        apps->addTuiChuAppHttp();
    }
    // True when each app has an image object, even an empty one, so failed pictures count as
    // settled. An empty list gives false; otherwise a wait could end before the list itself had
    // arrived.
    static bool allPictures(const std::vector<APP_TYPE>& list) {
        for (const APP_TYPE& app : list) {
            if (!app.picture)
                return false;
        }
        return !list.empty();
    }
    // Counts the failed pictures; one that is still null is not counted.
    static int emptyPictures(const std::vector<APP_TYPE>& list) {
        int n = 0;
        for (const APP_TYPE& app : list)
            n += app.picture && app.picture->isEmpty() ? 1 : 0;
        return n;
    }
    static int visibleChildren(engine::Node* holder) {
        int n = 0;
        for (const auto& child : holder->getChildren())
            n += child->isVisible() ? 1 : 0;
        return n;
    }
};

TEST_F(LocalServiceTest, PicturesThatCannotBeUsedLeaveTheAppsShownAndTheViewsFilled) {
    const struct {
        const char* what;
        // App 8 is in two lists, so two missing pictures make three empty images: one in each
        // list. In the other cases all pictures fail, and the counts equal the list lengths of 6,
        // 12 and 20.
        Fault fault;
        std::vector<int> missing;  // app numbers whose pictures answer 404
        int emptyExit, emptyNew, emptyHot;
    } cases[] = {
        // App 1 is the exit list's first; app 8 is the new list's second and in the hot list.
        {"two pictures answer 404", Fault::None, {1, 8}, 1, 1, 1},
        {"no picture decodes", Fault::Undecodable, {}, 6, 12, 20},
        {"every picture is too large", Fault::Oversized, {}, 6, 12, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one test body, so the game is reset and set up again for each, or the
        // lists and pictures of the last case would remain.
        GameReset::resetAll();
        SetUp();
        service::ServiceOptions options;
        options.pictureFault = c.fault;
        options.missingPictures = c.missing;
        service::RunningService running(options);
        start(running);
        AppManager* apps = AppManager::getInstance();
        // If one bad picture held up the ones behind it, their pointers would stay null and this
        // wait would run out after 60 seconds.
        ASSERT_TRUE(runUntil(
            [&] {
                return allPictures(apps->tuiChuList) && allPictures(apps->xinList) &&
                       allPictures(apps->huoBaoList);
            },
            60))
            << "the picture pump stopped";
        EXPECT_EQ(emptyPictures(apps->tuiChuList), c.emptyExit);
        EXPECT_EQ(emptyPictures(apps->xinList), c.emptyNew);
        EXPECT_EQ(emptyPictures(apps->huoBaoList), c.emptyHot);

        VexoBgLayer::getInstance()->onBackKey();
        auto* dialog = dynamic_cast<TuiChuView*>(scene->getChildByName("tuichu_view"));
        ASSERT_NE(dialog, nullptr);
        AppView* wall = AppView::create();
        scene->addChild(wall);
        advance(3);
        // The slots must show although their pictures are empty, since an app without a usable
        // picture can still be offered.
        EXPECT_EQ(visibleChildren(dialog->getUINode()->getChildByName("gengduo")), 3);
        engine::Node* xin = wall->getUINode()->getChildByName("gundong")->getChildByName("xin");
        EXPECT_EQ(visibleChildren(xin), static_cast<int>(xin->getChildrenCount()));
        // Twenty hot apps at four to a page.
        EXPECT_EQ(wall->getPages(), 5);
    }
}

TEST_F(LocalServiceTest, AnEmptyHotListStillLetsTheNewRowFillAndThePicturesCome) {
    service::ServiceOptions options;
    // List 5 is the hot list, as the check on huoBaoList below confirms.
    options.emptyLists = {5};
    service::RunningService running(options);
    start(running);
    AppManager* apps = AppManager::getInstance();
    // Waits for the new list alone: for the empty hot list allPictures stays false, and waiting
    // for it would use up the whole time.
    ASSERT_TRUE(runUntil([&] { return allPictures(apps->xinList); }, 30));
    EXPECT_TRUE(apps->huoBaoList.empty());
    AppView* wall = AppView::create();
    scene->addChild(wall);
    advance(3);
    engine::Node* xin = wall->getUINode()->getChildByName("gundong")->getChildByName("xin");
    // Without this check the next one would also pass for a row with no slots, as 0 equals 0.
    EXPECT_GT(visibleChildren(xin), 0);
    EXPECT_EQ(visibleChildren(xin), static_cast<int>(xin->getChildrenCount()));
    EXPECT_EQ(wall->getPages(), 0);
}

}  // namespace
