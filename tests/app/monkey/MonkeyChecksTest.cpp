// The checks the monkey makes after every event: the scene's single dialogs and copies, and the
// settings file reading back as the game's settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/donut/monkey/MonkeyChecks.h"
#include "engine/settings/SettingsStore.h"
#include "tests/support/TempFolder.h"

namespace {

using donut::BotNode;
using donut::MonkeyChecks;

// Builds visible nodes that share one box and differ only in their paths, since the paths are what
// these tests vary.
std::vector<BotNode> scene(std::initializer_list<const char*> paths) {
    std::vector<BotNode> nodes;
    for (const char* p : paths)
        nodes.push_back(BotNode{p, 0, 0, 10, 10, true});
    return nodes;
}

// One of each kind may be on the scene together. A copy counts whatever stands before its name and
// also with a trailing "#2", so the last scene has two dragged copies, while "x" is ignored.
TEST(MonkeyChecks, AtMostOneExitDialogAndOneDraggedCopy) {
    EXPECT_EQ(MonkeyChecks::sceneProblem(scene({"*/root", "tuichu_view", "*/*/drop_view"})), "");
    EXPECT_EQ(MonkeyChecks::sceneProblem(scene({"tuichu_view", "tuichu_view"})),
              "2 exit dialogs (\"tuichu_view\") on the scene, at most 1 may be");
    EXPECT_EQ(MonkeyChecks::sceneProblem(scene({"*/*/drop_view", "x", "*/*/drop_view#2"})),
              "2 dragged copies (\"drop_view\") on the scene, at most 1 may be");
}

// One row of the settings table. The problem text is a fragment to look for in the message, not
// the whole message.
struct SettingsCase {
    const char* name;
    const char* text;
    const char* problem;  // "" when it holds
};

void PrintTo(const SettingsCase& c, std::ostream* os) {
    *os << c.name;
}

class MonkeySettings : public ::testing::TestWithParam<SettingsCase> {};

// The store plays the running game, with one switch and one number, and each row's text plays the
// file on disk. The text is checked against the store, key by key as the file has them.
TEST_P(MonkeySettings, FileReadsBackAsTheGamesSettings) {
    engine::SettingsStore store;
    store.setBoolForKey("yinsi_agree", true);
    store.setIntegerForKey("achievement_num", 40);
    const SettingsCase& c = GetParam();
    const std::string problem = MonkeyChecks::settingsProblem(c.text, store);
    // An empty fragment would be found at position 0 of any message, so a row that expects no
    // problem needs an exact comparison with the empty text.
    if (std::string(c.problem).empty())
        EXPECT_EQ(problem, "");
    else
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
}

// The check runs in one direction. A key the file lacks is accepted, since it may not be written
// yet, but a key the store lacks is a problem. Types count too: true does not pass for the number
// 40, and a text or 40.5 is rejected as neither a switch nor a whole number.
INSTANTIATE_TEST_SUITE_P(
    All, MonkeySettings,
    ::testing::Values(
        SettingsCase{"same", R"({"yinsi_agree": true, "achievement_num": 40})", ""},
        SettingsCase{"a_key_not_written_yet", R"({"yinsi_agree": true})", ""},
        SettingsCase{"empty_object", "{}", ""},
        SettingsCase{"half_written", R"({"yinsi_agree": tr)", "no JSON"},
        SettingsCase{"empty_file", "", "no JSON"},
        SettingsCase{"a_list", "[1, 2]", "not an object"},
        SettingsCase{"a_number_lost", R"({"achievement_num": 30})", "\"achievement_num\" is 30"},
        SettingsCase{"a_switch_lost", R"({"yinsi_agree": false})", "\"yinsi_agree\" is false"},
        SettingsCase{"a_number_as_a_switch", R"({"achievement_num": true})",
                     "\"achievement_num\" is true"},
        SettingsCase{"a_text", R"({"yinsi_agree": "yes"})", "neither true/false"},
        SettingsCase{"a_fraction", R"({"achievement_num": 40.5})", "neither true/false"},
        SettingsCase{"a_key_the_game_lacks", R"({"other": 1})", "\"other\" is 1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The seen flag is both read and written, so one variable goes through all three calls. While it
// is false a missing file is accepted. A successful read sets it, and from then on the same
// missing file is reported.
TEST(MonkeyChecks, SettingsFileMayBeMissingOnlyUntilItWasSeen) {
    testsupport::TempFolder dir;
    engine::SettingsStore store;
    store.setIntegerForKey("level", 2);
    const std::string path = dir.file("settings.json");
    bool seen = false;
    EXPECT_EQ(MonkeyChecks::settingsFileProblem(path, store, &seen), "");
    EXPECT_FALSE(seen);
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next check reads it.
    std::ofstream(path) << R"({"level": 2})";
    EXPECT_EQ(MonkeyChecks::settingsFileProblem(path, store, &seen), "");
    EXPECT_TRUE(seen);
    std::filesystem::remove(path);
    EXPECT_NE(MonkeyChecks::settingsFileProblem(path, store, &seen).find("cannot be read"),
              std::string::npos);
}

TEST(MonkeyChecks, AFolderInPlaceOfTheSettingsFileIsUnreadable) {
    testsupport::TempFolder dir;
    engine::SettingsStore store;
    const std::string path = dir.file("settings.json");
    // The path now exists but cannot be read as a file. Although seen is still false, this must be
    // reported and not excused as a file that has yet to be written.
    std::filesystem::create_directory(path);
    bool seen = false;
    const std::string problem = MonkeyChecks::settingsFileProblem(path, store, &seen);
    EXPECT_NE(problem.find("cannot be read"), std::string::npos) << problem;
}

}  // namespace
