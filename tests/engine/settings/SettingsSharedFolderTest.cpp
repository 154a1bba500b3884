// Two programs on one data folder (a second window, a test run beside play) each write whole
// settings files of their own: every write lands, the file is never a mix, the last write wins,
// and a program opening the folder removes only what a write killed midway left.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/json/JsonDocument.h"
#include "engine/settings/SettingsStore.h"
#include "engine/settings/SettingsWriter.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/settings/TemporaryFiles.h"
#include "tests/support/ReadText.h"
#include "tests/support/TempFolder.h"

using engine::SettingsStore;
using engine::SettingsWriter;

namespace {

std::string textOf(const char* writer, int n) {
    return std::string("{\"writer\": \"") + writer + "\", \"n\": " + std::to_string(n) + "}\n";
}

}  // namespace

TEST(SettingsSharedFolder, TwoStoresWritingInTurnEachWriteLandsAndTheLastOneWins) {
    testsupport::TempFolder data;
    SettingsStore first, second;
    ASSERT_TRUE(first.open(data.path()));
    ASSERT_TRUE(second.open(data.path()));
    for (int i = 0; i < 100; ++i) {
        SettingsStore& store = i % 2 == 0 ? first : second;
        ASSERT_TRUE(store.setIntegerForKey("n", i));
        ASSERT_TRUE(store.setBoolForKey("first", &store == &first));
        ASSERT_TRUE(store.flush()) << "write " << i;
        SettingsStore reader;
        ASSERT_TRUE(reader.open(data.path())) << "write " << i;
        EXPECT_EQ(reader.getIntegerForKey("n", -1), i);
        EXPECT_EQ(reader.getBoolForKey("first", i % 2 != 0), i % 2 == 0);
    }
    EXPECT_TRUE(enginetest::settingsTemporaryFiles(data.path()).empty());
}

// Two writers put their texts on disk at the same time while a reader reads the file and a third
// party keeps cleaning the folder as an opening program does: no write fails, every read is one
// whole text, and the write made last is the file.
TEST(SettingsSharedFolder, WritersAtTheSameTimeNeverFailNorMixAndTheCleanerSparesTheirFiles) {
    testsupport::TempFolder data;
    const std::string path = data.file(SettingsStore::kFileName);
    SettingsWriter a, b;
    std::atomic<int> writes{0};
    a.setBeforeWrite([&] { ++writes; });
    b.setBeforeWrite([&] { ++writes; });
    std::atomic<bool> done{false};
    std::atomic<int> reads{0}, broken{0};
    std::string brokenText;
    std::thread reader([&] {
        while (!done) {
            const std::string text = testsupport::readText(path);
            if (text.empty())
                continue;  // not written yet
            const engine::JsonDocument doc = engine::JsonDocument::parse(text);
            if (!doc.ok() || !doc.root()["n"].isInteger()) {
                if (broken++ == 0)
                    brokenText = text;
            }
            ++reads;
        }
    });
    std::thread cleaner([&] {
        while (!done)
            SettingsWriter::removeStaleTemporaries(data.path(), SettingsStore::kFileName);
    });
    // Waiting for one writer at a time keeps the other one's write going meanwhile.
    for (int i = 0; i < 300; ++i) {
        a.submit(data.path(), path, textOf("a", i));
        b.submit(data.path(), path, textOf("b", i));
        (i % 2 == 0 ? a : b).wait();
    }
    a.wait();
    b.wait();
    a.submit(data.path(), path, textOf("a", -1));
    a.wait();
    done = true;
    reader.join();
    cleaner.join();

    std::string why;
    EXPECT_EQ(a.takeFailures(&why), 0u) << why;
    EXPECT_EQ(b.takeFailures(&why), 0u) << why;
    EXPECT_GE(writes.load(), 300);
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(broken.load(), 0) << brokenText;
    EXPECT_EQ(testsupport::readText(path), textOf("a", -1));
    EXPECT_TRUE(enginetest::settingsTemporaryFiles(data.path()).empty());
}

// What a write killed midway left is removed when a store opens the folder; the temporary file
// of a write in progress elsewhere (locked by its program) and whatever is no regular file stay.
TEST(SettingsSharedFolder, OpeningRemovesTheTemporaryFilesOfDeadWritesOnly) {
    testsupport::TempFolder data;
    data.write("settings.json", "{\"n\": 5}");
    data.write("settings.json.tmp", "{\"n\": ");             // an earlier version's fixed name
    data.write("settings.json.tmp-0123456789ab", "{\"n\"");  // unlocked: its program is gone
    data.write("settings.json.tmp-fedcba987654", "{");       // locked below: being written
    data.write("settings.json.tmpfile", "other");            // not one of the store's names
    std::filesystem::create_directory(data.file("settings.json.tmp-folder"));
    const int live = ::open(data.file("settings.json.tmp-fedcba987654").c_str(), O_RDONLY);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    {
        enginetest::LogCapture log(engine::LogLevel::Info);
        SettingsStore store;
        EXPECT_TRUE(store.open(data.path()));
        EXPECT_EQ(store.getIntegerForKey("n", 0), 5);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.count("removed 2 temporary files"), 1u) << log.lines[0];
    }
    EXPECT_EQ(enginetest::settingsTemporaryFiles(data.path()),
              (std::vector<std::string>{"settings.json.tmp-fedcba987654",
                                        "settings.json.tmp-folder", "settings.json.tmpfile"}));

    // Once its program lets go (or dies), the next open removes it too.
    ::close(live);
    SettingsStore again;
    EXPECT_TRUE(again.open(data.path()));
    EXPECT_EQ(enginetest::settingsTemporaryFiles(data.path()),
              (std::vector<std::string>{"settings.json.tmp-folder", "settings.json.tmpfile"}));
}
