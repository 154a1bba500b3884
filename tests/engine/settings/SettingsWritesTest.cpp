// The settings file is written on the store's own thread: changes return at once, the file
// follows, and the frame loop hears of a failed write.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <semaphore>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/ResetRegistry.h"
#include "engine/frame/Director.h"
#include "engine/settings/SettingsStore.h"
#include "tests/engine/settings/TemporaryFiles.h"
#include "tests/support/ReadText.h"
#include "tests/support/TempFolder.h"

using engine::SettingsStore;

namespace {

using testsupport::readText;

// Holds the store's first write on the writer thread, before it opens a file, until released;
// counts every write.
struct HeldWrite {
    std::binary_semaphore entered{0};
    std::binary_semaphore release{0};
    std::atomic<int> writes{0};

    std::function<void()> hook() {
        return [this] {
            if (++writes == 1) {
                entered.release();
                release.acquire();
            }
        };
    }
};

// The threads of this process.
size_t threadCount() {
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

// Log lines with the thread that logged them.
class ThreadLog {
  public:
    ThreadLog() : before_(engine::Log::level()) {
        engine::Log::setLevel(engine::LogLevel::Warning);
        engine::Log::setSink([this](engine::LogLevel, const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.emplace_back(std::this_thread::get_id(), line);
        });
    }
    ~ThreadLog() {
        engine::Log::setSink({});
        engine::Log::setLevel(before_);
    }
    std::vector<std::pair<std::thread::id, std::string>> lines() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }

  private:
    engine::LogLevel before_;
    std::mutex mutex_;
    std::vector<std::pair<std::thread::id, std::string>> lines_;
};

}  // namespace

TEST(SettingsWrites, ManyChangesInARowEndWithTheLastValuesOnDisk) {
    testsupport::TempFolder data;
    SettingsStore store;
    ASSERT_TRUE(store.open(data.path()));
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(store.setIntegerForKey("k" + std::to_string(i % 5), i));
        ASSERT_TRUE(store.setBoolForKey("even", i % 2 == 0));
    }
    ASSERT_TRUE(store.deleteValueForKey("k0"));
    ASSERT_TRUE(store.flush());
    EXPECT_FALSE(store.isWriting());
    EXPECT_EQ(
        readText(data.file("settings.json")),
        "{\n  \"even\": false,\n  \"k1\": 196,\n  \"k2\": 197,\n  \"k3\": 198,\n  \"k4\": 199\n"
        "}\n");
    EXPECT_TRUE(enginetest::settingsTemporaryFiles(data.path()).empty());
}

TEST(SettingsWrites, ChangesMadeWhileAWriteIsInProgressGoTogetherInTheNextWrite) {
    testsupport::TempFolder data;
    SettingsStore store;
    ASSERT_TRUE(store.open(data.path()));
    HeldWrite held;
    store.setBeforeWriteForTesting(held.hook());

    EXPECT_TRUE(store.setIntegerForKey("points", 10));
    held.entered.acquire();
    // The first write stands still; the changes return all the same.
    EXPECT_TRUE(store.isWriting());
    EXPECT_TRUE(store.setIntegerForKey("points", 20));
    EXPECT_TRUE(store.setBoolForKey("rated", true));
    EXPECT_TRUE(store.setIntegerForKey("points", 30));
    EXPECT_EQ(store.getIntegerForKey("points", 0), 30);
    EXPECT_FALSE(std::filesystem::exists(data.file("settings.json")));
    held.release.release();

    ASSERT_TRUE(store.flush());
    EXPECT_EQ(held.writes.load(), 2);  // the held one, then one with the three changes
    SettingsStore again;
    ASSERT_TRUE(again.open(data.path()));
    EXPECT_EQ(again.getIntegerForKey("points", 0), 30);
    EXPECT_TRUE(again.getBoolForKey("rated", false));
}

