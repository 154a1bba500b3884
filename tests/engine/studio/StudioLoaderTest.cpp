/*
 * Loads studio files through StudioLoader and compares the node tree, the picture list and the
 * captured log with literal expectations. Tests either use files found under the asset root in
 * force at the start, or write their own into a temporary folder and move the root there. Parsed
 * files stay in a cache that loading, picture listing and timelines draw on, so the order of load,
 * clearCache and purge calls within a test matters. Faults are logged when a file is read, not
 * when a tree is built again from the cache, so a LogCapture has to exist before the first read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <cmath>

#include "engine/files/AssetLimits.h"
#include "engine/frame/Director.h"
#include "engine/frame/PacedRelease.h"
#include "engine/scene/Sprite.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/StudioNodePath.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/studio/StudioTestSupport.h"
#include "tests/support/TempFolder.h"

using engine::Node;
using engine::Sprite;
using engine::StudioLoader;
using engine::StudioNodePath;

namespace {

class StudioLoaderTest : public enginetest::StudioTest {};

// Gives null when some step of the path matches nothing, so callers assert on the result before
// using it.
Node* child(Node* root, const std::string& path) {
    return StudioNodePath::find(root, path);
}

}  // namespace

TEST_F(StudioLoaderTest, EveryNodeTypeLoadsWithItsProperties) {
    std::string labelText;
    // Registered before the load, because the factory runs while the tree is built. It writes
    // through a reference to the local labelText, so it may run only while this test's body is
    // active. The member table gives the names and kinds of value that this type accepts beyond
    // the common ones.
    StudioLoader::registerNodeType("label",
                                   {[&labelText](const engine::JsonValue& object) -> Node* {
                                        labelText = object["text"].asString();
                                        return Node::create();
                                    },
                                    {{"text", engine::StudioMember::Kind::String},
                                     {"fontSize", engine::StudioMember::Kind::Number},
                                     {"align", engine::StudioMember::Kind::String},
                                     {"areaSize", engine::StudioMember::Kind::Pair}},
                                    {},
                                    {}});
    enginetest::LogCapture log;
    Node* root = StudioLoader::load("every_node.csb");
    ASSERT_NE(root, nullptr);
    // The tree comes back detached; attaching it to a scene is the caller's step.
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(root->getContentSize(), engine::Size(680, 1024));  // the design size
    EXPECT_EQ(root->getChildrenCount(), 7u);
    // Drawing order: z -1 first, z 2 last.
    EXPECT_EQ(root->getChildren().front()->getName(), "zhuangshi");
    // No frame runs between the load and this check, so the children must already be in z order
    // when load returns.
    EXPECT_EQ(root->getChildren().back()->getName(), "jiqi1");

    // The cast gives null both for a missing node and for a node of another class, so the one
    // assert below covers both.
    auto* bj = dynamic_cast<Sprite*>(child(root, "bj"));
    ASSERT_NE(bj, nullptr);
    EXPECT_EQ(bj->getTextureName(), "dount/JQ/bj.png");
    EXPECT_EQ(bj->getContentSize(), engine::Size(680, 1024));  // the picture's size
    EXPECT_EQ(bj->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(bj->getPosition(), engine::Vec2(340, 512));

    auto* jiqi = dynamic_cast<Sprite*>(child(root, "jiqi1"));
    ASSERT_NE(jiqi, nullptr);
    EXPECT_EQ(jiqi->getTag(), 1);
    EXPECT_EQ(jiqi->getPosition(), engine::Vec2(120.5f, 300));
    EXPECT_EQ(jiqi->getAnchorPoint(), engine::Vec2(0, 1));
    EXPECT_EQ(jiqi->getContentSize(), engine::Size(90, 60));  // overrides the picture's
    EXPECT_FLOAT_EQ(jiqi->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(jiqi->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(jiqi->getRotation(), 30);
    EXPECT_EQ(jiqi->getLocalZOrder(), 2);
    EXPECT_FALSE(jiqi->isVisible());
    EXPECT_EQ(jiqi->getOpacity(), 128);
    EXPECT_EQ(jiqi->getColor(), engine::Color3B(255, 0, 10));
    EXPECT_TRUE(jiqi->isFlippedX());
    EXPECT_FALSE(jiqi->isFlippedY());

    Node* zhuangshi = child(root, "zhuangshi");
    ASSERT_NE(zhuangshi, nullptr);
    // The std::string wrapper makes EXPECT_EQ compare the characters; two plain C strings would be
    // compared by address.
    EXPECT_EQ(std::string(zhuangshi->getClassName()), "Node");
    EXPECT_EQ(zhuangshi->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(zhuangshi->getChildrenCount(), 2u);

    // A registered type is made by its factory and gets the common members and anchor.
    Node* info = child(root, "info");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(labelText, "Fresh donuts!");
    EXPECT_EQ(info->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(info->getPosition(), engine::Vec2(340, 900));

    // Types that nothing registered load as plain nodes with their children, one line each.
    for (const char* name : {"score", "bar", "sparkle"}) {
        Node* n = child(root, name);
        ASSERT_NE(n, nullptr) << name;
        EXPECT_EQ(std::string(n->getClassName()), "Node");
        EXPECT_EQ(n->getAnchorPoint(), engine::Vec2(0, 0));
    }
    // The path leads through "sparkle", a type without a factory, so finding the node proves that
    // such a type still has its children built, with their names and tags.
    EXPECT_NE(child(root, "sparkle/inner#9"), nullptr);
    EXPECT_EQ(log.count("unknown type"), 3u);
    // The total equals the three unknown types counted above, so no member in the file raised a
    // fault of its own.
    EXPECT_EQ(log.lines.size(), 3u);
}

// A step of a path is a name, a name with #tag, or #tag alone, and steps are split by slashes. An
// empty path is the root itself, but an empty step between two slashes matches nothing. Where
// siblings share a name the first one wins: "zhuangshi/jiang" gives the node with tag 1, and "#3"
// is needed to reach the second.
TEST_F(StudioLoaderTest, NodePathsFindNodesByNameAndTag) {
    Node* root = StudioLoader::load("every_node.csb");
    const struct {
        const char* path;
        const char* name;  // nullptr: no node
        int tag;
    } cases[] = {
        {"", "root", -1},
        {"zhuangshi/jiang", "jiang", 1},  // the first of the two
        {"zhuangshi/jiang#3", "jiang", 3},
        {"zhuangshi/#3", "jiang", 3},
        {"#1", "jiqi1", 1},
        {"zhuangshi/jiang#7", nullptr, 0},
        {"nothing", nullptr, 0},
        {"bj/deeper", nullptr, 0},
        {"zhuangshi//jiang", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Node* n = StudioNodePath::find(root, c.path);
        // A null name marks a path that must find nothing. The loop moves on here because n is
        // null and the checks below dereference it.
        if (!c.name) {
            EXPECT_EQ(n, nullptr);
            continue;
        }
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->getName(), c.name);
        EXPECT_EQ(n->getTag(), c.tag);
    }
}

TEST_F(StudioLoaderTest, EachLoadIsAFreshTreeBuiltFromTheCachedFile) {
    testsupport::TempFolder assets;
    std::string text;
    // Read before setAssetRoot moves the root: the temporary folder holds only the copy, kc.csb,
    // so "timeline.csb" would not be found there afterwards.
    ASSERT_TRUE(engine::FileUtils::getInstance()->getContents("timeline.csb", &text));
    const std::string path = assets.write("kc.csb", text);
    engine::FileUtils::getInstance()->setAssetRoot(assets.path());

    Node* first = StudioLoader::load("kc.csb");
    std::remove(path.c_str());  // later loads must not need the disk
    Node* second = StudioLoader::load("kc.csb");
    EXPECT_NE(first, second);
    EXPECT_EQ(second->getChildrenCount(), 2u);
    EXPECT_EQ(second->getSourceFile(), "kc.csb");  // the root alone is marked
    EXPECT_EQ(second->getChildren()[0]->getSourceFile(), "");
    // Two loads of one name share one cache entry, although each built its own nodes.
    EXPECT_EQ(StudioLoader::cachedFileCount(), 1u);
    // Moves the first tree only; the second staying at the origin shows that the two share no node
    // state.
    first->setPosition(5, 5);
    EXPECT_EQ(second->getPosition(), engine::Vec2(0, 0));

    // With the entry gone the next load has to go to the disk, where the file was removed above.
    // It falls back to an empty node and logs one line, which also proves that the second load was
    // served from the cache.
    StudioLoader::clearCache();
    enginetest::LogCapture log;
    EXPECT_EQ(StudioLoader::load("kc.csb")->getChildrenCount(), 0u);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(StudioLoaderTest, TheFrameDriversPurgeDropsTheParsedFilesOnceItsHookIsInstalled) {
    testsupport::TempFolder assets;
    std::string text;
    // Fetched while the first asset root is still set; both files written below are copies of this
    // text.
    ASSERT_TRUE(engine::FileUtils::getInstance()->getContents("timeline.csb", &text));
    assets.write("a.csb", text);
    assets.write("b.csb", text);
    engine::FileUtils::getInstance()->setAssetRoot(assets.path());
    engine::Director* director = engine::Director::getInstance();

    StudioLoader::load("a.csb");
    StudioLoader::load("b.csb");
    director->purgeCachedData();  // no hook yet: the cache is the loader's own business
    EXPECT_EQ(StudioLoader::cachedFileCount(), 2u);

    // From here on the director's purge also reaches the loader's cache. The same call that left
    // two files above now leaves none.
    StudioLoader::installPurgeHook();
    director->purgeCachedData();
    EXPECT_EQ(StudioLoader::cachedFileCount(), 0u);
    // The parsed files are freed over the next frames, not in the purge's.
    EXPECT_EQ(engine::PacedRelease::pending(), 2u);
    // One frame is enough to release both waiting files, so the pending count goes from 2 to 0.
    director->step(1.0f / 60);
    EXPECT_EQ(engine::PacedRelease::pending(), 0u);
    // The next load reads the file again: a changed file is seen.
    assets.write("a.csb", R"({"format": "donut-studio", "version": 1, "root": {"type": "node"}})");
    // The rewritten file has no children while the old text gives two, so a count of 0 can only
    // come from the new content.
    EXPECT_EQ(StudioLoader::load("a.csb")->getChildrenCount(), 0u);
    EXPECT_EQ(StudioLoader::cachedFileCount(), 1u);
    EXPECT_EQ(StudioLoader::purgeUnused(), 1u);
    // The director is a shared instance, so the hook is taken out by its key to keep it from
    // outlasting this test.
    director->removePurgeHook(StudioLoader::kPurgeHookKey);
}

// Whatever is wrong with a file, the caller gets a usable plain node rather than null, and the log
// gets one line. The cases cover a file that is absent, empty, cut short, of another format or
// version, or without an object as its root.
TEST_F(StudioLoaderTest, BadFilesLoadAsAnEmptyNodeWithOneLogLine) {
    testsupport::TempFolder assets;
    engine::FileUtils::getInstance()->setAssetRoot(assets.path());
    const struct {
        const char* name;
        const char* text;  // nullptr: no file at all
    } cases[] = {
        {"missing.csb", nullptr},
        {"notjson.csb", "{\"format\": \"donut-studio\", "},
        {"noroot.csb", R"({"format": "donut-studio", "version": 1})"},
        {"rootarray.csb", R"({"format": "donut-studio", "version": 1, "root": []})"},
        {"otherformat.csb", R"({"format": "cocos", "version": 1, "root": {}})"},
        {"version2.csb", R"({"format": "donut-studio", "version": 2, "root": {}})"},
        {"array.csb", "[1, 2, 3]"},
        {"empty.csb", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Tests the pointer, not the text: "empty.csb" has a text of length zero and is still
        // written, so it differs from "missing.csb", which never exists on the disk.
        if (c.text)
            assets.write(c.name, c.text);
        enginetest::LogCapture log;
        Node* node = StudioLoader::load(c.name);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getChildrenCount(), 0u);
        EXPECT_EQ(std::string(node->getClassName()), "Node");
        EXPECT_EQ(node->getSourceFile(), c.name);
        EXPECT_EQ(log.lines.size(), 1u);
        // Comes after the line count, so anything logged by this call does not enter it. A broken
        // file still gives a timeline object that callers can run.
        EXPECT_NE(StudioLoader::createTimeline(c.name, false), nullptr);
    }
}

// A fault costs only the member or child it sits in. The rest of the node, its siblings and the
// file still load.
TEST_F(StudioLoaderTest, WrongMembersAreLoggedOnceAndIgnored) {
    testsupport::TempFolder assets;
    engine::FileUtils::getInstance()->setAssetRoot(assets.path());
    assets.write("odd.csb", R"({"format": "donut-studio", "version": 1, "root": {"children": [
        {"name": "a", "position": "left", "opacity": 300, "tag": 1.5, "colour": [1, 2, 3],
         "scale": [2, 2], "z": 1},
        "not a node",
        {"type": "sprite", "name": "b", "picture": 7, "visible": "yes"}]}})");
    enginetest::LogCapture log;
    Node* root = StudioLoader::load("odd.csb");
    EXPECT_EQ(log.lines.size(),
              7u);  // position, opacity, tag, colour, the string, picture, visible
    Node* a = root->getChildByName("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(a->getOpacity(), 255);
    // 1.5 is not cut down to 1: the tag is dropped whole and the node keeps the value of an
    // untagged one.
    EXPECT_EQ(a->getTag(), -1);
    EXPECT_FLOAT_EQ(a->getScaleX(), 2);  // good members still apply
    // Three entries in the file give two children, because the bare string makes no node.
    EXPECT_EQ(root->getChildrenCount(), 2u);
    EXPECT_TRUE(root->getChildByName("b")->isVisible());

    // The same capture goes on collecting, so it is emptied to see what the second load adds by
    // itself.
    log.lines.clear();
    StudioLoader::load("odd.csb");  // from the cache: nothing new to say
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(StudioLoaderTest, NumbersPastAFloatAreIgnoredAndSizesClampedWithALogLineEach) {
    testsupport::TempFolder assets;
    engine::FileUtils::getInstance()->setAssetRoot(assets.path());
    // A float ends near 3.4e38, so 3.5e38, -1e39 and 4e38 do not fit and their members are
    // ignored. The sizes 1e6 and -3 do fit a float and are clamped instead, so they take the other
    // path but still log a line each.
    assets.write("far.csb", R"({"format": "donut-studio", "version": 1, "root": {"children": [
        {"name": "a", "position": [3.5e38, 1], "rotation": -1e39, "size": [1e6, 5]},
        {"name": "b", "size": [-3, 20], "scale": 4e38, "position": [10, 20]}]}})");
    enginetest::LogCapture log;
    Node* root = StudioLoader::load("far.csb");
    EXPECT_EQ(log.lines.size(), 5u);  // position, rotation, two sizes, scale
    Node* a = root->getChildByName("a");
    Node* b = root->getChildByName("b");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The file gives y as 1, yet y is 0: one half out of range drops the whole pair.
    EXPECT_EQ(a->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(a->getRotation(), 0);
    // Each side is clamped by itself into 0 to 16384: 1e6 becomes 16384 while 5 stays, and in the
    // next check -3 becomes 0 while 20 stays.
    EXPECT_EQ(a->getContentSize(), engine::Size(16384, 5));
    EXPECT_EQ(b->getContentSize(), engine::Size(0, 20));
    EXPECT_EQ(b->getScale(), 1);
    EXPECT_EQ(b->getPosition(), engine::Vec2(10, 20));
}

// A number past what its member holds (a float's range, an int's, 0..255) is said to be out of
// range, with its value; a value of another kind keeps its "wrong type".
TEST_F(StudioLoaderTest, NumbersOutOfTheirMembersRangeAreLoggedAsOutOfRange) {
    // "member" is JSON spliced into node "a", and "line" is the end of the message expected for
    // it. The kind of value is judged before its range: for a tag, 1.5 is a wrong type, while
    // 3000000000 is a whole number past an int's 2147483647 and so out of range. A color holding
    // both "red" and 300 is reported as a wrong type.
    const struct {
        const char* member;
        const char* line;
    } cases[] = {
        {R"("scale": 1e300)", R"("scale" is out of range (1e+300); ignored)"},
        {R"("scale": [2, 1e300])", R"("scale" is out of range ([2,1e+300]); ignored)"},
        {R"("position": [-4e38, 0])", R"("position" is out of range ([-4e+38,0]); ignored)"},
        {R"("anchor": [0.5, 1e39])", R"("anchor" is out of range ([0.5,1e+39]); ignored)"},
        {R"("rotation": -1e39)", R"("rotation" is out of range (-1e+39); ignored)"},
        {R"("size": [1e300, 5])", R"("size" is out of range ([1e+300,5]); ignored)"},
        {R"("tag": 1e300)", R"("tag" is out of range (1e+300); ignored)"},
        {R"("tag": 3000000000)", R"("tag" is out of range (3000000000); ignored)"},
        {R"("z": -3000000000)", R"("z" is out of range (-3000000000); ignored)"},
        {R"("opacity": 300)", R"("opacity" is out of range (300); ignored)"},
        {R"("color": [0, 256, 0])", R"("color" is out of range ([0,256,0]); ignored)"},
        {R"("scale": "big")", R"("scale" has the wrong type (string); ignored)"},
        {R"("tag": 1.5)", R"("tag" has the wrong type (number); ignored)"},
        {R"("opacity": 2.5)", R"("opacity" has the wrong type (number); ignored)"},
        {R"("color": [0, "red", 300])", R"("color" has the wrong type (array); ignored)"},
    };
    testsupport::TempFolder assets;
    engine::FileUtils::getInstance()->setAssetRoot(assets.path());
    // Gives each case a file name of its own. Parsed files are cached by name, so a reused name
    // would return the first case's tree and log nothing.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        const std::string file = "range" + std::to_string(n++) + ".csb";
        assets.write(file, std::string(R"({"format": "donut-studio", "version": 1, "root":
            {"children": [{"name": "a", )") +
                               c.member + "}]}}");
        enginetest::LogCapture log;
        Node* a = StudioLoader::load(file)->getChildByName("a");
        ASSERT_EQ(log.lines.size(), 1u);
        // Compares the whole line, including the node's path made of names. The first case gives:
        // studio "range0.csb": root/a: "scale" is out of range (1e+300); ignored.
        EXPECT_EQ(log.lines[0], "studio \"" + file + "\": root/a: " + c.line);
        ASSERT_NE(a, nullptr);
        // Ignored: the node keeps a plain node's defaults.
        EXPECT_EQ(a->getScaleX(), 1);
        EXPECT_EQ(a->getPosition(), engine::Vec2(0, 0));
        EXPECT_EQ(a->getAnchorPoint(), engine::Vec2(0, 0));
        EXPECT_EQ(a->getRotation(), 0);
        EXPECT_EQ(a->getTag(), Node::kInvalidTag);
        EXPECT_EQ(a->getLocalZOrder(), 0);
        EXPECT_EQ(a->getOpacity(), 255);
        EXPECT_EQ(a->getColor(), engine::Color3B(255, 255, 255));
    }
}

TEST_F(StudioLoaderTest, AFileOverItsLimitIsRefusedUnreadWithOneLogLine) {
    testsupport::TempFolder assets;
    engine::FileUtils::getInstance()->setAssetRoot(assets.path());
    const std::string path = assets.write("huge.csb", "{}");
    // Grows the two-byte file to one byte past the limit on the disk, without building a text of
    // that size in memory.
    std::filesystem::resize_file(path, engine::AssetLimits::kStudioBytes + 1);
    enginetest::LogCapture log;
    EXPECT_EQ(StudioLoader::load("huge.csb")->getChildrenCount(), 0u);
    ASSERT_EQ(log.lines.size(), 1u);
    // The line count alone would not do: a file that was read and then failed as bad content also
    // logs one line. The wording shows that the size was the reason.
    EXPECT_NE(log.lines[0].find("larger than"), std::string::npos) << log.lines[0];
}

TEST_F(StudioLoaderTest, TheDesignSizeDefaultsTo680By1024) {
    // Needs no load by the caller first, and the loaded root takes the same size as its content
    // size.
    EXPECT_EQ(StudioLoader::getDesignSize("timeline.csb"), engine::Size(680, 1024));
    EXPECT_EQ(StudioLoader::load("timeline.csb")->getContentSize(), engine::Size(680, 1024));
}

namespace {

using Names = std::vector<std::string>;

// A node type of this test that draws the picture named by its "dial".
void registerMeter() {
    engine::StudioNodeType meter;
    // The factory ignores "dial", so the built node shows no picture; only the lister below
    // reports it.
    meter.create = [](const engine::JsonValue&) -> Node* { return Node::create(); };
    // Declares "dial" as a member of this type, since undeclared members are logged as unknown.
    meter.members = {{"dial", engine::StudioMember::Kind::String}};
    // Appends to the list it is given and does not look for repeats; the loader leaves those out
    // of its result.
    meter.pictures = [](const engine::JsonValue& object, Names* out) {
        out->push_back(object["dial"].asString());
    };
    StudioLoader::registerNodeType("meter", meter);
}

}  // namespace

TEST_F(StudioLoaderTest, ListsTheTreesPicturesOnceInTheOrderMetAndKeepsTheFileForTheBuild) {
    registerMeter();
    enginetest::LogCapture log;
    // Nested children, a repeated picture, a sprite without one, a type with a lister of its
    // own and the children of a type nobody makes.
    EXPECT_EQ(StudioLoader::listPictures({"pictures.csb"}),
              (Names{"dount/JQ/bj.png", "dount/JQ/jiqi.png", "dount/JQ/jiang1.png",
                     "dount/JQ/jiang3.png"}));
    EXPECT_EQ(StudioLoader::cachedFileCount(), 1u);
    // Taken as a baseline after the listing, so the check after the load measures only what the
    // build adds.
    const size_t linesOfTheRead = log.lines.size();  // the unknown type, once
    Node* root = StudioLoader::load("pictures.csb");
    EXPECT_EQ(log.lines.size(), linesOfTheRead);  // the build reads nothing again
    EXPECT_EQ(StudioLoader::cachedFileCount(), 1u);
    auto* inside = dynamic_cast<Sprite*>(child(root, "unknown/inside"));
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->getTextureName(), "dount/JQ/jiang3.png");
}

// "meter" must stay unregistered here: the expected pictures of pictures.csb lack jiang1.png,
// which the test above gets through that type's lister.
TEST_F(StudioLoaderTest, ListsThePicturesOfSeveralFilesAndTheirTimelines) {
    struct Case {
        const char* what;
        Names files;
        Names pictures;
    };
    const Case cases[] = {
        {"no pictures", {"no_pictures.csb"}, {}},
        {"timeline keys after the tree, each once", {"timeline.csb"}, {"ring_a.png", "ring_b.png"}},
        {"a missing file adds nothing",
         {"missing.csb", "timeline.csb"},
         {"ring_a.png", "ring_b.png"}},
        {"once across files, a type without lister adds nothing",
         {"pictures.csb", "timeline.csb", "pictures.csb"},
         {"dount/JQ/bj.png", "dount/JQ/jiqi.png", "dount/JQ/jiang3.png", "ring_a.png",
          "ring_b.png"}},
        {"nothing asked", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Faults are logged on reading, so each case starts with an empty cache and reads its
        // files under its own capture.
        StudioLoader::clearCache();
        enginetest::LogCapture log;
        EXPECT_EQ(StudioLoader::listPictures(c.files), c.pictures);
        // One line for each time the missing file is asked for: 1 in the third case and 0 in the
        // others. The cast matches the signed result of std::count to the unsigned line count.
        EXPECT_EQ(log.count("missing.csb"),
                  size_t(std::count(c.files.begin(), c.files.end(), "missing.csb")));
    }
}
