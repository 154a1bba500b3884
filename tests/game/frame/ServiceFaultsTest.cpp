// The whole game against every fault switch of the local web service: the policy, the three app
// lists and the icons are asked for as on a real start, and the answers come late, broken, empty
// or never. Whatever comes, the requests settle (answered, or asked again at a growing interval,
// never in a storm), frames keep coming while the network is slow, and the game plays on: the
// policy viewer opens and closes, the start button leads to the model selection and the back key
// brings the exit dialog with its icons or its spinners.
#include <string>
#include <vector>

#include "engine/settings/SettingsStore.h"
#include "game/frame/VexoBgLayer.h"
#include "game/frame/VexoMain.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/host/VexoSDKManager.h"
#include "game/privacy/YinSiZhengCeKuangView.h"
#include "game/privacy/YinSiZhengCeManager.h"
#include "game/promo/TuiChuView.h"
#include "game/promo/VexoWebService.h"
#include "game/screens/HomeView.h"
#include "game/view/VexoNodeFinder.h"
#include "tests/game/support/FrontTest.h"
#include "tests/tools/service/RunningService.h"

namespace {

using Fault = service::ServiceOptions::PictureFault;

// Apps of the service's three lists (6 + 12 + 20, the game itself among the hot ones).
constexpr int kAllApps = 38;
constexpr int kNever = -1;

struct FaultCase {
    const char* name;
    service::ServiceOptions options;
    bool policy;        // the policy text arrives
    int apps;           // apps in the three lists once they have answered; kNever: no list answers
    int emptyPictures;  // pictures that came but show nothing; kNever: no picture comes
};

service::ServiceOptions with(void (*set)(service::ServiceOptions&)) {
    service::ServiceOptions options;
    set(options);
    return options;
}

const FaultCase kCases[] = {
    {"NoFault", {}, true, kAllApps, 0},
    {"EveryAnswerFails", with([](auto& o) { o.failRate = 1; }), false, kNever, kNever},
    {"ASixthOfTheAnswersFail", with([](auto& o) { o.failRate = 1.0 / 6, o.seed = 5; }), true,
     kAllApps, 0},
    {"EveryAnswerComesLate", with([](auto& o) { o.delayMs = 300; }), true, kAllApps, 0},
    {"AnswersAreNotJson", with([](auto& o) { o.malformed = true; }), false, kNever, kNever},
    {"AnswersAreCutOff", with([](auto& o) { o.truncated = true; }), false, kNever, kNever},
    {"AnswersAreCutOffLate", with([](auto& o) { o.truncated = true, o.delayMs = 400; }), false,
     kNever, kNever},
    {"PicturesFail", with([](auto& o) { o.pictureFault = Fault::Fail; }), true, kAllApps, kNever},
    {"PicturesAreNoPng", with([](auto& o) { o.pictureFault = Fault::Undecodable; }), true, kAllApps,
     kAllApps},
    {"PicturesAreTooLarge", with([](auto& o) { o.pictureFault = Fault::Oversized; }), true,
     kAllApps, kAllApps},
    // App 1 is in the exit list, app 8 in the new and the hot list.
    {"TwoAppsHaveNoPicture", with([](auto& o) {
         o.missingPictures = {1, 8};
     }),
     true, kAllApps, 3},
    {"EveryListIsEmpty", with([](auto& o) {
         o.emptyLists = {1, 2, 5};
     }),
     true, 0, kNever},
    {"TheHotListIsEmpty", with([](auto& o) { o.emptyLists = {5}; }), true, 18, 0},
    {"APolicyOfTwentyThousandWords", with([](auto& o) { o.policyWords = 20000; }), true, kAllApps,
     0},
    {"AppNamesOfTwentyThousandCharacters", with([](auto& o) { o.nameLength = 20000; }), true,
     kAllApps, 0},
};

class ServiceFaultsTest : public FrontTest, public ::testing::WithParamInterface<FaultCase> {
  protected:
    void SetUp() override {
        FrontTest::SetUp();
        // A later start: the logo leads to the home screen, whose first build asks for the
        // policy.
        engine::SettingsStore::getInstance()->setBoolForKey("yinsi_agree", true);
    }

