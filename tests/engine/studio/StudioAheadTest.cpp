// Studio files read and parsed ahead on a worker build the same trees and timelines as files
// read by their load, are kept a bounded number a frame, and a broken one still says what is
// wrong when it is loaded.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/action/Action.h"
#include "engine/core/CostMeter.h"
#include "engine/frame/Director.h"
#include "engine/render/TextRasterizer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/media/StudioMediaTypes.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/studio/StudioTestSupport.h"
#include "tests/support/TempFolder.h"

using engine::Node;
using engine::StudioLoader;

namespace {

// Everything a load sets on a node, its children's in drawing order after it.
std::string dump(const Node* node, int depth = 0) {
    // snprintf cuts a line that does not fit instead of running past the buffer, so whatever lies
    // beyond 511 characters takes no part in a comparison.
    char line[512];
    // Null for nodes that are no sprites; they print an empty picture name and no flips, so every
    // node has the same line format.
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    // The width of the empty first string is twice the depth, which indents each child under its
    // parent and makes a moved node show up as a difference.
    std::snprintf(line, sizeof line,
                  "%*s%s \"%s\" #%d pos %.3f,%.3f anchor %.3f,%.3f size %.3f,%.3f scale %.3f,%.3f "
                  "rot %.3f z %d vis %d op %d col %d,%d,%d pic \"%s\" flip %d%d\n",
                  depth * 2, "", node->getClassName(), node->getName().c_str(), node->getTag(),
                  node->getPosition().x, node->getPosition().y, node->getAnchorPoint().x,
                  node->getAnchorPoint().y, node->getContentSize().width,
                  node->getContentSize().height, node->getScaleX(), node->getScaleY(),
                  node->getRotation(), node->getLocalZOrder(), node->isVisible(),
                  node->getOpacity(), node->getColor().r, node->getColor().g, node->getColor().b,
                  sprite ? sprite->getTextureName().c_str() : "", sprite && sprite->isFlippedX(),
                  sprite && sprite->isFlippedY());
    std::string out = line;
    for (const auto& child : node->getChildren())
        out += dump(child.get(), depth + 1);
    return out;
}

// The tree of `file` and the frames its timeline shows at a few times, one text.
std::string loadAndPlay(engine::Director* director, const std::string& file) {
    // The reference keeps the tree alive through removeFromParent below, whatever the scene lets
    // go of.
    engine::RefPtr<Node> root(StudioLoader::load(file));
    std::string out = root->getSourceFile() + "\n" + dump(root.get());
    // The tree has to be in the running scene for the director's steps to advance its timeline.
    director->getRunningScene()->addChild(root.get());
    root->runAction(StudioLoader::createTimeline(file, false));
    // Four samples, each 20 steps of 1/60 second apart, so the dumps show the tree at about 0.33,
    // 0.67, 1 and 1.33 seconds.
    for (int frame = 0; frame < 4; ++frame) {
        for (int i = 0; i < 20; ++i)
            director->step(1.0f / 60);
        out += dump(root.get());
    }
    // Takes the tree out again so that a second run in the same test does not play beside the
    // first.
    root->removeFromParent();
    return out;
}

// The cost meter belongs to the frame loop: a clock that notes any other thread reading it.
std::thread::id meterThread;
// Atomic because a thread other than the test's may set it. meterThread is a plain variable and
// must be set before any work goes to the worker.
std::atomic<bool> meteredElsewhere{false};
// The time itself does not matter here, so it stays at zero; only the calling thread is of
// interest.
int64_t watchingClock() {
    if (std::this_thread::get_id() != meterThread)
        meteredElsewhere = true;
    return 0;
}

// A text backend that notes what it is asked to get ready.
class PreparingText : public engine::TextRasterizer {
  public:
    float measure(const std::string&, float, const std::string&) override { return 0; }
    float lineHeight(const std::string&, float size) override { return size; }
    bool render(const std::string&, float, const std::vector<std::string>&, int, int,
                engine::TextHAlign, engine::TextVAlign, engine::Image*) override {
        return false;
    }
    void prepare(const std::string& font, float size, const std::string& text) override {
        prepared.push_back(font + "|" + std::to_string(int(size)) + "|" + text);
    }
    std::vector<std::string> prepared;
};

// Adds a blocking wait to the shared studio fixture, so that the counts checked after it do not
// depend on how fast the worker is.
class StudioAheadTest : public enginetest::StudioTest {
  protected:
    // Parses `files` ahead and waits for the worker (never done on the frame loop).
    void parseAheadAndWait(const std::vector<std::string>& files) {
        StudioLoader::parseAhead(files);
        StudioLoader::waitAheadIdle();
    }
};

}  // namespace

