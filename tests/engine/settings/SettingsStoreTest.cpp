#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/settings/SettingsStore.h"
#include "tests/engine/LogCapture.h"
#include "tests/support/TempFolder.h"

using engine::SettingsStore;

namespace {

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TEST(SettingsStore, AMissingFileGivesTheDefaults) {
    testsupport::TempFolder data;
    SettingsStore store;
    EXPECT_TRUE(store.open(data.path()));
    EXPECT_FALSE(store.getBoolForKey("yinsi_agree", false));
    EXPECT_EQ(store.getIntegerForKey("achievementNum", 0), 0);
    EXPECT_EQ(store.getIntegerForKey("language", 7), 7);
    EXPECT_FALSE(std::filesystem::exists(data.file("settings.json")));  // loading writes nothing
}

TEST(SettingsStore, ValuesAreWrittenThroughAndReadBackAfterARestart) {
    testsupport::TempFolder data;
    {
        SettingsStore store;
        store.open(data.path());
        EXPECT_TRUE(store.setBoolForKey("yinsi_agree", true));
        EXPECT_TRUE(store.setIntegerForKey("achievementNum", 42));
        EXPECT_TRUE(store.setIntegerForKey("language", -3));
    }
    SettingsStore again;
    EXPECT_TRUE(again.open(data.path()));
    EXPECT_TRUE(again.getBoolForKey("yinsi_agree", false));
    EXPECT_EQ(again.getIntegerForKey("achievementNum", 0), 42);
    EXPECT_EQ(again.getIntegerForKey("language", 0), -3);
}

TEST(SettingsStore, TheFileIsReadableJsonWithoutLeftoverTemporaryFile) {
    testsupport::TempFolder data;
    SettingsStore store;
    store.open(data.path());
    store.setBoolForKey("has_pingfen", true);
    store.setIntegerForKey("achievementNum", 5);
    const std::string text = readText(data.file("settings.json"));
    EXPECT_NE(text.find("\"has_pingfen\": true"), std::string::npos) << text;
    EXPECT_NE(text.find("\"achievementNum\": 5"), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(data.file("settings.json.tmp")));
}

TEST(SettingsStore, AValueOfAnotherTypeReadsAsTheFallback) {
    testsupport::TempFolder data;
    data.write("settings.json", R"({"a": 3, "b": true, "c": "text", "d": 1.5, "e": 1e12})");
    SettingsStore store;
    EXPECT_TRUE(store.open(data.path()));
    EXPECT_TRUE(store.getBoolForKey("a", true));
    EXPECT_EQ(store.getIntegerForKey("b", -1), -1);
    EXPECT_EQ(store.getIntegerForKey("a", 0), 3);
    EXPECT_FALSE(store.hasKey("c"));
    EXPECT_FALSE(store.hasKey("d"));
    EXPECT_FALSE(store.hasKey("e"));  // does not fit an integer
}

TEST(SettingsStore, ACorruptFileGivesTheDefaultsAndIsKeptAsideWithOneLogLine) {
    const char* cases[] = {"{\"yinsi_agree\": tr", "[1, 2]", "", "\x01\x02garbage"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        testsupport::TempFolder data;
        data.write("settings.json", text);
        enginetest::LogCapture log;
        SettingsStore store;
        EXPECT_FALSE(store.open(data.path()));
        EXPECT_FALSE(store.getBoolForKey("yinsi_agree", false));
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(readText(data.file("settings.json.corrupt")), text);
        // The store works on and writes a fresh file beside the kept one.
        EXPECT_TRUE(store.setBoolForKey("yinsi_agree", true));
        EXPECT_EQ(readText(data.file("settings.json.corrupt")), text);
    }
}

TEST(SettingsStore, AnEarlierKeptFileIsNeverOverwritten) {
    testsupport::TempFolder data;
    data.write("settings.json.corrupt", "first");
    data.write("settings.json", "second");
    SettingsStore store;
    store.open(data.path());
    EXPECT_EQ(readText(data.file("settings.json.corrupt")), "first");
    EXPECT_EQ(readText(data.file("settings.json.corrupt-2")), "second");
}

TEST(SettingsStore, AFolderThatCannotBeMadeKeepsValuesInMemory) {
    testsupport::TempFolder data;
    const std::string notAFolder = data.write("plain-file", "x");
    SettingsStore store;
    EXPECT_FALSE(store.open(notAFolder));
    EXPECT_FALSE(store.setIntegerForKey("language", 2));
    EXPECT_EQ(store.getIntegerForKey("language", 0), 2);
}
