// The run on its worker and the frame loop take turns: the handed frames run on the frame loop's
// thread, a turn at a time, and the run goes on only when they are all done.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

#include "app/donut/HandOffHost.h"

namespace {

// Counts the frames it runs, in which batches and on which thread.
class CountingHost : public donut::ScriptHost {
  public:
    void runFrames(long long n) override {
        frames += n;
        batches.push_back(n);
        threads.push_back(std::this_thread::get_id());
    }
    bool screenshot(std::vector<uint8_t>* png, std::string*) override {
        png->assign(size_t(frames), 1);
        shotThread = std::this_thread::get_id();
        return true;
    }
    std::string stateJson() override { return "frame " + std::to_string(frames); }

    long long frames = 0;
    std::vector<long long> batches;
    std::vector<std::thread::id> threads;
    std::thread::id shotThread;
};

// Turns the frame loop until the run has ended (a bounded number of turns, so a fault fails the
// test rather than hanging it).
int turnsUntilEnd(donut::HandOffHost& host) {
    for (int turns = 1; turns < 50'000'000; ++turns) {
        if (!host.turn())
            return turns;
        std::this_thread::yield();
    }
    return -1;
}

TEST(HandOffHost, HandedFramesRunOnTheFrameLoopBeforeTheRunGoesOn) {
    CountingHost inner;
    donut::HandOffHost host(&inner);
    std::vector<std::string> seen;
    host.start([&] {
        host.runFrames(3);
        seen.push_back(host.stateJson());
        host.runFrames(2);
        seen.push_back(host.stateJson());
        return 7;
    });
    ASSERT_GT(turnsUntilEnd(host), 0);
    EXPECT_EQ(host.result(), 7);
    EXPECT_EQ(seen, (std::vector<std::string>{"frame 3", "frame 5"}));
    EXPECT_EQ(inner.batches, (std::vector<long long>{1, 1, 1, 1, 1}));
    for (std::thread::id id : inner.threads)
        EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(HandOffHost, ATurnRunsAtMostItsShareOfTheFrames) {
    CountingHost inner;
    donut::HandOffHost host(&inner, 2);
    host.start([&] {
        host.runFrames(5);
        host.runFrames(0);  // nothing to hand over
        return 0;
    });
    ASSERT_GT(turnsUntilEnd(host), 0);
    EXPECT_EQ(inner.batches, (std::vector<long long>{2, 2, 1}));
}

TEST(HandOffHost, WhileTheRunThinksTheTurnsLeaveTheGameAloneAndSaySo) {
    CountingHost inner;
    donut::HandOffHost host(&inner);
    std::promise<void> go;
    std::shared_future<void> goSignal = go.get_future().share();
    host.start([&] {
        goSignal.wait();
        host.runFrames(1);
        return 0;
    });
    double wait = 0;
    for (int i = 0; i < 1000; ++i) {
        EXPECT_TRUE(host.turn(&wait));
        EXPECT_GT(wait, 0);
    }
    EXPECT_EQ(inner.frames, 0);
    go.set_value();
    // The turn that runs the frame says that another may follow at once.
    while (inner.frames == 0)
        host.turn(&wait);
    EXPECT_EQ(wait, 0);
    ASSERT_GT(turnsUntilEnd(host), 0);
    EXPECT_EQ(inner.frames, 1);
}

TEST(HandOffHost, AScreenshotIsTakenOnTheFrameLoop) {
    CountingHost inner;
    donut::HandOffHost host(&inner);
    std::vector<uint8_t> png;
    std::string error;
    bool ok = false;
    host.start([&] {
        host.runFrames(4);
        ok = host.screenshot(&png, &error);
        return 0;
    });
    ASSERT_GT(turnsUntilEnd(host), 0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(png.size(), 4u);
    EXPECT_EQ(inner.shotThread, std::this_thread::get_id());
}

TEST(HandOffHost, AStoppedRunEndsWithoutTheFramesItAskedFor) {
    CountingHost inner;
    donut::HandOffHost host(&inner);
    std::vector<uint8_t> png;
    std::string error;
    bool shot = true;
    host.start([&] {
        while (!host.stopped())
            host.runFrames(1'000'000);
        shot = host.screenshot(&png, &error);
        return 3;
    });
    while (inner.frames < 10)
        host.turn();
    EXPECT_EQ(host.join(), 3);
    EXPECT_FALSE(host.turn());
    EXPECT_LT(inner.frames, 1'000'000);
    EXPECT_FALSE(shot);
    EXPECT_EQ(error, "the game stopped");
}

}  // namespace
