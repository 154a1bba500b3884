// Start-up, the scene switcher and the root layers, on the generated asset pack.
#include <atomic>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/files/FileUtils.h"
#include "engine/settings/SettingsStore.h"
#include "game/frame/LoadingView.h"
#include "game/frame/LogoView.h"
#include "game/frame/VexoBgLayer.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoMain.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoSceneTable.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoUiLayer.h"
#include "game/frame/VexoViewSlots.h"
#include "game/host/VexoSDKManager.h"
#include "game/privacy/YinSiView.h"
#include "game/privacy/YinSiZhengCeManager.h"
#include "game/promo/VexoWebService.h"
#include "game/state/VexoData.h"
#include "game/view/VexoBaseView.h"
#include "game/view/VexoEffectLayer.h"
#include "game/view/VexoHeadManager.h"
#include "game/view/VexoSoundManager.h"
#include "tests/game/GameTest.h"
#include "tests/game/support/GameAssets.h"
#include "tests/game/support/RecordingHost.h"
#include "tests/game/support/TestWebServer.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::InputEvent;

// A screen that counts how many were built and how often the packaging save ran.
class CountingScreen : public VexoBaseView {
  public:
    // Counts the screens built since the last launch(), which sets it back to 0.
    // AChangeWithLoadingKeepsItsTimetable also zeroes it by hand, because it builds a screen to
    // leave before it starts measuring.
    static int built;
    // Hands out an autoreleased node, so whoever asked for the screen must add it to a parent to
    // keep it. The count goes up here and not in init(), so it tells how often a scene's builder
    // ran.
    static CountingScreen* create() {
        auto* v = new CountingScreen();
        v->init();
        v->autorelease();
        ++built;
        return v;
    }
    const char* getClassName() const override { return "CountingScreen"; }
};
int CountingScreen::built = 0;

// SetUp() prepares a launch but starts nothing; each test calls start() itself, so it can first
// change settings or point the web service at a local server. A test that needs a second start
// calls launch() and start() again.
class StartUpTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        launch();
    }
    // A new launch on the same data folder: what the program does before the first frame.
    void launch() {
        // The reset comes before the set-up below, so that window size, assets, settings, audio
        // and host are put into fresh state.
        GameReset::resetAll();
        director->setWinSize(engine::Size(1080, 1920));
        useGameAssets();
        installTextures();
        // The folder belongs to the fixture and outlives a launch, so a second launch() reads what
        // the first one stored. The consent test depends on this to get past the dialog.
        engine::SettingsStore::getInstance()->open(data.path());
        engine::AudioEngine::setCurrent(&audio);
        VexoSDKManager::setBackend(&host);
        // Emptied so that count() covers the current launch: the second start in the consent test
        // does not see the first one's onAllInit.
        host.calls.clear();
        CountingScreen::built = 0;
    }
    // The start-up, with stand-in screens after the logo (and the test's other slots) in place
    // of the game's.
    void start(std::function<void()> slots = nullptr) {
        VexoMain::applicationDidFinishLaunching();
        buildAfterTheLogo([]() -> engine::Node* { return CountingScreen::create(); });
        if (slots)
            slots();
    }
    // Swaps the builder and leaves the rest of each entry as it was. The sounds must survive,
    // since the test of readied sounds compares against them. The loop counts through the scene
    // numbers from SCENE_HOME to SCENE_TROPHY; the logo's entry lies outside and keeps its real
    // builder.
    static void buildAfterTheLogo(std::function<engine::Node*()> build) {
        for (int scene = SCENE_HOME; scene <= SCENE_TROPHY; ++scene) {
            VexoSceneEntry entry = VexoSceneTable::getEntry(scene);
            entry.build = build;
            VexoSceneTable::setEntry(scene, entry);
        }
    }
    // The screen now in the main layer, or null when the scene's builder returned null.
    engine::Node* screen() { return VexoMainLayer::getInstance()->getUINode(); }
    // Searches by type, because guide hands can sit in the effect layer beside the loading view.
    // Null means that no change with loading is under way or that its view has already gone.
    engine::Node* findLoading() {
        for (const auto& c : VexoEffectLayer::getInstance()->getChildren()) {
            if (dynamic_cast<LoadingView*>(c.get()))
                return c.get();
        }
        return nullptr;
    }
    // Compares the whole recorded string, so a call recorded with anything after its name is not
    // counted under the bare name.
    int count(const std::string& call) {
        return static_cast<int>(std::count(host.calls.begin(), host.calls.end(), call));
    }

    // launch() passes the addresses of host and audio to the game, so they have to be members that
    // last as long as the test, not locals of launch().
    testsupport::TempFolder data;
    RecordingHost host;
    engine::RecordingAudioEngine audio;
};