// The direct load comes first and serves as the reference. The cache is cleared in between,
// otherwise the second run would use the file parsed by the first and prove nothing about the
// worker.
TEST_F(StudioAheadTest, AFileParsedAheadBuildsTheTreeAndTimelineOfAFileLoadedDirectly) {
    for (const char* file : {"every_node.csb", "pictures.csb", "timeline.csb"}) {
        SCOPED_TRACE(file);
        const std::string direct = loadAndPlay(director, file);
        StudioLoader::clearCache();

        parseAheadAndWait({file});
        // Waiting for the worker keeps nothing by itself; this call moves the one parsed file into
        // the cache and returns how many it moved.
        EXPECT_EQ(StudioLoader::keepParsedAhead(), 1u);
        EXPECT_EQ(StudioLoader::cachedFileCount(), 1u);
        EXPECT_EQ(loadAndPlay(director, file), direct);
        StudioLoader::clearCache();
    }
}

TEST_F(StudioAheadTest, AFileKeptAheadIsNotReadAgainByItsLoad) {
    testsupport::TempFolder assets;
    const std::string text = R"({"format": "donut-studio", "version": 1,
        "root": {"name": "root", "children": [{"name": "kept", "tag": 4}]}})";
    const std::string path = assets.write("ahead.csb", text);
    engine::FileUtils::getInstance()->setAssetRoot(assets.path());
    parseAheadAndWait({"ahead.csb"});
    frame();  // keeps it
    // With the file gone, a load that went back to the disk would give an empty node and a log
    // line.
    std::filesystem::remove(path);
    enginetest::LogCapture log;
    Node* root = StudioLoader::load("ahead.csb");
    ASSERT_EQ(root->getChildrenCount(), 1u);
    EXPECT_EQ(root->getChildren().front()->getName(), "kept");
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(StudioAheadTest, ALoadTakesOnlyWhatWasParsedFromThePathItsNameHasNow) {
    // The same name in two folders, with a differently named child in each.
    auto studioWithChild = [](const std::string& child) {
        return R"({"format": "donut-studio", "version": 1,
            "root": {"name": "root", "children": [{"name": ")" +
               child + "\"}]}}";
    };
    testsupport::TempFolder first, second;
    first.write("same.csb", studioWithChild("first"));
    second.write("same.csb", studioWithChild("second"));
    engine::FileUtils::getInstance()->setAssetRoot(first.path());
    parseAheadAndWait({"same.csb"});
    engine::FileUtils::getInstance()->setAssetRoot(second.path());
    Node* root = StudioLoader::load("same.csb");
    ASSERT_EQ(root->getChildrenCount(), 1u);
    EXPECT_EQ(root->getChildren().front()->getName(), "second");
    frame();  // the other folder's parse is not kept under the name loaded already
    EXPECT_EQ(StudioLoader::cachedFileCount(), 1u);
    EXPECT_EQ(StudioLoader::aheadCount(), 0u);
    EXPECT_EQ(StudioLoader::load("same.csb")->getChildren().front()->getName(), "second");
}

TEST_F(StudioAheadTest, FramesKeepABoundedNumberOfFilesEachUntilAllAreKept) {
    const std::vector<std::string> files = {"every_node.csb", "pictures.csb", "timeline.csb",
                                            "no_pictures.csb"};
    // All four files are parsed before the first frame, so the pace seen below is the frame's
    // limit and not the worker's speed.
    parseAheadAndWait(files);
    EXPECT_EQ(StudioLoader::cachedFileCount(), 0u);  // nothing on the frame loop yet
    EXPECT_EQ(StudioLoader::aheadCount(), files.size());
    size_t kept = 0;
    for (int i = 0; i < 3; ++i) {
        frame();
        // The sum is capped at the number of files. With two files a frame, the expected counts
        // are 2, 4 and 4, the last frame having nothing left to keep.
        kept = std::min(kept + StudioLoader::kAheadFilesPerFrame, files.size());
        EXPECT_EQ(StudioLoader::cachedFileCount(), kept) << "after frame " << i + 1;
    }
    EXPECT_EQ(StudioLoader::aheadCount(), 0u);
    // Given again, files kept already are not read again.
    StudioLoader::parseAhead(files);
    EXPECT_EQ(StudioLoader::aheadCount(), 0u);
}

TEST_F(StudioAheadTest, AFileLoadedBeforeItsTurnIsTakenFromTheWorkerOrReadAsEver) {
    parseAheadAndWait({"pictures.csb", "timeline.csb"});
    // The load takes its parsed file out of turn, which leaves only pictures.csb waiting for a
    // frame.
    const std::string expected = dump(StudioLoader::load("timeline.csb"));
    EXPECT_EQ(StudioLoader::aheadCount(), 1u);  // taken, not waiting for its frame any more
    frame();
    EXPECT_EQ(StudioLoader::cachedFileCount(), 2u);
    EXPECT_EQ(StudioLoader::aheadCount(), 0u);
    // Nothing is cached or waiting now, so the next load has to read the file itself and must
    // still give the same tree.
    StudioLoader::clearCache();
    EXPECT_EQ(dump(StudioLoader::load("timeline.csb")), expected);
}

TEST_F(StudioAheadTest, ABrokenFileParsedAheadStillGivesItsLogLineAndAnEmptyNodeWhenLoaded) {
    struct Case {
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"{ not json", "is not JSON"},
        {R"({"format": "other", "version": 1, "root": {}})", "no donut-studio file of version 1"},
        {R"({"format": "donut-studio", "version": 2, "root": {}})",
         "no donut-studio file of version 1"},
        {R"({"format": "donut-studio", "version": 1})", "has no \"root\" node"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        testsupport::TempFolder assets;
        assets.write("broken.csb", c.text);
        engine::FileUtils::getInstance()->setAssetRoot(assets.path());
        StudioLoader::clearCache();
        enginetest::LogCapture log;
        parseAheadAndWait({"broken.csb"});
        frame();
        EXPECT_EQ(StudioLoader::cachedFileCount(), 0u);
        EXPECT_EQ(StudioLoader::aheadCount(), 0u);
        EXPECT_TRUE(log.lines.empty());  // nothing said before it is loaded
        Node* root = StudioLoader::load("broken.csb");
        EXPECT_EQ(root->getChildrenCount(), 0u);
        EXPECT_EQ(root->getSourceFile(), "broken.csb");
        EXPECT_EQ(log.count(c.line), 1u);
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

TEST_F(StudioAheadTest, AFileWithFaultsParsedAheadLogsThemOnceWhenKept) {
    testsupport::TempFolder assets;
    assets.write("faulty.csb", R"({"format": "donut-studio", "version": 1,
        "root": {"name": "root", "children": [{"name": "a", "tag": "x", "colour": 1}]}})");
    engine::FileUtils::getInstance()->setAssetRoot(assets.path());
    enginetest::LogCapture log;
    parseAheadAndWait({"faulty.csb"});
    // Faults inside a usable file are logged without waiting for a load: both lines are there once
    // this frame has kept the file.
    frame();
    EXPECT_EQ(log.count("\"tag\" has the wrong type"), 1u);
    EXPECT_EQ(log.count("unknown member \"colour\""), 1u);
    StudioLoader::load("faulty.csb");
    StudioLoader::load("faulty.csb");
    // Still the two lines from the frame: neither load repeats them.
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(StudioAheadTest, TheWorkerLeavesTheFrameLoopsCostMeterAlone) {
    // Set before the files are handed over, so the clock compares against the right thread from
    // its first call.
    meterThread = std::this_thread::get_id();
    meteredElsewhere = false;
    engine::CostMeter::setClock(&watchingClock);
    parseAheadAndWait({"every_node.csb", "pictures.csb", "timeline.csb"});
    frame();
    // The clock is set for the whole process, so it is taken out before the test ends.
    engine::CostMeter::setClock(nullptr);
    EXPECT_FALSE(meteredElsewhere);
    // One frame ran for three files, so two are kept and the third still waits.
    EXPECT_EQ(StudioLoader::cachedFileCount(), 2u);
}

// The labels of a file looked at ahead of its screen (parsed ahead, or listed for the pictures to
// decode ahead) have their fonts and texts got ready then, long before the screen makes them; a
// file loaded to be built makes its labels at once.
TEST_F(StudioAheadTest, TheLabelsOfAFileLookedAtAheadHaveTheirFontsGotReady) {
    PreparingText text;
    engine::TextRasterizer* previous = engine::TextRasterizer::current();
    engine::TextRasterizer::setCurrent(&text);
    engine::registerStudioMediaTypes();
    testsupport::TempFolder assets;
    assets.write("labels.csb", R"({"format": "donut-studio", "version": 1,
        "root": {"name": "root", "children": [
          {"name": "tishi", "type": "label", "text": "Make the dough", "font": "round.ttf",
           "fontSize": 30},
          {"name": "tray", "children": [
            {"name": "reng_tishi", "type": "label", "text": "Bin", "fontSize": 24}]},
          {"name": "ring", "type": "sprite", "picture": "ring_a.png"}]}})");
    engine::FileUtils::getInstance()->setAssetRoot(assets.path());
    const std::vector<std::string> both = {"round.ttf|30|Make the dough", "|24|Bin"};
    const struct {
        const char* what;
        std::function<void()> look;
        std::vector<std::string> prepared;
    } cases[] = {
        {"parsed ahead, then kept",
         [this] {
             parseAheadAndWait({"labels.csb"});
             EXPECT_EQ(StudioLoader::cachedFileCount(), 0u) << "not kept yet";
             frame();  // keeps it
         },
         both},
        {"listed for its pictures", [] { StudioLoader::listPictures({"labels.csb"}); }, both},
        {"loaded to be built", [] { StudioLoader::load("labels.csb"); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        text.prepared.clear();
        StudioLoader::clearCache();
        c.look();
        EXPECT_EQ(text.prepared, c.prepared);
    }
    engine::TextRasterizer::setCurrent(previous);
}
