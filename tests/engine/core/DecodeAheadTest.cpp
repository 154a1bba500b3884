/*
 * Drives a one-worker DecodeAhead with a decode that the test can hold inside the worker, so that
 * a file is known to be queued, in flight or made when it is taken, dropped or shut down. Paths go
 * in through add(), the worker runs the decode on them, and results come out through take() or
 * takeDecoded(). Tests that act on a file in flight first wait for begun and then let release go.
 * Each HeldDecode is declared before its DecodeAhead, so it is destroyed after it.
 */
#include "engine/core/DecodeAhead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace {

using engine::DecodeAhead;

struct Counted {
    std::string text;
    std::shared_ptr<int> token;  // alive while a result holds it
};

// A decode the test holds inside the worker: it says when its first file has begun, then waits
// to be let go.
struct HeldDecode {
    std::promise<void> begun, release;
    // One set_value() opens this for good: the first decode waits for it, and later ones pass
    // straight through.
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> calls{0};
    // Weak, so that watching a result does not keep it alive. It also reads as expired before any
    // result is made, and the worker writes it without a lock, so tests look at it only after
    // waitIdle() or a finished shutdown().
    std::weak_ptr<int> lastToken;  // the token of the latest result made
    DecodeAhead<Counted>::Decode fn() {
        return [this](const std::string& path, Counted* out) {
            // Only the first call may signal, since setting a promise twice throws.
            if (calls++ == 0)
                begun.set_value();
            released.wait();
            out->text = "made " + path;
            out->token = std::make_shared<int>(1);
            lastToken = out->token;
            // The result is filled in before success is decided, so a path containing "bad" fails
            // with its text already set.
            return path.find("bad") == std::string::npos;
        };
    }
};

TEST(DecodeAhead, ATakeOfTheFileBeingMadeWaitsForItsResult) {
    HeldDecode held;
    DecodeAhead<Counted> ahead(1, held.fn());
    ahead.add({"a"});
    held.begun.get_future().wait();
    // The take leaves nothing pending as it begins; only then is the decode let go.
    auto releaser = std::async(std::launch::async, [&] {
        // take() blocks the test's thread until the decode ends, so the release has to come from
        // another one. Released sooner, the file might be ready before take() began, and the wait
        // would go untested.
        while (ahead.pendingCount() != 0)
            std::this_thread::yield();
        held.release.set_value();
    });
    Counted out;
    EXPECT_EQ(ahead.take("a", &out), DecodeAhead<Counted>::Taken::Decoded);
    EXPECT_EQ(out.text, "made a");
    releaser.get();
    EXPECT_EQ(ahead.take("a", &out), DecodeAhead<Counted>::Taken::NotFetched) << "taken once";
}

TEST(DecodeAhead, WithoutWaitingATakeOfTheFileBeingMadeTakesItBackAndItsResultIsThrownAway) {
    HeldDecode held;
    DecodeAhead<Counted> ahead(1, held.fn());
    ahead.setWaitForInFlight(false);
    ahead.add({"a"});
    held.begun.get_future().wait();
    Counted out;
    // Returns while the worker still holds the decode.
    EXPECT_EQ(ahead.take("a", &out), DecodeAhead<Counted>::Taken::NotFetched);
    EXPECT_EQ(ahead.pendingCount(), 0u);
    held.release.set_value();
    // Lets the worker finish first; otherwise the token could look expired merely because no
    // result had been made yet.
    ahead.waitIdle();
    EXPECT_TRUE(held.lastToken.expired()) << "the result made meanwhile is thrown away";
    EXPECT_EQ(ahead.readyCount(), 0u);
    std::string path;
    EXPECT_FALSE(ahead.takeDecoded(&path, &out));
    // Given again, it is made again.
    ahead.add({"a"});
    ahead.waitIdle();
    EXPECT_EQ(ahead.take("a", &out), DecodeAhead<Counted>::Taken::Decoded);
    EXPECT_EQ(out.text, "made a");
}

