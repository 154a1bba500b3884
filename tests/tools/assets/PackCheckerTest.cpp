/*
 * Lays out small asset packs on disk, runs PackChecker over them and compares the problems it
 * returns with the exact expected text. SetUp() writes one complete pack and smallTable() says
 * what the game needs from it; a test then breaks or adds a file and calls check(). That call
 * builds a new checker each time, so it judges the pack as it stands on disk at that moment. The
 * expected reports are full sentences, so rewording a message in the checker means changing it
 * here too.
 */
#include "tests/support/TempFolder.h"
#include "tools/assets/PackChecker.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using assets::AssetTable;
using assets::NodeNeed;
using assets::NodeType;
using assets::PackChecker;
using assets::StudioNeed;

// The real eight-byte PNG signature followed by plain text. The complete pack passes with it, so
// the checker must not need a picture that decodes. It holds no zero byte, so turning it into a
// std::string keeps it whole.
const char* const kPng = "\x89PNG\r\n\x1a\nplaceholder";

// A small table: one machine file with stations, tagged markers and a moving ring, one picture
// and one sound.
AssetTable smallTable() {
    AssetTable table;
    StudioNeed machine;
    machine.file = "machine.csb";
    machine.timeline = true;
    // The timeline must really move this node: a track whose frames all hold the same position is
    // reported as a fault below.
    machine.tracks = {assets::TrackNeed{"tiantianquan", "position"}};
    // A path runs from parent to child with "/", and "#3" picks the child by its tag:
    // "zhuangshi/jiang#3" is the "jiang" tagged 3 under "zhuangshi".
    machine.nodes = {NodeNeed{"jiqi1", NodeType::Any, 0, ""},
                     NodeNeed{"jiqi2", NodeType::Any, 0, ""},
                     NodeNeed{"zhuangshi/jiang#3", NodeType::Any, 0, ""},
                     NodeNeed{"tiantianquan", NodeType::Sprite, 0, ""}};
    table.studioFiles.push_back(machine);
    table.pictures.push_back(assets::FileNeed{"dount/ring.png", ""});
    // Named without its folder, though the pack keeps it as "sound/click_btn.mp3": the checker has
    // to find it through the search folders.
    table.sounds.push_back(assets::FileNeed{"click_btn.mp3", ""});
    return table;
}

// Meets each need of smallTable(): two "jiang" siblings that differ only by tag, and a ring that
// goes from x 0 to x 100 in 30 frames. The fault cases cut and replace pieces of this text by
// exact spelling, spaces included, so reformatting it breaks them.
const char* const kCompleteMachine = R"({
  "format": "donut-studio", "version": 1,
  "root": { "name": "root", "children": [
    { "name": "jiqi1" },
    { "name": "jiqi2" },
    { "name": "zhuangshi", "children": [
      { "name": "jiang", "tag": 1 }, { "name": "jiang", "tag": 3 } ] },
    { "type": "sprite", "name": "tiantianquan", "picture": "ui/belt.png" } ] },
  "timeline": { "tracks": [ { "path": "tiantianquan", "property": "position",
    "frames": [ { "frame": 0, "value": [0, 0] }, { "frame": 30, "value": [100, 0] } ] } ] }
})";

// Lays out a pack in the test's fresh temporary folder.
class PackCheckerTest : public ::testing::Test {
  public:
    // Also called by hand between fault cases. It rewrites all four files and so undoes a removed
    // or altered one, but it leaves files added under other names in place. The root has to be set
    // first, because write() builds its paths on it.
    void SetUp() override {
        root = folder.path();
        write("common/machine.csb", kCompleteMachine);
        write("common/ui/belt.png", kPng);
        write("dount/ring.png", kPng);
        write("sound/click_btn.mp3", "ID3\x04placeholder");
    }

