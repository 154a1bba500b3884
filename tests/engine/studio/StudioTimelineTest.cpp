/*
 * Plays timeline.csb on a loaded tree and checks node values at chosen frames, then tests the ease
 * curves and the timeline parser without a scene. play() loads, attaches and starts, and frames()
 * then steps the clock, so each expected number follows from the key frames at 60 frames a second.
 * Frame counts within a test add up. The last two tests call StudioTimelineData directly and count
 * bad input through StudioFaults.
 */
#include <gtest/gtest.h>

#include "engine/action/Action.h"
#include "engine/json/JsonDocument.h"
#include "engine/scene/Sprite.h"
#include "engine/studio/StudioFaults.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/StudioNodePath.h"
#include "engine/studio/StudioTimeline.h"
#include "engine/studio/StudioTimelineData.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/studio/StudioTestSupport.h"

using engine::Node;
using engine::Sprite;
using engine::StudioLoader;
using engine::StudioNodePath;

namespace {

// "timeline.csb" loaded into the running scene with its timeline running.
class StudioTimelineTest : public enginetest::StudioTest {
  protected:
    void play(bool loop) {
        root = StudioLoader::load("timeline.csb");
        // The tree joins the running scene before the action starts, so the frames stepped later
        // reach the action.
        scene->addChild(root);
        timeline = StudioLoader::createTimeline("timeline.csb", loop);
        // Starting already finds the nodes of the tracks and applies frame 0, so a test can read
        // values, or the log line for a lost track, before stepping any frame.
        root->runAction(timeline.get());
        ring = dynamic_cast<Sprite*>(StudioNodePath::find(root, "tiantianquan"));
        box = StudioNodePath::find(root, "box");
        lid = StudioNodePath::find(root, "box/lid#2");
        // ASSERT macros return without a value, so play() has to stay void.
        ASSERT_NE(ring, nullptr);
        ASSERT_NE(lid, nullptr);
    }
    // Whole frames of the 60 fps timeline.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }

    Node* root = nullptr;
    engine::RefPtr<engine::Action> timeline;  // held: a finished action is dropped by its node
    Sprite* ring = nullptr;
    Node* box = nullptr;
    Node* lid = nullptr;
};

}  // namespace

TEST_F(StudioTimelineTest, FrameZeroShowsAtOnceAndHoldsTheFirstValues) {
    play(false);
    EXPECT_EQ(ring->getPosition(), engine::Vec2(100, 500));
    EXPECT_FALSE(ring->isVisible());
    EXPECT_EQ(ring->getTextureName(), "ring_a.png");
    EXPECT_EQ(box->getOpacity(), 255);  // before its first key frame (30)
    EXPECT_EQ(box->getColor(), engine::Color3B(0, 0, 0));
}

TEST_F(StudioTimelineTest, ValuesAtChosenFrames) {
    play(false);
    frames(15);
    // The ring moves from x 100 to 300 over 60 frames: 100 + 200 × 15 / 60 = 150, and at frame 45
    // it is at 250.
    EXPECT_NEAR(ring->getPositionX(), 150, 0.01);
    EXPECT_TRUE(ring->isVisible());               // held from frame 10
    EXPECT_NEAR(lid->getRotation(), 22.5, 0.01);  // ease in: (15/30)^2 of 90
    EXPECT_FLOAT_EQ(lid->getScaleX(), 1);         // a step holds until the next key
    frames(15);                                   // frame 30
    EXPECT_FLOAT_EQ(lid->getScaleX(), 2);
    EXPECT_FLOAT_EQ(lid->getScaleY(), 3);
    EXPECT_NEAR(lid->getRotation(), 90, 0.01);
    frames(15);  // frame 45
    EXPECT_NEAR(ring->getPositionX(), 250, 0.01);
    EXPECT_EQ(ring->getTextureName(), "ring_b.png");
    EXPECT_EQ(ring->getContentSize(), engine::Size(120, 110));
    // The opacity runs over frames 30 to 90, so frame 45 is a quarter of the way. Ease out gives 1
    // - 0.75² = 0.4375, and 255 × 0.5625 = 143.4 is stored as 143.
    EXPECT_EQ(box->getOpacity(), 143);  // ease out at 0.25: 255 × (1 - 0.4375)
    EXPECT_EQ(box->getColor(), engine::Color3B(175, 88, 44));  // ease in-out at 0.75: 0.875
    EXPECT_NEAR(root->getPositionX(), 45, 0.01);               // the root itself, path ""
}