// The fresh folder holds no consent, so the dialog takes the main layer while the current scene
// stays SCENE_NONE. The two seconds show that it does not give way by itself and that onAllInit
// waits for the user's answer.
TEST_F(StartUpTest, AFirstStartShowsTheConsentDialogAndNoLogo) {
    start();
    EXPECT_NE(dynamic_cast<YinSiView*>(screen()), nullptr);
    EXPECT_EQ(VexoScreenManager::getInstance()->getCurrentScene(), SCENE_NONE);
    EXPECT_FALSE(VexoButtonLayer::getInstance()->isVisible());
    advance(2);
    EXPECT_NE(dynamic_cast<YinSiView*>(screen()), nullptr);
    EXPECT_EQ(count("onAllInit"), 0);
}

TEST_F(StartUpTest, AgreeingStoresTheConsentAndALaterStartGoesStraightToTheLogo) {
    start();
    auto* dialog = dynamic_cast<YinSiView*>(screen());
    ASSERT_NE(dialog, nullptr);
    advance(0.6);  // the pop-in ends
    engine::Node* agree = VexoBaseView::findNode(dialog->getUINode(), "agree");
    ASSERT_NE(agree, nullptr);
    // A node's position is given in its parent's space, so the parent converts it into the world
    // coordinates that tap() takes.
    const engine::Vec2 at = agree->getParent()->convertToWorldSpace(agree->getPosition());
    tap(at.x, at.y);
    EXPECT_TRUE(engine::SettingsStore::getInstance()->getBoolForKey("yinsi_agree", false));
    advance(0.25);
    EXPECT_NE(dynamic_cast<LogoView*>(screen()), nullptr);
    EXPECT_EQ(count("onAllInit"), 1);

    launch();
    start();
    EXPECT_NE(dynamic_cast<LogoView*>(screen()), nullptr);  // at once, no loading view
    EXPECT_EQ(findLoading(), nullptr);
    advance(0.5);
    EXPECT_NE(findLoading(), nullptr);  // the logo moves on to the home screen behind it
    // The logo asked for the home screen within the first 0.5 s. A screen is built 0.9 s after the
    // request, so by 0.5 + 0.9 = 1.4 s it is there. The view goes by 0.5 + 2.6 = 3.1 s at the
    // latest, and the check below comes at 3.4 s.
    advance(0.9);
    EXPECT_NE(dynamic_cast<CountingScreen*>(screen()), nullptr);
    advance(2);
    EXPECT_EQ(findLoading(), nullptr);  // dissolved and gone 2.6 s after the request
}

TEST_F(StartUpTest, GoingToTheBackgroundLetsASettingsWriteLandAndWritesNothingElse) {
    start();
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    std::atomic<int> writes{0};
    // The counter is atomic so that the hook may count from a writing thread while the test reads
    // it.
    store->setBeforeWriteForTesting([&writes] { ++writes; });
    EXPECT_TRUE(store->setIntegerForKey("language", 3));
    VexoMain::applicationDidEnterBackground();
    // No frame runs between the call and this check, so the write has to be finished by the time
    // applicationDidEnterBackground() returns.
    EXPECT_FALSE(store->isWriting());
    EXPECT_EQ(writes.load(), 1);
    std::string text;
    ASSERT_TRUE(engine::FileUtils::readFile(data.file("settings.json"), &text));
    EXPECT_NE(text.find("\"language\": 3"), std::string::npos) << text;
    VexoMain::applicationWillEnterForeground();
    VexoMain::applicationDidEnterBackground();  // nothing was changed meanwhile
    EXPECT_EQ(writes.load(), 1);
    VexoMain::applicationWillEnterForeground();
    // The hook refers to the local counter and must go before the test ends.
    store->setBeforeWriteForTesting({});
}

