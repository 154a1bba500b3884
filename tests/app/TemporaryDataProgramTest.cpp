// The runs that play by themselves without --data-dir keep their settings in a temporary folder
// of their own and remove it at their end, so the player's own settings are never touched: at a
// normal end, after a stop signal and after an error alike.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "tests/app/support/ProgramProcess.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A home of its own for the program: HOME, XDG_DATA_HOME and TMPDIR inside `dir`, the player's
// settings file already there (so that any write to it shows).
class TemporaryDataProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(tmp());
        dir.write("xdg/donut/settings.json", kPlayersSettings);
    }
    std::string tmp() const { return dir.file("tmp"); }
    std::string playersSettings() const { return dir.file("xdg/donut/settings.json"); }
    // The program with `args` (no --data-dir) in that environment.
    std::vector<std::string> command(const std::vector<std::string>& args) const {
        std::vector<std::string> c = {"/usr/bin/env",
                                      "HOME=" + dir.file("home"),
                                      "XDG_DATA_HOME=" + dir.file("xdg"),
                                      "TMPDIR=" + tmp(),
                                      DONUT_PROGRAM,
                                      "--headless",
                                      "--window",
                                      "540x960",
                                      "--seed",
                                      "1"};
        c.insert(c.end(), args.begin(), args.end());
        return c;
    }
    std::string log() const {
        std::string text;
        engine::FileUtils::readFile(dir.file("stderr.txt"), &text);
        return text;
    }
    // What is left in the temporary folder, one name a line.
    std::string leftInTmp() const {
        std::string names;
        for (const auto& entry : fs::directory_iterator(tmp()))
            names += entry.path().filename().string() + "\n";
        return names;
    }
    void expectThePlayersSettingsUntouched() const {
        std::string now;
        EXPECT_TRUE(engine::FileUtils::readFile(playersSettings(), &now));
        EXPECT_EQ(now, kPlayersSettings);
        EXPECT_FALSE(fs::exists(dir.file("home/.local/share/donut")));
    }

    static constexpr const char* kPlayersSettings = "{\n  \"achievementNum\": 7\n}\n";
    testsupport::TempFolder dir;
};

struct SelfPlay {
    const char* name;
    std::vector<std::string> args;
};

void PrintTo(const SelfPlay& c, std::ostream* os) {
    *os << c.name;
}

class TemporaryDataSelfPlay : public TemporaryDataProgram,
                              public ::testing::WithParamInterface<SelfPlay> {};

TEST_P(TemporaryDataSelfPlay, PlaysFromAFreshFolderThatIsGoneAtTheEnd) {
    std::vector<std::string> args = GetParam().args;
    for (std::string& a : args) {
        if (a.empty())
            a = dir.file("profile.json");  // the one file the run is asked to leave
    }
    ProgramProcess game(command(args), dir.file("stderr.txt"));
    ASSERT_TRUE(game.started());
    game.closeInput();
    const int status = game.wait();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log();
    // It played from a folder of its own under TMPDIR...
    EXPECT_NE(log().find("data \"" + tmp() + "/donut-data-"), std::string::npos) << log();
    EXPECT_NE(log().find("(temporary, removed at the end)"), std::string::npos) << log();
    // ... which is gone, and the player's settings are as they were.
    EXPECT_EQ(leftInTmp(), "");
    expectThePlayersSettingsUntouched();
}

INSTANTIATE_TEST_SUITE_P(Runs, TemporaryDataSelfPlay,
                         ::testing::Values(SelfPlay{"Autoplay", {"--autoplay", "--model", "2"}},
                                           SelfPlay{"Monkey", {"--monkey", "100"}},
                                           SelfPlay{"Profile",
                                                    {"--autoplay", "--profile", "", "--no-draw"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TemporaryDataProgram, AStopSignalStillRemovesTheFolder) {
    ProgramProcess game(command({"--autoplay", "--levels", "100"}), dir.file("stderr.txt"));
    ASSERT_TRUE(game.started());
    game.closeInput();
    std::string firstLevel;
    ASSERT_TRUE(game.readLine(&firstLevel)) << log();
    ASSERT_NE(leftInTmp(), "") << "the run's folder is there while it plays";
    game.signal(SIGTERM);
    const int status = game.wait();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM) << log();
    EXPECT_EQ(leftInTmp(), "");
    expectThePlayersSettingsUntouched();
}

TEST_F(TemporaryDataProgram, AnErrorAtStartStillRemovesTheFolder) {
    dir.write("empty/readme.txt", "no assets here");
    ProgramProcess game(command({"--autoplay", "--assets", dir.file("empty")}),
                        dir.file("stderr.txt"));
    ASSERT_TRUE(game.started());
    game.closeInput();
    const int status = game.wait();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 2) << log();
    EXPECT_NE(log().find("lacks what the game needs"), std::string::npos) << log();
    EXPECT_EQ(leftInTmp(), "");
    expectThePlayersSettingsUntouched();
}

TEST_F(TemporaryDataProgram, WithADataFolderTheRunUsesItAndLeavesItThere) {
    ProgramProcess game(command({"--autoplay", "--data-dir", dir.file("mine")}),
                        dir.file("stderr.txt"));
    ASSERT_TRUE(game.started());
    game.closeInput();
    const int status = game.wait();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log();
    EXPECT_TRUE(fs::exists(dir.file("mine/settings.json")));
    EXPECT_EQ(log().find("(temporary"), std::string::npos) << log();
    EXPECT_EQ(leftInTmp(), "");
}

}  // namespace