TEST_F(StudioTimelineTest, PlayingOnceEndsAtTheLengthHoldingTheLastFrame) {
    play(false);
    // 90 frames at 60 a second.
    EXPECT_FLOAT_EQ(timeline->getDuration(), 1.5f);
    // Stops one frame short, so that the next single frame shows the exact point where the
    // timeline ends.
    frames(89);
    EXPECT_FALSE(timeline->isDone());
    frame();
    EXPECT_TRUE(timeline->isDone());
    EXPECT_EQ(root->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(ring->getPosition(), engine::Vec2(300, 500));
    EXPECT_EQ(box->getOpacity(), 0);
    EXPECT_NEAR(root->getPositionX(), 90, 0.01);
    // Runs on past the end to show that nothing moves the nodes back once the action is gone.
    frames(30);
    EXPECT_NEAR(root->getPositionX(), 90, 0.01);
}

TEST_F(StudioTimelineTest, LoopingWrapsToFrameZeroAtTheLength) {
    play(true);
    // A pass is 90 frames long, so 100 frames leave the second pass at frame 10, where the root,
    // moving one unit a frame, stands at x 10.
    frames(100);  // frame 10 of the second pass
    EXPECT_FALSE(timeline->isDone());
    EXPECT_NEAR(root->getPositionX(), 10, 0.01);
    EXPECT_NEAR(ring->getPositionX(), 100 + 200.0 * 10 / 60, 0.01);
    EXPECT_EQ(ring->getTextureName(), "ring_a.png");  // the picture went back too
    // 1800 frames are twenty whole passes and land on frame 10 again. The wider tolerance of 0.05
    // leaves room for rounding summed over that many steps.
    frames(90 * 20);                                  // twenty more passes stay exact
    EXPECT_NEAR(root->getPositionX(), 10, 0.05);
}

TEST_F(StudioTimelineTest, ATrackWithoutItsNodeIsSkippedWithOneLogLine) {
    // Set up before play(), because the lost track is reported when the timeline starts.
    enginetest::LogCapture log;
    play(false);
    EXPECT_EQ(log.count("nobody/here"), 1u);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(StudioTimelineTest, AFileWithoutTimelineGivesAnEmptyOneThatEndsAtOnce) {
    // A local root that hides the fixture's member; play() is not used, so ring, box and lid stay
    // null here.
    Node* root = StudioLoader::load("every_node.csb");
    scene->addChild(root);
    engine::RefPtr<engine::Action> once = StudioLoader::createTimeline("every_node.csb", false);
    root->runAction(once.get());
    frame();
    EXPECT_TRUE(once->isDone());
    engine::RefPtr<engine::Action> loop = StudioLoader::createTimeline("every_node.csb", true);
    root->runAction(loop.get());
    frames(3);
    // With no length to reach, a loop still counts as running, while the single play above was
    // done after one frame.
    EXPECT_FALSE(loop->isDone());
}

TEST(StudioTimelineData, EasesStartAtZeroEndAtOneAndBendTheWayTheySay) {
    using E = engine::StudioTimelineData::Ease;
    const struct {
        E ease;
        float half;
    } cases[] = {{E::Linear, 0.5f}, {E::EaseIn, 0.25f}, {E::EaseOut, 0.75f}, {E::EaseInOut, 0.5f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(engine::StudioTimelineData::shape(c.ease, 0), 0);
        EXPECT_FLOAT_EQ(engine::StudioTimelineData::shape(c.ease, 1), 1);
        EXPECT_FLOAT_EQ(engine::StudioTimelineData::shape(c.ease, 0.5f), c.half);
    }
    // The first half of ease in-out is 2 × t², so 0.25 gives 0.125. A step stays at 0 right up to
    // the next key.
    EXPECT_FLOAT_EQ(engine::StudioTimelineData::shape(E::EaseInOut, 0.25f), 0.125f);
    EXPECT_FLOAT_EQ(engine::StudioTimelineData::shape(E::Step, 0.99f), 0);
}

// JSON's numbers reach past a float's: such a rate, length or frame would play as infinite or
// as zero, so it is refused as a fault and the default holds.
TEST(StudioTimelineData, RatesLengthsAndFramesPastAFloatAreFaultsAndKeepTheirDefaults) {
    // Without a usable length the last good key frame sets it: 10 in the fourth case and 7 in the
    // last, where the keys with frame 1e300 and value 1e39 are dropped. 1e-50 is refused as a rate
    // because it would turn into 0 as a float.
    const struct {
        const char* timeline;
        float fps;
        float length;
        size_t keys;
    } cases[] = {
        {R"({"fps": 30, "length": 50, "tracks": [{"path": "a", "property": "rotation",
             "frames": [{"frame": 10, "value": 1}]}]})",
         30, 50, 1},
        {R"({"fps": 1e300})", 60, 0, 0},
        {R"({"fps": 1e-50})", 60, 0, 0},
        {R"({"length": 1e300, "tracks": [{"path": "a", "property": "rotation",
             "frames": [{"frame": 10, "value": 1}]}]})",
         60, 10, 1},
        {R"({"tracks": [{"path": "a", "property": "rotation",
             "frames": [{"frame": 1e300, "value": 1}, {"frame": 4, "value": 1e39},
                        {"frame": 7, "value": 2}]}]})",
         60, 7, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeline);
        enginetest::LogCapture quiet;  // takes the faults' report
        const engine::JsonDocument doc = engine::JsonDocument::parse(c.timeline);
        ASSERT_TRUE(doc.ok());
        // Declared after the capture and so destroyed before it: the report is written when this
        // object ends, and the capture must still be there to take it.
        engine::StudioFaults faults("t.csb");
        const auto data = engine::StudioTimelineData::parse(doc.root(), &faults);
        EXPECT_EQ(data.fps, c.fps);
        EXPECT_EQ(data.length, c.length);
        EXPECT_EQ(data.tracks.empty() ? 0u : data.tracks[0].keys.size(), c.keys);
        // Compares addresses to pick out the first case, the only one without faults, so that case
        // has to stay first in the table.
        const bool good = &c == &cases[0];
        EXPECT_EQ(faults.count() == 0, good);
    }
}