TEST(SettingsWrites, AFailedWriteIsLoggedOnceOnTheFrameLoopAndTheValueKept) {
    testsupport::TempFolder data;
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    SettingsStore store;
    ASSERT_TRUE(store.open(data.path()));
    // A plain file where the folder was: the write fails, whoever runs the test.
    std::filesystem::remove_all(data.path());
    std::ofstream(data.path()) << "x";
    ThreadLog log;

    EXPECT_TRUE(store.setIntegerForKey("points", 7));
    while (store.isWriting())
        std::this_thread::yield();
    EXPECT_TRUE(log.lines().empty()) << "logged off the frame loop";
    director->step(1.0f / 60);
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, std::this_thread::get_id());
    EXPECT_NE(lines[0].second.find("cannot write"), std::string::npos) << lines[0].second;
    EXPECT_NE(lines[0].second.find("settings.json.tmp"), std::string::npos) << lines[0].second;
    director->step(1.0f / 60);
    EXPECT_FALSE(store.flush());  // the file does not hold the values
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(store.getIntegerForKey("points", 0), 7);

    // Once the disk takes writes again, the next change brings every value to the file.
    std::filesystem::remove(data.path());
    std::filesystem::create_directory(data.path());
    EXPECT_TRUE(store.setBoolForKey("rated", true));
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(readText(data.file("settings.json")), "{\n  \"points\": 7,\n  \"rated\": true\n}\n");
    director->reset();
}