    // Makes the folders on the way and replaces a file that is already there; binary mode keeps
    // the bytes of the PNG signature as they are.
    void write(const std::string& name, const std::string& bytes) {
        const fs::path path = root / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    std::vector<PackChecker::Problem> check(bool strict = false) {
        PackChecker checker(root, table);
        checker.setStrict(strict);
        return checker.check();
    }

    // One line per problem, used as the message of a failing check so that the log shows what was
    // really reported.
    static std::string joined(const std::vector<PackChecker::Problem>& problems) {
        std::string out;
        for (const auto& problem : problems) {
            out += problem.file + ": " + problem.what + "\n";
        }
        return out;
    }

    // Each test gets its own fixture object and so its own folder, which goes with everything in
    // it when the fixture is destroyed.
    testsupport::TempFolder folder;
    fs::path root;
    AssetTable table = smallTable();
};

// Strict on purpose: no file may be left over either. No table row names "ui/belt.png", only the
// sprite in the machine file does, so pictures shown by studio files must count as named.
TEST_F(PackCheckerTest, CompletePackHasNoProblems) {
    const auto problems = check(true);
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

// Leaves out "jiqi2" and gives the "jiang" nodes the tags 1, 2 and 4. The rest stays complete, so
// exactly two problems may come, in the order in which the table lists the nodes.
TEST_F(PackCheckerTest, ReportsAMissingNodeAndAMistaggedNodeOfTheFile) {
    write("common/machine.csb", R"({
      "format": "donut-studio", "version": 1,
      "root": { "children": [
        { "name": "jiqi1" },
        { "name": "zhuangshi", "children": [
          { "name": "jiang", "tag": 1 }, { "name": "jiang", "tag": 2 },
          { "name": "jiang", "tag": 4 } ] },
        { "type": "sprite", "name": "tiantianquan", "picture": "ui/belt.png" } ] },
      "timeline": { "tracks": [ { "path": "tiantianquan", "property": "position",
        "frames": [ { "frame": 0, "value": [0, 0] }, { "frame": 30, "value": [100, 0] } ] } ] }
    })");
    const auto problems = check();
    ASSERT_EQ(problems.size(), 2u) << joined(problems);
    EXPECT_EQ(problems[0].file, "machine.csb");
    EXPECT_EQ(problems[0].what, "missing node \"jiqi2\"");
    EXPECT_EQ(problems[1].file, "machine.csb");
    // A name that exists under the wrong tags is told apart from a missing node, and the tags
    // found are listed to help mend the file.
    EXPECT_EQ(problems[1].what,
              "mistagged node \"zhuangshi/jiang#3\": no \"jiang\" tagged 3 under \"zhuangshi\" "
              "(tags found: 1, 2, 4)");
}

// Each case breaks one thing of the complete pack and names the report it must give.
struct BrokenCase {
    const char* fault;
    // Gets the fixture, so that a case can reach its root and write().
    std::function<void(PackCheckerTest&)> breakPack;
    // The name under which the problem is filed, as the table spells it: "machine.csb", not
    // "common/machine.csb".
    std::string file;
    std::string report;
};

TEST_F(PackCheckerTest, ReportsEachKindOfFaultUnderItsFile) {
    // Changes the first match only. If `from` is not in the text, find() gives npos and replace()
    // throws, so a case whose pattern has gone stale cannot pass by leaving the pack unbroken.
    auto replace = [](std::string text, const std::string& from, const std::string& to) {
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::string machine = kCompleteMachine;
    // The last case writes (8 << 20) + 1 = 8388609 bytes, one more than the 8388608 its report
    // names, so it sits right at the limit.
    const BrokenCase cases[] = {
        {"studio file gone", [](auto& t) { fs::remove(t.root / "common/machine.csb"); },
         "machine.csb", "missing studio file"},
        {"text that is not JSON", [](auto& t) { t.write("common/machine.csb", "{ not json"); },
         "machine.csb", "not a JSON studio document"},
        {"node of the wrong type",
         [&](auto& t) {
             // With its type taken out, the ring is reported as a plain "node".
             t.write("common/machine.csb", replace(machine, R"("type": "sprite", )", ""));
         },
         "machine.csb", "node \"tiantianquan\" is a \"node\", the game needs a \"sprite\""},
        {"timeline that does not move the ring",
         [&](auto& t) { t.write("common/machine.csb", replace(machine, "[100, 0]", "[0, 0]")); },
         "machine.csb", "timeline does not animate the position of \"tiantianquan\""},
        {"picture a sprite shows is gone",
         [](auto& t) { fs::remove(t.root / "common/ui/belt.png"); }, "machine.csb",
         "node \"tiantianquan\" shows picture \"ui/belt.png\", not in the pack"},
        {"picture path leaving the pack",
         [&](auto& t) {
             t.write("common/machine.csb", replace(machine, "ui/belt.png", "../belt.png"));
         },
         "machine.csb", "node \"tiantianquan\" shows picture \"../belt.png\", not in the pack"},
        {"picture that is no PNG", [](auto& t) { t.write("dount/ring.png", "GIF89a"); },
         "dount/ring.png", "picture \"dount/ring.png\" is not a PNG file"},
        {"sound gone", [](auto& t) { fs::remove(t.root / "sound/click_btn.mp3"); }, "click_btn.mp3",
         "missing sound"},
        {"members of the wrong types",
         [](auto& t) {
             // Nearly every member has the wrong JSON type, so the checker has to get through all
             // of them; only the report about the format is looked for.
             t.write("common/machine.csb", R"({"format": 5, "version": "1", "root": {
               "children": [{"name": 7, "type": 3}, {"name": "tiantianquan", "tag": "x"}]},
               "timeline": {"tracks": [{"path": 3, "property": [], "frames": [5, {"value": 1}]},
                 {"path": "tiantianquan", "property": "position", "frames": [5, "x"]}]}})");
         },
         "machine.csb", "\"format\" is not \"donut-studio\""},
        {"studio file larger than the game reads",
         [](auto& t) { t.write("common/machine.csb", std::string((8u << 20) + 1, ' ')); },
         "machine.csb", "larger than the game reads (8388608 bytes)"},
    };
    for (const BrokenCase& broken : cases) {
        // Puts the complete pack back before each fault. The cases touch none but the four files
        // written there, so nothing of one case reaches the next.
        SetUp();
        broken.breakPack(*this);
        const auto problems = check();
        bool found = false;
        for (const auto& problem : problems) {
            // File and text must match in the same problem. Other problems beside it are allowed,
            // since one fault can cause several reports.
            found = found || (problem.file == broken.file && problem.what == broken.report);
        }
        EXPECT_TRUE(found) << broken.fault << ":\n" << joined(problems);
        TearDown();
    }
}

TEST_F(PackCheckerTest, StrictCheckReportsFilesThatNothingNames) {
    write("common/ui/unused.png", kPng);
    const auto relaxed = check(false);
    EXPECT_TRUE(relaxed.empty()) << joined(relaxed);
    const auto strict = check(true);
    ASSERT_EQ(strict.size(), 1u) << joined(strict);
    // A leftover is filed under its path from the pack's root, folder included, as no table name
    // exists for it.
    EXPECT_EQ(strict[0].file, "common/ui/unused.png");
}

TEST_F(PackCheckerTest, NamesAreFoundThroughTheSearchFoldersInOrder) {
    // A bare name in the root wins over the same name in "common/".
    write("machine.csb", "{ not json");
    // The good copy in "common/" is still there. The single problem shows that the first match is
    // the one judged, with no falling back to a later folder when it is bad.
    const auto problems = check();
    ASSERT_EQ(problems.size(), 1u) << joined(problems);
    EXPECT_EQ(problems[0].what, "not a JSON studio document");
}

}  // namespace
