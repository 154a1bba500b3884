// The profile of a run: frames timed on a clock the test drives, under the screen they show,
// and each level's frames, times and memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/donut/profile/ProfileRun.h"
#include "app/donut/profile/ScreenKey.h"
#include "engine/core/CostMeter.h"
#include "engine/files/FileUtils.h"
#include "engine/json/JsonDocument.h"
#include "game/frame/LoadingView.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoUiLayer.h"
#include "game/view/VexoBaseView.h"
#include "game/view/VexoEffectLayer.h"
#include "game/view/ViewCreate.h"
#include "tests/game/GameTest.h"

namespace {

using donut::ProfileRun;
using engine::JsonDocument;
using engine::JsonValue;

// A view with a class name of its choice; `station` ones report a station step.
class NamedView : public VexoBaseView {
  public:
    static NamedView* create(const char* name, bool station = false) {
        // The name and the station flag are set before initView runs, so anything that asks for
        // them during the set-up already gets the final values.
        auto* v = new NamedView();
        v->name_ = name;
        v->station_ = station;
        return initView(v);
    }
    const char* getClassName() const override { return name_; }
    bool reportStep(VexoStepReport* out) const override {
        // A view that is no station returns false and leaves the report untouched, so the caller
        // must look at the result before reading it.
        if (!station_)
            return false;
        out->kind = VexoStepReport::Kind::Station;
        out->step = 1;
        return true;
    }