TEST_F(StartUpTest, TheLogoAndTheFirstLoadingViewAreDecodedAheadWhileTheConsentDialogShows) {
    start();
    auto* dialog = dynamic_cast<YinSiView*>(screen());
    ASSERT_NE(dialog, nullptr);
    textures.waitForPrefetch();
    advance(0.6);
    // Counted around the logo's build, and from leaving the logo until the loading view is up
    // (the button bar's more-games button turns its pictures meanwhile).
    uint64_t logo = 0, loading = 0;
    VexoSceneEntry entry = VexoSceneTable::getEntry(SCENE_LOGO);
    // The capture copies the original builder before entry.build is overwritten; a lambda that
    // read entry.build later would call itself. The difference in the decode count around the call
    // is what the logo's build had to decode on the spot, and 0 means that its pictures were
    // ready.
    entry.build = [this, &logo, build = entry.build] {
        const uint64_t before = textures.decodeCount();
        engine::Node* built = build();
        logo = textures.decodeCount() - before;
        return built;
    };
    // Holds the count at the moment the logo is left. The subtraction further down turns it into
    // the number of pictures decoded until the loading view appeared.
    entry.leave = [this, &loading](engine::Node*) { loading = textures.decodeCount(); };
    VexoSceneTable::setEntry(SCENE_LOGO, entry);
    engine::Node* agree = VexoBaseView::findNode(dialog->getUINode(), "agree");
    ASSERT_NE(agree, nullptr);
    const engine::Vec2 at = agree->getParent()->convertToWorldSpace(agree->getPosition());
    tap(at.x, at.y);
    advance(0.25);
    ASSERT_NE(dynamic_cast<LogoView*>(screen()), nullptr);
    // Steps frame by frame and stops at the first one with the loading view, so later decoding is
    // not counted. The limit of 60 frames is one second.
    for (int i = 0; i < 60 && !findLoading(); ++i)
        frame();
    ASSERT_NE(findLoading(), nullptr);
    loading = textures.decodeCount() - loading;
    EXPECT_EQ(logo, 0u);
    EXPECT_EQ(loading, 0u);
}

TEST_F(StartUpTest, TheConsentDialogsAndTheBarsSoundsAreReadiedBeforeTheDialogPlaysOne) {
    start();
    ASSERT_NE(dynamic_cast<YinSiView*>(screen()), nullptr);
    const auto& preloaded = audio.preloaded();
    for (const char* sound : {YinSiView::kOpenSound, YinSiView::kAgreeSound,
                              VexoButtonLayer::kClickSound, VexoButtonLayer::kNextSound}) {
        EXPECT_NE(std::find(preloaded.begin(), preloaded.end(), sound), preloaded.end()) << sound;
    }
    // Without a recorded call the next check would hold for nothing: an empty list of unprepared
    // sounds only means something if a sound was played.
    ASSERT_FALSE(audio.calls().empty()) << "the dialog plays its sound as it opens";
    EXPECT_EQ(audio.playedUnprepared(), std::vector<std::string>{});
}

TEST_F(StartUpTest, AChangeWithLoadingReadiesTheNextScenesSoundsBeforeItsBuild) {
    start();
    for (int scene : {SCENE_HOME, SCENE_MAKE, SCENE_DRESSUP, SCENE_SHOW}) {
        SCOPED_TRACE(scene);
        VexoSceneEntry entry = VexoSceneTable::getEntry(scene);
        ASSERT_FALSE(entry.sounds.empty());
        std::vector<std::string> atBuild;
        // Takes the list of readied sounds at the moment of the build, so a sound readied after it
        // would be missing from the comparison.
        entry.build = [this, &atBuild] {
            atBuild = audio.preloaded();
            return static_cast<engine::Node*>(CountingScreen::create());
        };
        VexoSceneTable::setEntry(scene, entry);
        const size_t before = audio.preloaded().size();
        VexoScreenManager::getInstance()->changeScene(static_cast<CURRENTSCENE>(scene), true);
        // Long enough for the build at 0.9 s but short of the 2.6 s at which the loading view
        // goes, so the next round asks for its scene while the view is still up.
        advance(2);
        ASSERT_EQ(screen() ? screen()->getClassName() : "", std::string("CountingScreen"));
        // If the builder had not run, atBuild would be empty and the range below would start
        // beyond its end.
        ASSERT_GE(atBuild.size(), before);
        // What this change added: with 10 sounds readied before and 14 at the build, entries 10 to
        // 13. They must match the scene's own list in content and order.
        const std::vector<std::string> given(atBuild.begin() + long(before), atBuild.end());
        EXPECT_EQ(given, entry.sounds);
    }
}

