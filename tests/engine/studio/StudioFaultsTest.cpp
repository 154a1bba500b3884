// A badly damaged studio file costs the log its first faults and one count, wherever in the file
// the faults are: top-level members, nodes, timeline tracks and key frames, and the tracks that
// find no node when the timeline starts.
#include <gtest/gtest.h>

#include <string>

#include "engine/action/Action.h"
#include "engine/core/RefPtr.h"
#include "engine/studio/StudioFaults.h"
#include "engine/studio/StudioLoader.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/studio/StudioTestSupport.h"
#include "tests/support/TempFolder.h"

using engine::StudioFaults;
using engine::StudioLoader;

namespace {

class StudioFaultsTest : public enginetest::StudioTest {};

// A file with `members` unknown top-level members, `nodes` children with a member of the wrong
// type, `tracks` tracks of `badFrames` malformed key frames each (so each track also has no key
// frames), and `lostTracks` good tracks whose node the tree lacks.
std::string damagedFile(int members, int nodes, int tracks, int badFrames, int lostTracks) {
    std::string text = R"({"format": "donut-studio", "version": 1)";
    for (int i = 0; i < members; ++i)
        text += ", \"extra" + std::to_string(i) + "\": 1";
    text += R"(, "root": {"children": [)";
    for (int i = 0; i < nodes; ++i)
        text += (i ? ", " : "") + std::string(R"({"name": "n)") + std::to_string(i) +
                R"(", "visible": "yes"})";
    text += R"(]}, "timeline": {"tracks": [)";
    for (int i = 0; i < tracks + lostTracks; ++i) {
        text += i ? ", " : "";
        if (i < tracks) {
            text += R"({"path": "n0", "property": "position", "frames": [)";
            for (int k = 0; k < badFrames; ++k)
                text += (k ? ", " : "") + std::string(R"({"frame": -1, "value": "left"})");
            text += "]}";
        } else {
            text += R"({"path": "gone)" + std::to_string(i) +
                    R"(", "property": "rotation", "frames": [{"frame": 0, "value": 5}]})";
        }
    }
    return text + "]}}";
}

}  // namespace

TEST(StudioFaults, TheFirstFaultsAreLoggedOneALineAndTheRestAsOneCount) {
    const struct {
        size_t added;
        size_t lines;
    } cases[] = {{0, 0}, {1, 1}, {StudioFaults::kMaxLines, 20}, {21, 21}, {5000, 21}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.added);
        enginetest::LogCapture log;
        {
            StudioFaults faults("f.csb");
            for (size_t i = 0; i < c.added; ++i)
                faults.add("fault " + std::to_string(i));
            EXPECT_EQ(faults.count(), c.added);
        }  // reported at its end
        ASSERT_EQ(log.lines.size(), c.lines);
        if (c.added == 0)
            continue;
        EXPECT_EQ(log.lines[0], "studio \"f.csb\": fault 0");
        const std::string last =
            c.added > StudioFaults::kMaxLines
                ? std::to_string(c.added - StudioFaults::kMaxLines) + " more faults"
                : "fault " + std::to_string(c.added - 1);
        EXPECT_EQ(log.lines.back(), "studio \"f.csb\": " + last);
    }
}

TEST_F(StudioFaultsTest, ADamagedFileGivesTwentyFaultsAndACountWhenReadAndWhenItsTimelineStarts) {
    testsupport::TempFolder assets;
    engine::FileUtils::getInstance()->setAssetRoot(assets.path());
    // 30 members + 40 nodes + 2000 tracks × (5 key frames + "no key frames") = 12070 faults
    // when read; 300 tracks without their node when the timeline starts.
    assets.write("damaged.csb", damagedFile(30, 40, 2000, 5, 300));
    enginetest::LogCapture log;

    engine::Node* root = StudioLoader::load("damaged.csb");
    ASSERT_EQ(log.lines.size(), 21u);
    EXPECT_EQ(log.count("unknown member \"extra"), 20u) << "the file's order: members first";
    EXPECT_EQ(log.lines.back(), "studio \"damaged.csb\": 12050 more faults");
    EXPECT_EQ(root->getChildrenCount(), 40u);

    log.lines.clear();
    scene->addChild(root);
    engine::RefPtr<engine::Action> timeline = StudioLoader::createTimeline("damaged.csb", false);
    root->runAction(timeline.get());
    ASSERT_EQ(log.lines.size(), 21u);
    EXPECT_EQ(log.count("timeline: no node at \"gone"), 20u);
    EXPECT_EQ(log.lines.back(), "studio \"damaged.csb\": 280 more faults");
}
