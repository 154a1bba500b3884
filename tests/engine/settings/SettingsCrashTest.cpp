// A child process writes the store in a loop and is killed with SIGKILL at arbitrary moments;
// after every kill the file must load and hold, for every key, the old or the new value.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/settings/SettingsStore.h"
#include "tests/engine/settings/TemporaryFiles.h"
#include "tests/support/TempFolder.h"

using engine::SettingsStore;

namespace {

constexpr int kKeys = 5;
constexpr int kKills = 200;

std::string key(int i) {
    std::string k(1, 'k');
    k += std::to_string(i);
    return k;
}

// The child: round r sets k0..k4 to r, then "even" to (r is even), one write each (on the store's
// writer thread, waited for), and reports every finished write with one byte on `progress`. It
// finishes the round it finds on disk.
[[noreturn]] void writeForever(const std::string& folder, int progress) {
    engine::Log::setLevel(engine::LogLevel::Off);
    SettingsStore store;
    store.open(folder);
    int round = std::max(1, store.getIntegerForKey(key(0), 0));
    for (;;) {
        for (int i = 0; i < kKeys; ++i) {
            store.setIntegerForKey(key(i), round);
            store.flush();
            if (::write(progress, "w", 1) != 1)
                _exit(1);
        }
        store.setBoolForKey("even", round % 2 == 0);
        store.flush();
        if (::write(progress, "w", 1) != 1)
            _exit(1);
        ++round;
    }
}

}  // namespace

TEST(SettingsCrash, EveryKeyHoldsTheOldOrTheNewValueAfterASigkill) {
    testsupport::TempFolder data;
    std::mt19937 random(20240611);
    int previous[kKeys] = {};
    int completedRounds = 0;

    for (int kill = 0; kill < kKills; ++kill) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            writeForever(data.path(), pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        // Let a random number of writes finish, then strike somewhere inside a later one.
        const int writes = std::uniform_int_distribution<int>(1, 8)(random);
        char byte;
        for (int i = 0; i < writes; ++i)
            ASSERT_EQ(::read(pipeEnds[0], &byte, 1), 1);
        volatile unsigned spin = 0;
        const unsigned spins = std::uniform_int_distribution<unsigned>(0, 200000)(random);
        while (spin < spins)
            spin = spin + 1;
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(pipeEnds[0]);
        ASSERT_TRUE(WIFSIGNALED(status));

        SettingsStore store;
        ASSERT_TRUE(store.open(data.path())) << "kill " << kill;
        ASSERT_FALSE(std::filesystem::exists(data.file("settings.json.corrupt")));
        // A kill inside a write leaves its temporary file (about one kill in four); the open
        // removes it, its program being gone.
        ASSERT_TRUE(enginetest::settingsTemporaryFiles(data.path()).empty()) << "kill " << kill;
        int v[kKeys];
        for (int i = 0; i < kKeys; ++i) {
            v[i] = store.getIntegerForKey(key(i), 0);
            ASSERT_GE(v[i], previous[i]) << "kill " << kill << ": " << key(i) << " went back";
            previous[i] = v[i];
        }
        // Keys are written in order, so the file is a prefix of round r over round r - 1.
        for (int i = 1; i < kKeys; ++i)
            ASSERT_TRUE(v[i] == v[0] || v[i] == v[0] - 1) << "kill " << kill;
        for (int i = 1; i < kKeys; ++i)
            ASSERT_LE(v[i], v[i - 1]) << "kill " << kill;
        // "even" follows the keys: mid-round r it still holds round r - 1's answer; once all keys
        // hold r it holds round r - 1's or round r's.
        const bool roundWritten = v[kKeys - 1] == v[0];
        const int flagRoundAtLeast = v[0] - 1;
        if (flagRoundAtLeast >= 1) {
            ASSERT_TRUE(store.hasKey("even")) << "kill " << kill << ": \"even\" was lost";
        }
        if (!roundWritten && flagRoundAtLeast >= 1) {
            ASSERT_EQ(store.getBoolForKey("even", false), flagRoundAtLeast % 2 == 0)
                << "kill " << kill;
        }
        completedRounds = v[kKeys - 1];
    }
    // The children made progress over the run rather than dying before their first write
    // (each one first redoes the round it finds, so progress is slower than the write count).
    EXPECT_GT(completedRounds, 20);
}
