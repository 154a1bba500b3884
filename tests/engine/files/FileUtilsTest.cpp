#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "engine/files/FileUtils.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/ReturnsInTime.h"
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

// A named pipe, a device or a folder where a file is expected is refused at once, unread: a read
// from any of them could block or never end.
TEST_F(FileUtilsTest, WhatIsNoRegularFileIsRefusedWithoutReadingFromIt) {
    const std::string pipe = assets.file("pipe.csb");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string folder = assets.file("folder.png");
    std::filesystem::create_directory(folder);
    for (const std::string& path : {pipe, std::string("/dev/zero"), folder}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(enginetest::returnsInTime([&] {
            std::string out;
            engine::FileUtils::readFile(path, &out);
        })) << "the read hung";
        enginetest::LogCapture log;
        std::string text = "stale";
        EXPECT_FALSE(engine::FileUtils::readFile(path, &text));
        EXPECT_TRUE(text.empty());
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.count("not a regular file") + log.count("a folder, not a file"), 1u);
        std::vector<uint8_t> bytes(3);
        std::string why;
        EXPECT_EQ(engine::FileUtils::readFileQuietly(path, &bytes, 1u << 30, &why),
                  engine::FileUtils::ReadStatus::NotAFile);
        EXPECT_TRUE(bytes.empty());
        EXPECT_FALSE(why.empty());
    }
    EXPECT_EQ(files->fullPathForFilename("pipe.csb"), "");  // never a search result either
}

TEST_F(FileUtilsTest, AFileOverTheLimitIsRefusedBeforeItIsRead) {
    const std::string path = assets.write("big.png", "x");
    std::filesystem::resize_file(path, (1u << 20) + 1);
    std::string why;
    std::vector<uint8_t> bytes;
    EXPECT_EQ(engine::FileUtils::readFileQuietly(path, &bytes, 1u << 20, &why),
              engine::FileUtils::ReadStatus::TooLarge);
    EXPECT_EQ(why, "larger than 1048576 bytes");
    EXPECT_EQ(engine::FileUtils::checkFile(path, 1u << 20),
              engine::FileUtils::ReadStatus::TooLarge);
    EXPECT_EQ(engine::FileUtils::readFileQuietly(path, &bytes, (1u << 20) + 1),
              engine::FileUtils::ReadStatus::Read);
    EXPECT_EQ(bytes.size(), (1u << 20) + 1);
    EXPECT_EQ(engine::FileUtils::checkFile(assets.file("none.png"), 10),
              engine::FileUtils::ReadStatus::NotFound);
}