  private:
    // Only the pointer is kept, so the text must outlive the view. The tests pass string literals,
    // which do.
    const char* name_ = "";
    bool station_ = false;
};

class ProfileRunTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::FileUtils::getInstance()->setAssetRoot(DONUT_ASSETS);
        // The casts give the list's three pointers one common type; without them the braces could
        // not form a single list to loop over.
        for (engine::Node* layer : {static_cast<engine::Node*>(VexoMainLayer::getInstance()),
                                    static_cast<engine::Node*>(VexoUiLayer::getInstance()),
                                    static_cast<engine::Node*>(VexoEffectLayer::getInstance())})
            scene->addChild(layer);
        // Every frame's update takes 300 µs on the test's clock.
        director->addFrameHook("test.clock", [this](float) { nanos += 300'000; });
    }
    void TearDown() override {
        director->removeFrameHook("test.clock");
        GameTest::TearDown();
    }
    // Time passes only where a test or a hook adds to nanos, so the results can be compared with
    // exact numbers instead of tolerances.
    ProfileRun::Clock clock() {
        return [this] { return nanos; };
    }
    // A drawing that submits in 40 µs and then waits 1 ms for the pixels.
    ProfileRun::Drawing drawing() {
        // The first function is the submission and the second the wait. With the update, a drawn
        // frame takes 0.3 + 0.04 + 1 = 1.34 ms on this clock.
        return {[this] { nanos += 40'000; }, [this] { nanos += 1'000'000; }};
    }
    void frames(ProfileRun& run, int n) {
        for (int i = 0; i < n; ++i)
            run.frame(1.0f / 60);
    }
    // Returns null when no frame ran under that name. The screen belongs to the run's profile, so
    // the pointer must not be used after the run is destroyed.
    static const donut::FrameProfile::Screen* screen(const ProfileRun& run,
                                                     const std::string& name) {
        for (const auto& s : run.profile().screens()) {
            if (s->name == name)
                return s.get();
        }
        return nullptr;
    }
    static void show(CURRENTSCENE scene) {
        VexoScreenManager::getInstance()->changeScene(scene, false);  // builds nothing here
    }

    // The clock starts at 5 s rather than 0, so a time measured from zero instead of from the
    // run's own start would stand out.
    int64_t nanos = 5'000'000'000;
};

TEST_F(ProfileRunTest, ScreensAreTheSceneAndTheViewOnTop) {
    VexoMainLayer* main = VexoMainLayer::getInstance();
    EXPECT_EQ(donut::screenKey(SCENE_MAKE, scene), "machine");  // no view up yet
    NamedView* machine = NamedView::create("MakeView");
    main->addUINode(machine);
    EXPECT_EQ(donut::screenKey(SCENE_MAKE, scene), "machine/MakeView");
    // A station nested in the machine's view takes its place in the key. SomePart is added later,
    // above the station, and still does not count because its reportStep returns false.
    machine->addChild(NamedView::create("MakeYouZhaView", true));
    machine->addChild(NamedView::create("SomePart"));  // not a station: does not count
    EXPECT_EQ(donut::screenKey(SCENE_MAKE, scene), "machine/MakeYouZhaView");
    VexoUiLayer::getInstance()->addChild(NamedView::create("FirstPopUp"));
    VexoUiLayer::getInstance()->addChild(NamedView::create("CaiNiXiHuanView"));
    // The later of the two pop-ups names the screen, and the plain node above them is passed over
    // since it is no view.
    VexoUiLayer::getInstance()->addChild(engine::Node::create());  // no view
    EXPECT_EQ(donut::screenKey(SCENE_SHOW, scene), "show/CaiNiXiHuanView");
    // The effect layer comes before the other two, so the loading view names the screen while the
    // pop-ups and the station are still there.
    VexoEffectLayer::getInstance()->addChild(LoadingView::create(), 200);
    EXPECT_EQ(donut::screenKey(SCENE_SELECT, scene), "select/LoadingView");

    // The numbers on either side of the known scenes, -1 and 9, give "none" just as 0 does, so an
    // unexpected scene still yields a word.
    const struct {
        int scene;
        const char* word;
    } words[] = {{0, "none"},   {1, "logo"},    {2, "home"},      {3, "map"},
                 {4, "select"}, {5, "machine"}, {6, "packaging"}, {7, "show"},
                 {8, "trophy"}, {9, "none"},    {-1, "none"}};
    for (const auto& w : words)
        EXPECT_STREQ(donut::sceneWord(w.scene), w.word) << w.scene;
}

TEST_F(ProfileRunTest, UpdateAndDrawSubmissionAreTimedApartWithoutTheWait) {
    show(SCENE_SELECT);
    VexoMainLayer::getInstance()->addUINode(NamedView::create("SeleteView"));
    ProfileRun run(drawing(), clock(), [] { return int64_t(1000); });
    frames(run, 10);
    show(SCENE_HOME);
    VexoMainLayer::getInstance()->addUINode(NamedView::create("HomeView"));
    frames(run, 4);

    ASSERT_EQ(run.profile().screens().size(), 2u);
    const auto* select = screen(run, "select/SeleteView");
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->update.count(), 10u);
    // Time leaking in from the submission would give 340 here, and from the whole drawing 1340.
    EXPECT_DOUBLE_EQ(select->update.max(), 300);  // neither the drawing nor its wait
    EXPECT_DOUBLE_EQ(select->draw.max(), 40);     // the submission alone
    EXPECT_DOUBLE_EQ(select->draw.mean(), 40);
    const auto* home = screen(run, "home/HomeView");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->draw.count(), 4u);
}

TEST_F(ProfileRunTest, WithoutDrawingNoFrameIsDrawn) {
    int draws = 0;
    director->setDrawer([&] { ++draws; });  // whatever was there stays untouched
    {
        // An empty Drawing means that the run does not draw, and a memory reading of -1 means that
        // the size is not known, which the report writes as null.
        ProfileRun run({}, clock(), [] { return int64_t(-1); });
        frames(run, 3);
        ASSERT_EQ(run.profile().screens().size(), 1u);
        EXPECT_EQ(run.profile().screens()[0]->draw.count(), 0u);
        EXPECT_DOUBLE_EQ(run.profile().screens()[0]->update.max(), 300);
        const JsonDocument doc = JsonDocument::parse(run.report(1080, 1920, "test"));
        ASSERT_TRUE(doc.ok()) << doc.error();
        // The fallback is true, so a report without this key fails as well.
        EXPECT_FALSE(doc.root()["drawn"].asBool(true));
        EXPECT_TRUE(doc.root()["screens"][0]["draw_us"].isNull());
        EXPECT_TRUE(doc.root()["rss_kib"]["end"].isNull());
    }
    // Counted after the run is destroyed. The director's own drawer was called once for each of
    // the three frames, so the run neither replaced it nor took it away.
    EXPECT_EQ(draws, 3);
    // The drawer refers to the local counter, so it must be cleared before the test returns.
    director->setDrawer(nullptr);
}

TEST_F(ProfileRunTest, ALevelRunsFromTheModelSelectionAndNotesWhenTheShowCame) {
    int64_t resident = 200'000;
    // The reading refers to the local variable, so changing resident later changes what the run
    // reads next.
    ProfileRun run(drawing(), clock(), [&] { return resident; });
    show(SCENE_HOME);
    frames(run, 3);  // the front screens are no level's
    show(SCENE_SELECT);
    frames(run, 5);  // the selection is entered at the end of the first of these
    show(SCENE_MAKE);
    frames(run, 3);
    show(SCENE_DRESSUP);
    frames(run, 2);
    show(SCENE_SHOW);
    frames(run, 2);  // the show came 10 frames after the selection
    show(SCENE_SELECT);
    frames(run, 1);  // and the level ended 12 frames after it
    // Changed before levelEnded, because that call is when the level's memory is read.
    resident = 201'000;
    run.levelEnded();
    show(SCENE_MAKE);
    frames(run, 6);
    show(SCENE_SHOW);
    frames(run, 1);
    run.levelEnded();

    const JsonDocument doc = JsonDocument::parse(run.report(1080, 1920, "opengles2"));
    ASSERT_TRUE(doc.ok()) << doc.error();
    const JsonValue root = doc.root();
    EXPECT_EQ(root["window"][0].asInt(), 1080);
    EXPECT_EQ(root["window"][1].asInt(), 1920);
    EXPECT_EQ(root["renderer"].asString(), "opengles2");
    EXPECT_TRUE(root["drawn"].asBool(false));
    // All frames count here, also the three at home that belong to no level: 3 + 5 + 3 + 2 + 2 + 1
    // + 6 + 1 = 23.
    EXPECT_EQ(root["frames"].asInt(), 23);
    EXPECT_EQ(root["rss_kib"]["start"].asInt(), 200'000);
    EXPECT_EQ(root["rss_kib"]["end"].asInt(), 201'000);
    const JsonValue levels = root["levels"];
    ASSERT_EQ(levels.size(), 2u);
    const double frame = 1.0 / 60;
    EXPECT_EQ(levels[0]["level"].asInt(), 1);
    // The first selection frame is not counted, as the level begins at its end: 4 + 3 + 2 + 2 + 1
    // = 12.
    EXPECT_EQ(levels[0]["frames"].asInt(), 12);
    EXPECT_NEAR(levels[0]["virtual_s"].asDouble(), 12 * frame, 1e-4);
    EXPECT_NEAR(levels[0]["wall_s"].asDouble(), 12 * 1.34e-3, 1e-9);  // update, draw, wait
    // The show is noted at the end of its first frame: 4 selection, 3 machine, 2 packaging and 1
    // show frame make 10.
    EXPECT_NEAR(levels[0]["show_virtual_s"].asDouble(), 10 * frame, 1e-4);
    EXPECT_NEAR(levels[0]["show_wall_s"].asDouble(), 10 * 1.34e-3, 1e-9);
    EXPECT_EQ(levels[0]["rss_kib"].asInt(), 201'000);
    // The second level starts where the first ended, at the selection.
    EXPECT_EQ(levels[1]["frames"].asInt(), 7);
    // The show came in the level's last frame, 6 + 1 = 7, so here the time to the show equals the
    // whole level's.
    EXPECT_NEAR(levels[1]["show_virtual_s"].asDouble(), 7 * frame, 1e-4);
    // Screens are listed in the order they were first seen, and one that comes back adds to its
    // earlier entry: both levels share "select", "machine" and "show". No view was added, so the
    // names are the bare scene words.
    ASSERT_EQ(root["screens"].size(), 5u);
    EXPECT_EQ(root["screens"][0]["screen"].asString(), "home");
    EXPECT_EQ(root["screens"][1]["frames"].asInt(), 6);  // "select": 5 and 1
    EXPECT_GE(root["screens"][1]["update_us"]["p99"].asDouble(), 300);
    // Together with the line above this pins the value to exactly 300: each update took that long,
    // so a percentile may not be rounded past the largest time.
    EXPECT_LE(root["screens"][1]["update_us"]["p99"].asDouble(), 300);
}

TEST_F(ProfileRunTest, ASlowFrameSaysWhereItsUpdateWent) {
    using engine::CostMeter;
    // Frames 2 and 4 take 2.3 ms, 1.5 ms of it decoding and 0.25 ms making textures; frame 3
    // decodes too but stays within 1 ms, so its decoding is no slow frame's.
    int n = 0;
    // This hook adds to the update on top of the fixture's 0.3 ms, so frames 2 and 4 take 2.3 ms.
    // Frame 3 reports a cost without moving the clock and stays at 0.3 ms.
    director->addFrameHook("test.work", [&](float) {
        ++n;
        if (n == 2 || n == 4) {
            nanos += 2'000'000;
            CostMeter::add(CostMeter::Kind::Decode, 1'500'000);
            CostMeter::add(CostMeter::Kind::Texture, 250'000);
        } else if (n == 3) {
            CostMeter::add(CostMeter::Kind::Decode, 200'000);
        }
    });
    // The meter keeps running totals, so the run has to measure from where they stood when it
    // began. Otherwise these 9 ms would turn up under "purge".
    CostMeter::add(CostMeter::Kind::Purge, 9'000'000);  // before the run: nobody's
    ProfileRun run({}, clock(), [] { return int64_t(-1); });
    frames(run, 5);
    // The hook refers to the local counter, so it must go before the test ends.
    director->removeFrameHook("test.work");

    const JsonDocument doc = JsonDocument::parse(run.report(1080, 1920, "test"));
    ASSERT_TRUE(doc.ok()) << doc.error();
    const JsonValue slow = doc.root()["screens"][0]["slow_us"];
    EXPECT_EQ(slow["frames"].asInt(), 2);
    EXPECT_DOUBLE_EQ(slow["update_us"].asDouble(), 2 * 2300.0);
    EXPECT_DOUBLE_EQ(slow["decode"].asDouble(), 2 * 1500.0);
    EXPECT_DOUBLE_EQ(slow["texture"].asDouble(), 2 * 250.0);
    EXPECT_DOUBLE_EQ(slow["purge"].asDouble(), 0);
    // What no kind accounts for: 2300 - 1500 - 250 = 550 µs in each of the two slow frames.
    EXPECT_DOUBLE_EQ(slow["other"].asDouble(), 2 * 550.0);
}

TEST_F(ProfileRunTest, TheSlowestFramesOfAScreenAreKeptWithTheirNumbers) {
    using engine::CostMeter;
    // Extra update time a frame, in µs, beyond the 300 of every frame: frame 4 is the slowest and
    // decodes, then frame 3; frames 1 and 7 tie for the third place, which the earlier one keeps.
    const int extra[] = {600, 0, 2000, 4700, 0, 100, 600, 0};
    const uint64_t before = director->getTotalFrames();
    int n = 0;
    director->addFrameHook("test.work", [&](float) {
        nanos += int64_t(extra[n]) * 1000;
        if (n == 3)
            CostMeter::add(CostMeter::Kind::Decode, 4'000'000);
        ++n;
    });
    ProfileRun run({}, clock(), [] { return int64_t(-1); });
    frames(run, 8);
    director->removeFrameHook("test.work");

    const JsonDocument doc = JsonDocument::parse(run.report(1080, 1920, "test"));
    ASSERT_TRUE(doc.ok()) << doc.error();
    const JsonValue worst = doc.root()["screens"][0]["worst"];
    ASSERT_EQ(worst.size(), 3u);
    const long long first = static_cast<long long>(before) + 1;
    const struct {
        long long frame;
        double update;
        double decode;
    } want[] = {{first + 3, 5000, 4000}, {first + 2, 2300, 0}, {first, 900, 0}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(worst[i]["frame"].asInt(), want[i].frame);
        EXPECT_DOUBLE_EQ(worst[i]["update_us"].asDouble(), want[i].update);
        EXPECT_DOUBLE_EQ(worst[i]["decode"].asDouble(), want[i].decode);
        EXPECT_DOUBLE_EQ(worst[i]["other"].asDouble(), want[i].update - want[i].decode);
    }
}

TEST_F(ProfileRunTest, TheFrameThatBuildsAScreenIsCountedApart) {
    // The third frame builds a screen and takes 20 ms: a build, not a slow frame.
    int n = 0;
    director->addFrameHook("test.build", [&](float) {
        if (++n == 3) {
            nanos += 20'000'000;
            // This call is what marks the frame as a build; the 20 ms alone would make it a slow
            // frame.
            VexoScreenManager::getInstance()->loadingCallBack();
        }
    });
    ProfileRun run(drawing(), clock(), [] { return int64_t(-1); });
    frames(run, 6);
    director->removeFrameHook("test.build");

    ASSERT_EQ(run.profile().screens().size(), 1u);
    const auto& s = *run.profile().screens()[0];
    // Six frames ran, but the build's time is kept out of the updates, so one build cannot distort
    // their maximum or percentiles.
    EXPECT_EQ(s.update.count(), 5u);
    EXPECT_DOUBLE_EQ(s.update.max(), 300);
    EXPECT_EQ(s.build.count(), 1u);
    // The build frame's whole update counts, the fixture's 300 µs included: 20000 + 300.
    EXPECT_DOUBLE_EQ(s.build.max(), 20'300);
    EXPECT_EQ(s.draw.count(), 6u);  // the build frame is drawn like any
    EXPECT_EQ(s.slowFrames, 0u);
    const JsonDocument doc = JsonDocument::parse(run.report(1080, 1920, "test"));
    ASSERT_TRUE(doc.ok()) << doc.error();
    EXPECT_EQ(doc.root()["screens"][0]["builds"].asInt(), 1);
    EXPECT_GE(doc.root()["screens"][0]["build_us"]["max"].asDouble(), 20'300);
    // The report's "frames" leaves builds out too, so a screen's total is frames plus builds, here
    // 5 + 1 = 6.
    EXPECT_EQ(doc.root()["screens"][0]["frames"].asInt(), 5);
}

TEST_F(ProfileRunTest, TheWholeRunsTimesGatherEveryScreensFramesButTheirBuilds) {
    // "select": 97 frames of 300 µs and one that builds a screen in 20.3 ms; "home": 2 frames
    // of 1.3 ms.
    int n = 0;
    director->addFrameHook("test.build", [&](float) {
        if (++n == 3) {
            nanos += 20'000'000;
            VexoScreenManager::getInstance()->loadingCallBack();
        }
    });
    show(SCENE_SELECT);
    ProfileRun run(drawing(), clock(), [] { return int64_t(-1); });
    frames(run, 98);
    director->removeFrameHook("test.build");
    show(SCENE_HOME);
    director->addFrameHook("test.slow", [this](float) { nanos += 1'000'000; });
    frames(run, 2);
    director->removeFrameHook("test.slow");

    const JsonDocument doc = JsonDocument::parse(run.report(1080, 1920, "test"));
    ASSERT_TRUE(doc.ok()) << doc.error();
    const JsonValue update = doc.root()["update_us"];
    // 99 frames, builds aside: 97 of one screen and 2 of the other.
    EXPECT_DOUBLE_EQ(update["max"].asDouble(), 1300);
    EXPECT_NEAR(update["mean"].asDouble(), (97 * 300.0 + 2 * 1300.0) / 99, 0.01);
    // (a percentile is the upper edge of its bucket, about 2 % wide)
    EXPECT_GE(update["p50"].asDouble(), 300);
    EXPECT_LE(update["p50"].asDouble(), 310);
    EXPECT_LE(update["p99"].asDouble(), 1300);
    EXPECT_GE(update["p99"].asDouble(), 1270);
    // Every frame is drawn, the build's too.
    EXPECT_DOUBLE_EQ(doc.root()["draw_us"]["max"].asDouble(), 40);
    EXPECT_NEAR(doc.root()["draw_us"]["mean"].asDouble(), 40, 1e-9);
}

}  // namespace