    static std::vector<std::vector<APP_TYPE>*> lists() {
        AppManager* apps = AppManager::getInstance();
        return {&apps->tuiChuList, &apps->xinList, &apps->huoBaoList};
    }
    static bool listsAnswered() {
        const AppManager* apps = AppManager::getInstance();
        return apps->TuiChuAnswered && apps->XinAnswered && apps->HuoBaoAnswered;
    }
    static int listed() {
        int n = 0;
        for (const auto* list : lists())
            n += static_cast<int>(list->size());
        return n;
    }
    // Entries with a picture, and those whose picture shows nothing.
    static int pictures(bool emptyOnly) {
        int n = 0;
        for (const auto* list : lists()) {
            for (const APP_TYPE& app : *list)
                n += app.picture && (!emptyOnly || app.picture->isEmpty()) ? 1 : 0;
        }
        return n;
    }
    static bool hasPolicy() {
        return !YinSiZhengCeManager::getInstance()->getYinSiNeiRong().empty();
    }
    static CURRENTSCENE current() { return VexoScreenManager::getInstance()->getCurrentScene(); }
    YinSiZhengCeKuangView* viewer() const {
        for (const auto& child : director->getRunningScene()->getChildren()) {
            if (auto* v = dynamic_cast<YinSiZhengCeKuangView*>(child.get()))
                return v;
        }
        return nullptr;
    }
};

TEST_P(ServiceFaultsTest, RequestsSettleFramesKeepComingAndTheGamePlaysOn) {
    const FaultCase& c = GetParam();
    service::RunningService running(c.options);
    VexoWebService::setBaseUrl(running.base());
    VexoMain::applicationDidFinishLaunching();
    scene = director->getRunningScene();

    // Frames run while the first answers are on their way (a client that waited for them would
    // run none until they came).
    long frames = 0;
    ASSERT_TRUE(runUntil(
        [&] {
            ++frames;
            return running.requests("/port/api/appList") >= 3;
        },
        30))
        << "the app lists were never answered";
    if (c.options.delayMs > 0) {
        EXPECT_GE(frames, 5) << "frames stopped while the answers were " << c.options.delayMs
                             << " ms late";
    }

    // The home screen comes after the logo and asks for the policy; the policy viewer asks again
    // every 0.5 s while it has no text.
    ASSERT_TRUE(runUntil([] { return current() == SCENE_HOME; }, 10));
    VexoSDKManager::onYinSiZhengCe();
    ASSERT_NE(viewer(), nullptr);

    // Everything that can come comes; what cannot is asked for again now and then.
    const bool picturesCome = c.emptyPictures != kNever;
    const bool settled = runUntil(
        [&] {
            return hasPolicy() == c.policy && (c.apps == kNever || listsAnswered()) &&
                   (!picturesCome || pictures(false) == listed());
        },
        120);
    EXPECT_TRUE(settled) << "policy " << hasPolicy() << ", lists " << listsAnswered() << ", apps "
                         << listed() << ", pictures " << pictures(false);
    const int policyAsked = running.requests("/port/api/protocal");
    runUntil([] { return false; }, 3);
    EXPECT_EQ(viewer()->getChildByName("scroll_view") != nullptr, c.policy);
    EXPECT_EQ(viewer()->getChildByName("video_loading") != nullptr, !c.policy);
    if (!c.policy) {
        // One request at a time: late answers are asked for less often.
        const int asked = running.requests("/port/api/protocal") - policyAsked;
        EXPECT_GE(asked, c.options.delayMs > 0 ? 1 : 2) << "the waiting viewer stopped asking";
        EXPECT_LE(asked, 7) << "the waiting viewer asked more often than every 0.5 s";
    }
    tapNode(VexoNodeFinder::findNode(viewer(), "close"));
    EXPECT_EQ(viewer(), nullptr);

    // A minute more: failed requests go on being asked for, at a growing interval.
    const int listsAsked = running.requests("/port/api/appList");
    const int picturesAsked = running.requests("/port/images");
    runUntil([] { return false; }, 60);
    EXPECT_EQ(hasPolicy(), c.policy);
    if (c.apps == kNever) {
        EXPECT_FALSE(AppManager::getInstance()->TuiChuAnswered ||
                     AppManager::getInstance()->XinAnswered ||
                     AppManager::getInstance()->HuoBaoAnswered);
        EXPECT_EQ(listed(), 0);
        const int asked = running.requests("/port/api/appList") - listsAsked;
        EXPECT_GE(asked, 3) << "a list that failed was not asked for again";
        // Waits that double: a list asked for again at once would be asked hundreds of times.
        EXPECT_LE(asked, 3 * 8) << "failed lists asked for again in a storm";
    } else {
        EXPECT_TRUE(listsAnswered());
        EXPECT_EQ(listed(), c.apps);
        EXPECT_EQ(running.requests("/port/api/appList"), listsAsked) << "a list came twice";
    }
    if (picturesCome) {
        EXPECT_EQ(pictures(false), listed());
        EXPECT_EQ(pictures(true), c.emptyPictures);
        EXPECT_EQ(running.requests("/port/images"), picturesAsked) << "a picture came twice";
    } else {
        EXPECT_EQ(pictures(false), 0);
        EXPECT_LE(running.requests("/port/images") - picturesAsked, 4 * listed())
            << "failed pictures asked for again in a storm";
    }

    // The start button leads to the model selection.
    auto* home = dynamic_cast<HomeView*>(VexoMainLayer::getInstance()->getUINode());
    ASSERT_NE(home, nullptr);
    tapNode(home->getUINode()->getChildByName("start"));
    advance(3);
    EXPECT_EQ(current(), SCENE_SELECT);

    // The back key brings the exit dialog: three icons once its list has come with pictures,
    // its spinners while it has not.
    VexoBgLayer::getInstance()->onBackKey();
    auto* dialog = dynamic_cast<TuiChuView*>(scene->getChildByName("tuichu_view"));
    ASSERT_NE(dialog, nullptr);
    advance(2);
    int shown = 0;
    for (const auto& slot : dialog->getUINode()->getChildByName("gengduo")->getChildren())
        shown += slot->isVisible() ? 1 : 0;
    engine::Node* spinners = dialog->getUINode()->getChildByName("loading_node");
    const bool exitIcons = AppManager::getInstance()->IsTuiChu && picturesCome;
    EXPECT_EQ(shown, exitIcons ? 3 : 0);
    EXPECT_EQ(spinners && spinners->getChildrenCount() > 0, !exitIcons);
}

INSTANTIATE_TEST_SUITE_P(EveryFault, ServiceFaultsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