TEST_F(StartUpTest, TwoQuickChangesBuildOneScreen) {
    start();
    VexoScreenManager::getInstance()->changeScene(SCENE_HOME, true);
    // The second request falls before the first one's build, due at 0.9 s. Both ask for the home
    // screen, and a single build must serve them. The 3 s that follow outlast a timetable counted
    // from the second request, 0.5 + 2.6 = 3.1 s of 3.5 s.
    advance(0.5);
    VexoScreenManager::getInstance()->changeScene(SCENE_HOME, true);
    advance(3);
    EXPECT_EQ(CountingScreen::built, 1);
    EXPECT_EQ(VexoMainLayer::getInstance()->getChildrenCount(), 1u);
}

TEST_F(StartUpTest, TheFirstHomeStartsTheMusicAndThePolicyDownloadOnce) {
    TestWebServer server;
    server.set("/port/api/protocal?p_type=1", {200, R"({"data":{"p_content":"<p>policy</p>"}})"});
    // Set after SetUp() has reset the game and before the first home screen, whose arrival
    // triggers the download.
    VexoWebService::setBaseUrl(server.baseUrl());
    start();
    for (int i = 0; i < 2; ++i) {
        VexoScreenManager::getInstance()->changeScene(SCENE_HOME, true);
        // The condition never holds, so runUntil() uses up its full time, in which the download
        // and the change can finish.
        runUntil([] { return false; }, 3);
    }
    EXPECT_EQ(server.count("/port/api/protocal?p_type=1"), 1);
    // The paragraph tags are gone from the text and the end of the paragraph has become a line
    // break.
    EXPECT_EQ(YinSiZhengCeManager::getInstance()->getYinSiNeiRong(), "policy\n");
    int music = 0;
    for (const auto& call : audio.calls()) {
        // Looks for part of the string, since a recorded call may carry its arguments too.
        if (call.find("playBackgroundMusic") != std::string::npos)
            ++music;
    }
    EXPECT_EQ(music, 1);
    EXPECT_TRUE(VexoData::getInstance()->getFirstHome());
    EXPECT_TRUE(VexoEffectLayer::getInstance()->getIsScreenStar());
}

TEST_F(StartUpTest, LeavingThePackagingScreenSavesOnce) {
    int saves = 0;
    start([&] {
        VexoSceneEntry packaging = VexoSceneTable::getEntry(SCENE_DRESSUP);
        packaging.leave = [&](engine::Node* screen) {
            EXPECT_NE(dynamic_cast<CountingScreen*>(screen), nullptr);
            ++saves;
        };
        VexoSceneTable::setEntry(SCENE_DRESSUP, packaging);
    });
    VexoScreenManager::getInstance()->changeScene(SCENE_DRESSUP, false);
    VexoScreenManager::getInstance()->changeScene(SCENE_SHOW, true);
    advance(3);
    // This change leaves SCENE_SHOW, whose entry has no counting hook, so a second save would mean
    // that the packaging hook ran for the wrong scene.
    VexoScreenManager::getInstance()->changeScene(SCENE_SELECT, true);
    advance(3);
    EXPECT_EQ(saves, 1);
}

