/*
 * Checks how a settings store loads its JSON file, writes changes back and behaves when the file
 * or its folder is unusable. Each test has a temporary folder of its own, usually puts a file
 * there first, opens a store on it, then looks at the returned values, the log and what is left on
 * disk. Two kinds of bad file are told apart: one whose content is no good is moved aside and the
 * store goes on writing, while one that cannot be read stays put and the store writes nothing.
 * Changes reach the disk on a writer thread, so a test calls flush() before it reads the file of a
 * store that is still open.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/settings/SettingsStore.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/ReturnsInTime.h"
#include "tests/engine/settings/TemporaryFiles.h"
#include "tests/support/ReadText.h"
#include "tests/support/TempFolder.h"

using engine::SettingsStore;

namespace {

using testsupport::readText;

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

// There is no flush() here: the first store's destruction at the end of the inner block has to
// leave all three values on disk before the second store opens the folder.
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
    ASSERT_TRUE(store.flush());
    const std::string text = readText(data.file("settings.json"));
    EXPECT_NE(text.find("\"has_pingfen\": true"), std::string::npos) << text;
    EXPECT_NE(text.find("\"achievementNum\": 5"), std::string::npos) << text;
    EXPECT_TRUE(enginetest::settingsTemporaryFiles(data.path()).empty());
}

// A value of a type the store does not keep (text, a fraction, a number out of range) does not
// make the file corrupt: open() still succeeds and only that key is missing. Nor is one type
// converted to another: "b" is true, yet read as an integer it gives the fallback -1, not 1.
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
    // Cut off in the middle of a value, valid JSON whose root is not an object, an empty file, and
    // bytes that are no JSON. The empty file counts as corrupt, whereas a missing one opens
    // normally.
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
        EXPECT_TRUE(store.flush());
        // The whole text is compared, so nothing of the broken file may be carried over into the
        // new one.
        EXPECT_EQ(readText(data.file("settings.json")), "{\n  \"yinsi_agree\": true\n}\n");
        EXPECT_EQ(readText(data.file("settings.json.corrupt")), text);
    }
}

TEST(SettingsStore, AFileWithANulAndTrailingGarbageIsCorrupt) {
    // The length is given because a string built from the bare literal would end at the NUL,
    // leaving a valid file: 21 bytes of JSON, the NUL and 7 bytes of garbage make 29.
    const std::string text("{\"yinsi_agree\": true}\0garbage", 29);
    testsupport::TempFolder data;
    data.write("settings.json", text);
    enginetest::LogCapture log;
    SettingsStore store;
    EXPECT_FALSE(store.open(data.path()));
    EXPECT_FALSE(store.getBoolForKey("yinsi_agree", false));
    EXPECT_EQ(log.count("NUL byte"), 1u);
    EXPECT_EQ(readText(data.file("settings.json.corrupt")), text);
}

TEST(SettingsStore, AnEarlierKeptFileIsNeverOverwritten) {
    testsupport::TempFolder data;
    data.write("settings.json.corrupt", "first");
    data.write("settings.json", "second");
    SettingsStore store;
    store.open(data.path());
    EXPECT_EQ(readText(data.file("settings.json.corrupt")), "first");
    // With the plain name taken, the newly kept file gets a number, starting at 2.
    EXPECT_EQ(readText(data.file("settings.json.corrupt-2")), "second");
}

TEST(SettingsStore, AFolderThatCannotBeMadeKeepsValuesInMemory) {
    testsupport::TempFolder data;
    const std::string notAFolder = data.write("plain-file", "x");
    SettingsStore store;
    enginetest::LogCapture log;
    EXPECT_FALSE(store.open(notAFolder));
    // False means that the value will not reach the disk, not that it was refused: the read below
    // still gives 2.
    EXPECT_FALSE(store.setIntegerForKey("language", 2));
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(store.getIntegerForKey("language", 0), 2);
    EXPECT_EQ(log.lines.size(), 1u);  // the folder, once; no write was tried
}

// Whatever stands at the file's place and cannot be read stays exactly as it was: the run uses
// the defaults, keeps changes in memory and writes nothing, with one log line.
TEST(SettingsStore, AFileThatCannotBeReadIsLeftAloneAndNeverOverwritten) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::function<bool(const std::string& path)> make;  // false: the case cannot be set up
        // Run after the store has tried to open, set and flush. It may alter the file in order to
        // look at it, as the last case does when it gives back read permission.
        std::function<bool(const std::string& path)> unchanged;
    };
    const std::string saved = R"({"achievementNum": 40, "yinsi_agree": true})";
    const Case cases[] = {
        {"a folder in its place", [](const std::string& p) { return fs::create_directory(p); },
         [](const std::string& p) { return fs::is_directory(p) && fs::is_empty(p); }},
        {"a named pipe in its place",
         [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; },
         [](const std::string& p) { return fs::is_fifo(p); }},
        {"a file without read permission",
         [&](const std::string& p) {
             // The unnamed stream closes at the end of this statement, so the text is in the file
             // before the permissions change. Mode 0200 still allows writing, so a store that
             // wrote in place would succeed and the comparison with the saved text would show it.
             std::ofstream(p) << saved;
             // Permissions do not bind the superuser: the case says nothing then.
             return ::geteuid() != 0 && ::chmod(p.c_str(), 0200) == 0;
         },
         [&](const std::string& p) {
             ::chmod(p.c_str(), 0600);
             return readText(p) == saved;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder data;
        const std::string path = data.file("settings.json");
        if (!c.make(path))
            continue;
        // Opening a named pipe for reading can block until something opens it for writing, so a
        // first open runs under a time limit. It comes before the log capture, which must count
        // the second store's line alone.
        ASSERT_TRUE(enginetest::returnsInTime([&] { SettingsStore().open(data.path()); }))
            << "opening the store hung";
        enginetest::LogCapture log;
        SettingsStore store;
        EXPECT_FALSE(store.open(data.path()));
        // The default, not the 40 that the file without read permission holds.
        EXPECT_EQ(store.getIntegerForKey("achievementNum", 0), 0);
        EXPECT_FALSE(store.setIntegerForKey("achievementNum", 50));
        EXPECT_FALSE(store.setBoolForKey("yinsi_agree", false));
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(store.getIntegerForKey("achievementNum", 0), 50);  // kept in memory
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.count("cannot read"), 1u);
        EXPECT_TRUE(c.unchanged(path));
        EXPECT_FALSE(fs::exists(data.file("settings.json.corrupt")));
        EXPECT_TRUE(enginetest::settingsTemporaryFiles(data.path()).empty());
    }
}

TEST(SettingsStore, AFileTooLargeToBeSettingsIsKeptAsideUnread) {
    testsupport::TempFolder data;
    const std::string path = data.write("settings.json", "{}");
    // One byte over the limit, the smallest size that must be turned away; the added bytes are
    // zeros.
    std::filesystem::resize_file(path, SettingsStore::kMaxFileBytes + 1);
    enginetest::LogCapture log;
    SettingsStore store;
    EXPECT_FALSE(store.open(data.path()));
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(data.file("settings.json.corrupt")),
              SettingsStore::kMaxFileBytes + 1);
    EXPECT_TRUE(store.setIntegerForKey("language", 3));
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(readText(path), "{\n  \"language\": 3\n}\n");
}