// Closing, opening another folder, the reset for tests and the end of the store each let the
// writes handed over land first, end the writer thread, and write nothing into the folder after.
TEST(SettingsWrites, WritesStillPendingLandBeforeTheStoreLetsGoOfItsFile) {
    struct Case {
        const char* what;
        bool instance;  // the game's store, or one of the test's own
        std::function<void(std::unique_ptr<SettingsStore>&, SettingsStore*, const std::string&)>
            end;
        size_t writersAfter;  // the writer of the other folder runs
    };
    const Case cases[] = {
        {"close", false, [](auto&, SettingsStore* s, const std::string&) { s->close(); }, 0},
        {"open of another folder", false,
         [](auto&, SettingsStore* s, const std::string& other) { EXPECT_TRUE(s->open(other)); }, 1},
        {"the reset for tests", true,
         [](auto&, SettingsStore*, const std::string&) { engine::ResetRegistry::resetAll(); }, 0},
        {"the store's end", false,
         [](auto& own, SettingsStore*, const std::string&) { own.reset(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder data, other;
        auto own = std::make_unique<SettingsStore>();
        SettingsStore* store = c.instance ? SettingsStore::getInstance() : own.get();
        const size_t threads = threadCount();
        ASSERT_TRUE(store->open(data.path()));
        HeldWrite held;
        store->setBeforeWriteForTesting(held.hook());

        EXPECT_TRUE(store->setIntegerForKey("points", 1));
        held.entered.acquire();
        EXPECT_TRUE(store->setIntegerForKey("points", 2));
        EXPECT_TRUE(store->setBoolForKey("rated", true));
        held.release.release();
        c.end(own, store, other.path());

        EXPECT_EQ(held.writes.load(), 2);
        EXPECT_EQ(threadCount(), threads + c.writersAfter);
        const std::string landed = readText(data.file("settings.json"));
        EXPECT_EQ(landed, "{\n  \"points\": 2,\n  \"rated\": true\n}\n");
        if (c.instance || own) {
            store->setIntegerForKey("points", 3);
            store->flush();
            EXPECT_EQ(readText(data.file("settings.json")), landed);
            store->setBeforeWriteForTesting({});
            store->close();
        }
    }
}

// The writer thread starts when the store opens a file it may write, so that the player's first
// change (the consent, on a first start) costs its frame no thread start; a store that may not
// write its file starts none.
TEST(SettingsWrites, TheWriterRunsFromTheOpenSoTheFirstChangeStartsNoThread) {
    testsupport::TempFolder data;
    const std::string notAFolder = data.write("plain-file", "x");
    const struct {
        const char* what;
        std::string folder;
        bool writes;
    } cases[] = {
        {"a folder the store may write", data.path(), true},
        {"a folder that cannot be made", notAFolder + "/settings", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsStore store;
        EXPECT_FALSE(store.isWriterRunning()) << "nothing to write yet";
        const size_t threads = threadCount();
        store.open(c.folder);
        EXPECT_EQ(store.isWriterRunning(), c.writes);
        EXPECT_EQ(threadCount(), threads + (c.writes ? 1 : 0));
        EXPECT_EQ(store.setBoolForKey("yinsi_agree", true), c.writes);
        EXPECT_EQ(threadCount(), threads + (c.writes ? 1 : 0)) << "the change started no thread";
        EXPECT_EQ(store.flush(), c.writes);
        store.close();
        EXPECT_FALSE(store.isWriterRunning());
        EXPECT_EQ(threadCount(), threads);
    }
}

// The web build copies the data folder to the browser's storage after writes: the hook runs on
// the frame loop once a write has landed, once for writes that landed together, never for a
// failed one, and a flush that sees a landed write runs it at once.
TEST(SettingsWrites, TheWrittenHookRunsOnTheFrameLoopOnceWritesLandNeverForAFailedOne) {
    testsupport::TempFolder data;
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    SettingsStore store;
    std::vector<std::thread::id> calls;
    std::string onDisk;
    store.setWrittenHook([&] {
        calls.push_back(std::this_thread::get_id());
        onDisk = readText(data.file("settings.json"));
    });
    ASSERT_TRUE(store.open(data.path()));

    EXPECT_TRUE(store.setIntegerForKey("points", 7));
    while (store.isWriting())
        std::this_thread::yield();
    EXPECT_TRUE(calls.empty()) << "ran off the frame loop";
    director->step(1.0f / 60);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::this_thread::get_id());
    EXPECT_EQ(onDisk, "{\n  \"points\": 7\n}\n");
    director->step(1.0f / 60);
    EXPECT_EQ(calls.size(), 1u);

    // A write that fails runs nothing: a plain file where the folder was fails it, whoever runs
    // the test.
    std::filesystem::remove_all(data.path());
    std::ofstream(data.path()) << "x";
    {
        ThreadLog log;
        EXPECT_TRUE(store.setIntegerForKey("points", 8));
        EXPECT_FALSE(store.flush());
        director->step(1.0f / 60);
    }
    EXPECT_EQ(calls.size(), 1u);

    // Once writes land again, a flush runs the hook without waiting for a frame.
    std::filesystem::remove(data.path());
    std::filesystem::create_directory(data.path());
    EXPECT_TRUE(store.setBoolForKey("rated", true));
    EXPECT_TRUE(store.flush());
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(onDisk, "{\n  \"points\": 8,\n  \"rated\": true\n}\n");
    store.close();
    EXPECT_EQ(calls.size(), 2u);
    director->reset();
}

// A page's program ends without waiting: it asks, once a frame, whether the last write has
// landed, and the store then says so as the frame loop would (the written hook copies the file
// to the browser's storage).
TEST(SettingsWrites, SettleSaysNoWhileAWriteIsUnderWayAndThenRunsTheWrittenHook) {
    testsupport::TempFolder data;
    engine::Director::getInstance()->reset();
    SettingsStore store;
    int copies = 0;
    store.setWrittenHook([&] { ++copies; });
    ASSERT_TRUE(store.open(data.path()));
    EXPECT_TRUE(store.settle()) << "nothing handed over";
    EXPECT_EQ(copies, 0);

    HeldWrite held;
    store.setBeforeWriteForTesting(held.hook());
    EXPECT_TRUE(store.setIntegerForKey("points", 12));
    held.entered.acquire();
    EXPECT_FALSE(store.settle()) << "the write is under way";
    EXPECT_FALSE(store.settle());
    EXPECT_EQ(copies, 0);
    held.release.release();
    while (!store.settle())
        std::this_thread::yield();
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(readText(data.file("settings.json")), "{\n  \"points\": 12\n}\n");
    EXPECT_TRUE(store.settle());
    EXPECT_EQ(copies, 1) << "once for the writes that landed";
}
