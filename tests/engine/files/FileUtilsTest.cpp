#include <gtest/gtest.h>

#include "engine/files/FileUtils.h"
#include "tests/engine/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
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
    EXPECT_EQ(files->getStringFromFile("c.csb"), "root c");
    EXPECT_EQ(files->fullPathForFilename("b.mp3"), assets.path() + "/sound/b.mp3");
}

TEST_F(FileUtilsTest, AFolderIsNoFileAndAMissingNameResolvesToNothing) {
    assets.write("common/dir/x.txt", "x");
    files->addSearchPath("common");
    EXPECT_EQ(files->fullPathForFilename("dir"), "");
    EXPECT_EQ(files->fullPathForFilename("nothing.png"), "");
    EXPECT_FALSE(files->isFileExist(""));
}

TEST_F(FileUtilsTest, WholeFileReadsKeepEveryByte) {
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
        std::string out = "stale";
        EXPECT_FALSE(files->getContents(name, &out, 50));
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(log.lines.size(), 1u) << name;
    }
}

TEST_F(FileUtilsTest, AnAbsoluteNameIsUsedAsItStands) {
    const std::string path = assets.write("elsewhere/x.txt", "abs");
    EXPECT_EQ(files->fullPathForFilename(path), path);
}

TEST_F(FileUtilsTest, TheWritablePathEndsWithASlash) {
    EXPECT_EQ(files->getWritablePath(), "");
    files->setWritablePath("/tmp/donut-data");
    EXPECT_EQ(files->getWritablePath(), "/tmp/donut-data/");
}
