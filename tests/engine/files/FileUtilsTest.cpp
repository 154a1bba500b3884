/*
 * Checks how names are resolved to files and how files are read, against real files in a temporary
 * folder. The object under test is one shared instance, so the fixture resets it before and after
 * a test and points its asset root at a folder of that test's own. A name goes through the search
 * paths in order, and a hit is remembered until the paths change. The later tests read by full
 * path and look at limits, missing files and things that are no regular file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "engine/files/FileUtils.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/ReturnsInTime.h"
#include "tests/support/TempFolder.h"

namespace {

class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The reset has to come first: it puts the root back to ".", so the other order would lose
        // the folder set here.
        files->reset();
        files->setAssetRoot(assets.path());
    }
    void TearDown() override { files->reset(); }

    testsupport::TempFolder assets;
    engine::FileUtils* files = engine::FileUtils::getInstance();
};

}  // namespace

TEST_F(FileUtilsTest, SearchPathsAreAppendedInOrderAfterTheAssetRoot) {
    files->addSearchPath("common");
    files->addSearchPath("sound");
    files->addSearchPath("common");  // present already
    // The empty entry is the asset root itself and stays in front. Adding "common" a second time
    // neither repeats it nor moves it.
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{"", "common", "sound"}));
}

TEST_F(FileUtilsTest, TheFirstSearchPathHoldingTheNameWins) {
    assets.write("common/a.png", "common");
    assets.write("sound/a.png", "sound");
    assets.write("sound/b.mp3", "sound b");
    assets.write("c.csb", "root c");
    files->addSearchPath("common");
    files->addSearchPath("sound");
    EXPECT_EQ(files->getStringFromFile("a.png"), "common");
    EXPECT_EQ(files->getStringFromFile("b.mp3"), "sound b");
    // c.csb lies in the root alone, so it is found through the empty first entry.
    EXPECT_EQ(files->getStringFromFile("c.csb"), "root c");
    EXPECT_EQ(files->fullPathForFilename("b.mp3"), assets.path() + "/sound/b.mp3");
}

TEST_F(FileUtilsTest, AFolderIsNoFileAndAMissingNameResolvesToNothing) {
    assets.write("common/dir/x.txt", "x");
    files->addSearchPath("common");
    // common/dir does exist, but as a folder, so the search passes over it just as it does a
    // missing name.
    EXPECT_EQ(files->fullPathForFilename("dir"), "");
    EXPECT_EQ(files->fullPathForFilename("nothing.png"), "");
    EXPECT_FALSE(files->isFileExist(""));
}

// A found name is not looked up on the disk again until the paths change: a file of the same
// name put later into an earlier search path is seen only after a change of the paths.
TEST_F(FileUtilsTest, AFoundNameIsRememberedUntilThePathsChange) {
    struct Case {
        const char* change;
        std::function<void(engine::FileUtils*, const std::string& root)> apply;
    };
    // Two of the changes set the very values already in force, so it is the call that drops the
    // remembered names, not a difference in the paths.
    const Case cases[] = {
        {"the same asset root again", [](auto* f, const auto& root) { f->setAssetRoot(root); }},
        {"the search paths set",
         [](auto* f, const auto&) {
             f->setSearchPaths({"", "common"});
         }},
        {"a search path added", [](auto* f, const auto&) { f->addSearchPath("sound"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // A new folder for each case: the a.png written to the root at the end of one case would
        // otherwise be found first in the next.
        testsupport::TempFolder root;
        files->setAssetRoot(root.path());
        files->setSearchPaths({"", "common"});
        const std::string later = root.write("common/a.png", "common");
        EXPECT_EQ(files->fullPathForFilename("a.png"), later);
        const std::string earlier = root.write("a.png", "root");
        // The root comes before "common" in the order, so a new search would give the other file;
        // the old answer shows that none was made.
        EXPECT_EQ(files->fullPathForFilename("a.png"), later);
        EXPECT_EQ(files->getStringFromFile("a.png"), "common");
        c.apply(files, root.path());
        EXPECT_EQ(files->fullPathForFilename("a.png"), earlier);
        EXPECT_EQ(files->getStringFromFile("a.png"), "root");
    }
}

TEST_F(FileUtilsTest, ANameFoundNowhereIsLookedUpAgainAndTheResetForgetsFoundNames) {
    EXPECT_EQ(files->fullPathForFilename("b.png"), "");
    const std::string b = assets.write("b.png", "b");
    // The miss above was not remembered, so a file written afterwards is found without any change
    // of the paths.
    EXPECT_EQ(files->fullPathForFilename("b.png"), b);
    EXPECT_EQ(files->foundNameCount(), 1u);
    files->reset();
    EXPECT_EQ(files->foundNameCount(), 0u);
    EXPECT_EQ(files->fullPathForFilename("b.png"), "");  // the root is "." again
}

TEST_F(FileUtilsTest, TheRememberedNamesAreBounded) {
    // One name over the limit, so the last round would break the bound if names were only ever
    // added.
    const size_t names = engine::FileUtils::kMaxFoundNames + 1;
    for (size_t i = 0; i < names; ++i) {
        const std::string name = "p" + std::to_string(i);
        assets.write(name, "");
        ASSERT_FALSE(files->fullPathForFilename(name).empty());
        ASSERT_LE(files->foundNameCount(), engine::FileUtils::kMaxFoundNames);
    }
    // The first name must resolve correctly whether it is still remembered or has to be looked up
    // again.
    EXPECT_EQ(files->fullPathForFilename("p0"), assets.path() + "/p0");
}

TEST_F(FileUtilsTest, WholeFileReadsKeepEveryByte) {
    // The length is given because the text holds a zero byte; without it the string would end
    // after "a".
    const std::string bytes("a\0b\r\n\xff", 6);
    assets.write("bin.dat", bytes);
    std::string out;
    ASSERT_TRUE(files->getContents("bin.dat", &out));
    EXPECT_EQ(out, bytes);
}

TEST_F(FileUtilsTest, AMissingOrOversizedFileGivesFalseAndOneLogLine) {
    assets.write("big.dat", std::string(100, 'x'));
    for (const char* name : {"missing.dat", "big.dat"}) {
        enginetest::LogCapture log;
        // Filled beforehand, so that an empty string afterwards proves a failed read clears the
        // output.
        std::string out = "stale";
        // The limit of 50 refuses big.dat with its 100 bytes; missing.dat fails whatever the
        // limit.
        EXPECT_FALSE(files->getContents(name, &out, 50));
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(log.lines.size(), 1u) << name;
    }
}

TEST_F(FileUtilsTest, AnAbsoluteNameIsUsedAsItStands) {
    const std::string path = assets.write("elsewhere/x.txt", "abs");
    // The folder "elsewhere" is in no search path, and the root is not put in front of the name.
    EXPECT_EQ(files->fullPathForFilename(path), path);
}

TEST_F(FileUtilsTest, TheWritablePathEndsWithASlash) {
    EXPECT_EQ(files->getWritablePath(), "");
    files->setWritablePath("/tmp/donut-data");
    EXPECT_EQ(files->getWritablePath(), "/tmp/donut-data/");
}

// A named pipe, a device or a folder where a file is expected is refused at once, unread: a read
// from any of them could block or never end.
TEST_F(FileUtilsTest, WhatIsNoRegularFileIsRefusedWithoutReadingFromIt) {
    const std::string pipe = assets.file("pipe.csb");
    // Nothing ever opens this pipe for writing, so an ordinary open for reading would wait for
    // good.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string folder = assets.file("folder.png");
    std::filesystem::create_directory(folder);
    for (const std::string& path : {pipe, std::string("/dev/zero"), folder}) {
        SCOPED_TRACE(path);
        // The first read runs under a time limit, so a hang fails the test here; the unguarded
        // reads below are reached only once this one has returned.
        ASSERT_TRUE(enginetest::returnsInTime([&] {
            std::string out;
            engine::FileUtils::readFile(path, &out);
        })) << "the read hung";
        enginetest::LogCapture log;
        std::string text = "stale";
        EXPECT_FALSE(engine::FileUtils::readFile(path, &text));
        EXPECT_TRUE(text.empty());
        EXPECT_EQ(log.lines.size(), 1u);
        // Either wording will do, but there must be exactly one such line.
        EXPECT_EQ(log.count("not a regular file") + log.count("a folder, not a file"), 1u);
        std::vector<uint8_t> bytes(3);
        std::string why;
        // The limit of 1 GiB keeps size from being the reason for the refusal.
        EXPECT_EQ(engine::FileUtils::readFileQuietly(path, &bytes, 1u << 30, &why),
                  engine::FileUtils::ReadStatus::NotAFile);
        EXPECT_TRUE(bytes.empty());
        EXPECT_FALSE(why.empty());
    }
    EXPECT_EQ(files->fullPathForFilename("pipe.csb"), "");  // never a search result either
}

TEST_F(FileUtilsTest, AFileOverTheLimitIsRefusedBeforeItIsRead) {
    const std::string path = assets.write("big.png", "x");
    // Stretches the one-byte file to 1048577 bytes, one more than the limit used below.
    std::filesystem::resize_file(path, (1u << 20) + 1);
    std::string why;
    std::vector<uint8_t> bytes;
    EXPECT_EQ(engine::FileUtils::readFileQuietly(path, &bytes, 1u << 20, &why),
              engine::FileUtils::ReadStatus::TooLarge);
    EXPECT_EQ(why, "larger than 1048576 bytes");
    EXPECT_EQ(engine::FileUtils::checkFile(path, 1u << 20),
              engine::FileUtils::ReadStatus::TooLarge);
    // The limit itself is allowed: the same file is read whole once the limit equals its size.
    EXPECT_EQ(engine::FileUtils::readFileQuietly(path, &bytes, (1u << 20) + 1),
              engine::FileUtils::ReadStatus::Read);
    EXPECT_EQ(bytes.size(), (1u << 20) + 1);
    EXPECT_EQ(engine::FileUtils::checkFile(assets.file("none.png"), 10),
              engine::FileUtils::ReadStatus::NotFound);
}