TEST_F(StartUpTest, AScreenThatCannotBeBuiltLeavesTheMainLayerEmpty) {
    start([] { buildAfterTheLogo([]() -> engine::Node* { return nullptr; }); });
    VexoScreenManager::getInstance()->changeScene(SCENE_SELECT, true);
    advance(3);
    EXPECT_EQ(screen(), nullptr);
    // A number without a screen still becomes the current scene, and nothing is built for it.
    // Without loading the change is done when the call returns, so no frames are needed.
    VexoScreenManager::getInstance()->changeScene(static_cast<CURRENTSCENE>(42), false);
    EXPECT_EQ(VexoScreenManager::getInstance()->getCurrentScene(), 42);
    EXPECT_EQ(screen(), nullptr);
}

TEST_F(StartUpTest, TheBackKeyOpensOneExitDialogOnTheRunningScene) {
    int made = 0;
    start([&] {
        // Replaces the game's dialog with a plain view and counts how often one is asked for. The
        // view gets no name here, so finding it as "tuichu_view" below shows that the opening code
        // names it.
        VexoViewSlots::exitDialog = [&]() -> engine::Node* {
            ++made;
            return VexoBaseView::create();
        };
    });  // the consent dialog is up
    auto back = [&] {
        director->getEventDispatcher()->dispatch(
            InputEvent::keyEvent(InputEvent::Type::KeyUp, engine::KeyCode::Back));
    };
    back();
    // The dialog from the first press is still on the scene, so this press must not make another.
    // Once it has been removed, the next press makes a new one.
    back();
    EXPECT_EQ(made, 1);
    engine::Scene* running = director->getRunningScene();
    engine::Node* dialog = running->getChildByName("tuichu_view");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(running->getChildren().back().get(), dialog);  // above every layer
    dialog->removeFromParent();
    back();
    EXPECT_EQ(made, 2);
}

TEST_F(StartUpTest, TheLoadingViewTakesEveryTouchWhileItIsThere) {
    start();
    // Beneath the loading view: a screen (scene graph), the item strip (-1), the lock badges
    // (-2), the effect layer's guard (-3) and the pop-ups of the pop-up layer (-4 to -6).
    const int fixed[] = {-1, -2, -3, -4, -5, -6};
    std::vector<std::string> log;
    std::vector<engine::EventListenerTouchOneByOne*> probes;
    auto probe = [&](const std::string& name) {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // Returning false leaves the touch unclaimed, so it passes on to the next listener and a
        // single tap can reach all the probes.
        listener->onTouchBegan = [&log, name](engine::Touch*, engine::Event*) {
            log.push_back(name);
            return false;
        };
        probes.push_back(listener);
        return listener;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        probe("screen"), VexoBgLayer::getInstance());
    for (int priority : fixed)
        director->getEventDispatcher()->addEventListenerWithFixedPriority(
            probe(std::to_string(priority)), priority);
    VexoScreenManager::getInstance()->changeScene(SCENE_HOME, true);
    double now = 0;
    // Times since the request, walked in steps of 0.1, 0.9 and 1.5 s: during the fade-in, after
    // the new screen is built, and just before the view goes at 2.6 s.
    for (double at : {0.1, 1.0, 2.5}) {
        advance(at - now);
        now = at;
        tap(500, 500);
        EXPECT_TRUE(log.empty()) << "at " << at << " s a tap reached " << log.front();
    }
    advance(1);
    tap(500, 500);
    // One scene-graph probe and six with fixed priorities, so 7 entries from one tap. More would
    // mean that an earlier tap had got through.
    EXPECT_EQ(log.size(), 1 + std::size(fixed)) << "once it is gone every listener is asked";
    // The fixed-priority probes belong to no node that would take them along, and all of them
    // write to the local log, so they are removed by hand.
    for (auto* listener : probes)
        director->getEventDispatcher()->removeEventListener(listener);
}

// Seconds from the request until each thing the change does has happened, frame by frame.
struct Timetable {
    // Each time stays at -1 until its event is first seen. An event that does not happen therefore
    // fails its comparison below instead of passing as 0.
    double cleared = -1;   // the old screen, the background and the pop-ups removed
    double silenced = -1;  // the looping effect stopped
    double purged = -1;    // the caches purged
    double built = -1;     // the next screen built
    double removed = -1;   // the loading view gone
};