TEST(DecodeAhead, ATimedWaitForIdleEndsAtItsTimeWhileAFileIsMadeAndAtOnceWhenNoneIs) {
    HeldDecode held;
    DecodeAhead<Counted> ahead(1, held.fn());
    EXPECT_TRUE(ahead.waitIdleFor(std::chrono::milliseconds(0))) << "nothing given yet";
    ahead.add({"a", "b"});
    held.begun.get_future().wait();
    // Cannot turn true by chance on a fast machine, as the decode is held until the release below.
    EXPECT_FALSE(ahead.waitIdleFor(std::chrono::milliseconds(5))) << "a is being made";
    held.release.set_value();
    // The 30 s is only an upper limit; the wait ends as soon as both files are made.
    EXPECT_TRUE(ahead.waitIdleFor(std::chrono::seconds(30))) << "a and b are made";
    EXPECT_EQ(ahead.readyCount(), 2u);
    // Made and not taken is idle for the workers.
    EXPECT_TRUE(ahead.waitIdleFor(std::chrono::milliseconds(0)));
}

TEST(DecodeAhead, AFailedFileIsTakenAsFailedWithWhatItsDecodeLeft) {
    HeldDecode held;
    // Released before anything is added, so this decode never stops.
    held.release.set_value();
    DecodeAhead<Counted> ahead(1, held.fn());
    ahead.add({"bad"});
    ahead.waitIdle();
    std::string path;
    Counted out;
    EXPECT_FALSE(ahead.takeDecoded(&path, &out)) << "a failure waits for take()";
    EXPECT_EQ(ahead.pendingCount(), 0u);
    EXPECT_EQ(ahead.take("bad", &out), DecodeAhead<Counted>::Taken::Failed);
    EXPECT_EQ(out.text, "made bad");
}

TEST(DecodeAhead, AResultDroppedWhileBeingMadeIsDestroyedOnItsWorker) {
    HeldDecode held;
    DecodeAhead<Counted> ahead(1, held.fn());
    ahead.add({"a"});
    held.begun.get_future().wait();
    // Drops "a" while its decode is still held, so the result comes into being with nobody left to
    // take it.
    ahead.clear();
    held.release.set_value();
    ahead.waitIdle();
    EXPECT_TRUE(held.lastToken.expired()) << "destroyed before the worker counted it done";
    Counted out;
    EXPECT_EQ(ahead.take("a", &out), DecodeAhead<Counted>::Taken::NotFetched);
    // A dropped result still counts as a decode, though it never becomes ready.
    EXPECT_EQ(ahead.decodeCount(), 1u);
    EXPECT_EQ(ahead.readyCount(), 0u);
}

TEST(DecodeAhead, ATakeOfAQueuedFileTakesItBackUnmade) {
    HeldDecode held;
    DecodeAhead<Counted> ahead(1, held.fn());
    ahead.add({"a", "b"});
    held.begun.get_future().wait();  // "a" in flight, "b" queued behind it
    Counted out;
    EXPECT_EQ(ahead.take("b", &out), DecodeAhead<Counted>::Taken::NotFetched);
    EXPECT_EQ(ahead.pendingCount(), 1u) << "only the file in flight is left";
    held.release.set_value();
    ahead.waitIdle();
    // With the worker idle, one call in all means "a" was made and "b" never started.
    EXPECT_EQ(held.calls, 1) << "the file taken back is not made";
    std::string path;
    ASSERT_TRUE(ahead.takeDecoded(&path, &out));
    EXPECT_EQ(path, "a");
    EXPECT_FALSE(ahead.takeDecoded(&path, &out));
}

TEST(DecodeAhead, ShutDownWithWorkQueuedFinishesTheFileInFlightAndDropsTheRest) {
    HeldDecode held;
    DecodeAhead<Counted> ahead(1, held.fn());
    ahead.add({"a", "b", "c"});
    held.begun.get_future().wait();
    // Shut down while "a" is being made: it is let go only once shutdown() has dropped the rest.
    auto stopping = std::async(std::launch::async, [&] { ahead.shutdown(); });
    // Zero pending shows that shutdown() has emptied the queue. Letting "a" go before that could
    // allow the worker to start "b", and the call count below would be wrong.
    while (ahead.pendingCount() != 0)
        std::this_thread::yield();
    held.release.set_value();
    stopping.get();
    EXPECT_EQ(held.calls, 1) << "nothing queued is made after shutdown";
    EXPECT_TRUE(held.lastToken.expired()) << "the result in flight is destroyed, not kept";
    ahead.add({"d"});  // nothing is queued any more
    ahead.waitIdle();
    Counted out;
    // Even "a", which was made to the end, cannot be taken after shutdown, and neither can "d",
    // which was added too late.
    for (const char* path : {"a", "b", "c", "d"})
        EXPECT_EQ(ahead.take(path, &out), DecodeAhead<Counted>::Taken::NotFetched) << path;
    EXPECT_EQ(held.calls, 1);
}

}  // namespace
