// Freed memory handed back on a worker: the caller never waits, and requests made while one
// hand-back runs are folded into one more.
#include "engine/files/MemoryHandBack.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using engine::MemoryHandBack;

// A hand-back that holds until the test lets it go, and counts its runs and their threads.
class HeldRelease {
  public:
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        ++started_;
        onOtherThread_ = onOtherThread_ && std::this_thread::get_id() != caller_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return released_ >= started_; });
    }
    void waitStarted(int n) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return started_ >= n; });
    }
    void letGo() {
        std::lock_guard<std::mutex> lock(mutex_);
        ++released_;
        changed_.notify_all();
    }
    int started() {
        std::lock_guard<std::mutex> lock(mutex_);
        return started_;
    }
    bool onOtherThread() {
        std::lock_guard<std::mutex> lock(mutex_);
        return onOtherThread_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    const std::thread::id caller_ = std::this_thread::get_id();
    int started_ = 0;
    int released_ = 0;
    bool onOtherThread_ = true;
};

TEST(MemoryHandBack, RequestsWhileOneRunsAreFoldedIntoOneMore) {
    HeldRelease release;
    MemoryHandBack handBack([&release] { release.run(); });
    handBack.request();
    release.waitStarted(1);
    // The first is held on the worker; the caller's requests return at once all the same.
    handBack.request();
    handBack.request();
    handBack.request();
    EXPECT_EQ(release.started(), 1);
    release.letGo();
    release.waitStarted(2);
    release.letGo();
    handBack.waitIdle();
    EXPECT_EQ(release.started(), 2) << "three requests during the first: one more";
    EXPECT_EQ(handBack.releaseCount(), 2u);
    EXPECT_TRUE(release.onOtherThread());
    handBack.request();  // idle again: a new one
    release.waitStarted(3);
    release.letGo();
    handBack.waitIdle();
    EXPECT_EQ(handBack.releaseCount(), 3u);
}

TEST(MemoryHandBack, NothingAskedNothingRun) {
    HeldRelease release;
    MemoryHandBack handBack([&release] { release.run(); });
    handBack.waitIdle();
    EXPECT_EQ(handBack.releaseCount(), 0u);
    EXPECT_EQ(release.started(), 0);
}

}  // namespace