TEST_F(StartUpTest, AChangeWithLoadingKeepsItsTimetable) {
    start();
    int purges = 0;
    director->addPurgeHook("test", [&] { ++purges; });
    // Gives the change something to clear: a screen, a child in the background and pop-up layers,
    // a looping effect and a visible next button. Without them the layers would count as cleared
    // from the first frame.
    VexoScreenManager::getInstance()->changeScene(SCENE_HOME, false);  // a screen to leave
    VexoBgLayer::getInstance()->addChild(engine::Node::create());
    VexoUiLayer::getInstance()->addChild(engine::Node::create());
    VexoSoundManager::getInstance()->onPlayLoopEffect("chuansong.mp3");
    VexoButtonLayer::getInstance()->onNextVisible(true);
    CountingScreen::built = 0;

    VexoScreenManager::getInstance()->changeScene(SCENE_SELECT, true);
    // At once: the next button hidden, the home screen's stars off, the effect layer emptied
    // but for the loading view.
    EXPECT_FALSE(VexoButtonLayer::getInstance()->getNextButton()->isVisible());
    EXPECT_FALSE(VexoEffectLayer::getInstance()->getIsScreenStar());
    ASSERT_EQ(VexoEffectLayer::getInstance()->getChildrenCount(), 1u);
    ASSERT_NE(findLoading(), nullptr);

    Timetable t;
    // Writes the first time only, so a condition that goes on holding, or holds again later, does
    // not move it.
    auto mark = [&](double* when, bool happened, double now) {
        if (happened && *when < 0)
            *when = now;
    };
    for (int f = 1; f <= 60 * 3; ++f) {
        frame();
        const double now = f / 60.0;
        // All three layers must be empty in the same frame. The new screen fills the main layer
        // again at 0.9 s, but by then the time is already taken.
        mark(&t.cleared,
             VexoBgLayer::getInstance()->getChildrenCount() == 0 &&
                 VexoUiLayer::getInstance()->getChildrenCount() == 0 &&
                 VexoMainLayer::getInstance()->getChildrenCount() == 0,
             now);
        // Asks both the sound manager's own list and the audio engine, so an effect that was
        // forgotten but still plays does not count as stopped.
        mark(&t.silenced,
             VexoSoundManager::getInstance()->getLoopEffects().empty() && audio.playing().empty(),
             now);
        mark(&t.purged, purges > 0, now);
        mark(&t.built, CountingScreen::built > 0, now);
        mark(&t.removed, findLoading() == nullptr, now);
    }
    // Events are seen at whole frames, so 0.3 s is frame 18 and a neighbouring frame is tolerated.
    // The name hides the fixture's frame() from here on, which is why it is declared after the
    // loop.
    const double frame = 1.0 / 60;
    EXPECT_NEAR(t.cleared, 0.3, frame);
    EXPECT_NEAR(t.silenced, 0.3, frame);
    EXPECT_NEAR(t.purged, 0.6, frame);
    EXPECT_NEAR(t.built, 0.9, frame);
    EXPECT_NEAR(t.removed, 2.6, frame);  // 0.2 s after the build it dissolves for 1.5 s
    EXPECT_EQ(purges, 1);
    EXPECT_EQ(CountingScreen::built, 1);
    // The hook counts into a local variable, so it must not stay with the director beyond this
    // test.
    director->removePurgeHook("test");
}

TEST_F(StartUpTest, AChangeWithoutLoadingKeepsThePopUpsSoundsAndCaches) {
    start();
    int purges = 0;
    director->addPurgeHook("test", [&] { ++purges; });
    VexoBgLayer::getInstance()->addChild(engine::Node::create());
    VexoUiLayer::getInstance()->addChild(engine::Node::create());
    VexoSoundManager::getInstance()->onPlayLoopEffect("chuansong.mp3");
    VexoScreenManager::getInstance()->changeScene(SCENE_SELECT, false);
    // Checked before any frame runs: without loading, the old background and screen are replaced
    // within the call.
    EXPECT_EQ(VexoBgLayer::getInstance()->getChildrenCount(), 0u);
    EXPECT_EQ(VexoMainLayer::getInstance()->getChildrenCount(), 1u);  // the new screen only
    EXPECT_EQ(CountingScreen::built, 1);
    // Longer than the whole timetable of a change with loading, so a clearing or purge that was
    // merely delayed would show up below.
    advance(3);
    EXPECT_EQ(VexoUiLayer::getInstance()->getChildrenCount(), 1u);
    EXPECT_EQ(VexoSoundManager::getInstance()->getLoopEffects().size(), 1u);
    EXPECT_EQ(purges, 0);
    director->removePurgeHook("test");
}

struct HandCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and made of
    // letters and digits.
    const char* name;
    void (*show)(engine::Node* target);
};

class StartUpHands : public StartUpTest, public ::testing::WithParamInterface<HandCase> {};

// A hand shown while the old screen is still up goes with the old screen.
TEST_P(StartUpHands, TheClearingTakesTheGuideHandsAway) {
    start();
    VexoScreenManager::getInstance()->changeScene(SCENE_SELECT, true);
    // The layers are cleared 0.3 s after the request. The hand is added at 0.1 s, is still there
    // at 0.25 s and must be gone at 0.35 s.
    advance(0.1);
    engine::Node* target = engine::Node::create();
    VexoMainLayer::getInstance()->addChild(target);
    GetParam().show(target);
    // The loading view and the hand. The target itself is in the main layer and does not count
    // here.
    ASSERT_EQ(VexoEffectLayer::getInstance()->getChildrenCount(), 2u);
    advance(0.15);
    EXPECT_EQ(VexoEffectLayer::getInstance()->getChildrenCount(), 2u);
    advance(0.1);
    EXPECT_EQ(VexoEffectLayer::getInstance()->getChildrenCount(), 1u) << "only the loading view";
}

INSTANTIATE_TEST_SUITE_P(
    Guide, StartUpHands,
    ::testing::Values(HandCase{"Click",
                               [](engine::Node* target) {
                                   VexoHeadManager::getInstance()->addClickHead(
                                       target, HEADPOSITION_CENTER, "");
                               }},
                      HandCase{"Move",
                               [](engine::Node* target) {
                                   VexoHeadManager::getInstance()->addMoveHead(
                                       target, engine::Vec2(500, 500), "");
                               }}),
    [](const ::testing::TestParamInfo<HandCase>& info) { return info.param.name; });

TEST_F(StartUpTest, TheLoadingViewFadesInItsBackdropAndLogo) {
    start();
    VexoScreenManager::getInstance()->changeScene(SCENE_SELECT, true);
    engine::Node* loading = findLoading();
    ASSERT_NE(loading, nullptr);
    // The lines below rely on this number and on the order: the backdrop first, so that the logo
    // is drawn over it.
    ASSERT_EQ(loading->getChildrenCount(), 2u);
    engine::Node* backdrop = loading->getChildren()[0].get();
    engine::Node* logo = loading->getChildren()[1].get();
    const float small = VexoScreenManager::getInstance()->getScreenSmallScale(680, 1024);
    // The backdrop is stretched separately in each direction to fill the window, about 1.59 across
    // and 1.875 down. The logo takes one scale for both, so it keeps its proportions.
    EXPECT_FLOAT_EQ(backdrop->getScaleX(), 1080 / 680.0f);
    EXPECT_FLOAT_EQ(backdrop->getScaleY(), 1920 / 1024.0f);
    EXPECT_FLOAT_EQ(logo->getScaleX(), small);
    EXPECT_FLOAT_EQ(logo->getScaleY(), small);
    for (engine::Node* piece : {backdrop, logo}) {
        EXPECT_EQ(piece->getPosition(), engine::Vec2(540, 960));
        EXPECT_EQ(piece->getOpacity(), 0);
    }
    // Half of the 0.5 s fade, so the opacity should be near 127 of 255. The bounds leave room for
    // the frame in which the fade starts.
    advance(0.25);
    for (engine::Node* piece : {backdrop, logo}) {
        EXPECT_GT(piece->getOpacity(), 100);
        EXPECT_LT(piece->getOpacity(), 155);
    }
    advance(0.25);
    for (engine::Node* piece : {backdrop, logo})
        EXPECT_EQ(piece->getOpacity(), 255);
}

}  // namespace
