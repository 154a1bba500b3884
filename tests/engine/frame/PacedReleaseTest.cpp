// Letting go of things a bounded amount a frame: the frames it takes follow the budget, a block's
// pages go back first while only the queue holds it, what is held elsewhere survives, and
// everything goes at once when asked.
#include "engine/frame/PacedRelease.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "tests/engine/EngineTest.h"

namespace {

using engine::PacedRelease;
using engine::RefPtr;

constexpr size_t kKiB = 1024;
constexpr size_t kMiB = 1024 * kKiB;
constexpr size_t kBudget = PacedRelease::kBytesPerFrame;

// Counts its own end.
class Counted : public engine::Ref {
  public:
    explicit Counted(int* gone, size_t bytes = 0) : gone_(gone), block(bytes, 0xAB) {}
    ~Counted() override { ++*gone_; }

  private:
    int* gone_;

  public:
    std::vector<uint8_t> block;
};

class PacedReleaseTest : public enginetest::EngineTest {
  protected:
    void TearDown() override {
        PacedRelease::finishAll();
        EngineTest::TearDown();
    }
    // Gives a new object counting `bytes` to the queue, which holds it alone.
    void give(size_t bytes) {
        RefPtr<Counted> item(new Counted(&gone));
        item->release();  // the creation's reference
        PacedRelease::add(item.get(), bytes);
    }
    // A block of `bytes` whose pages go back first.
    Counted* giveBlock(size_t bytes) {
        auto* item = new Counted(&gone, bytes);
        PacedRelease::addPages(item, item->block.data(), bytes);
        item->release();
        return item;
    }
    static bool allBytes(const Counted* item, size_t from, size_t to, uint8_t value) {
        for (size_t i = from; i < to; i += 512) {
            if (item->block[i] != value)
                return false;
        }
        return true;
    }
    int gone = 0;
};

struct PaceCase {
    const char* name;
    std::vector<size_t> items;  // the bytes of each
    int frames;                 // until every one is gone
};

void PrintTo(const PaceCase& c, std::ostream* out) {
    *out << c.name;
}

class Pace : public PacedReleaseTest, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(Pace, LetsGoOfABudgetAFrameInTheOrderGiven) {
    const PaceCase& c = GetParam();
    for (size_t bytes : c.items)
        give(bytes);
    EXPECT_EQ(gone, 0) << "nothing goes in the frame it is given";
    int frames = 0;
    int before = 0;
    while (gone < int(c.items.size()) && frames < 100) {
        frame();
        ++frames;
        // What went this frame counts at most the budget, unless it is one item over it.
        size_t counted = 0;
        for (int i = before; i < gone; ++i)
            counted += std::max(c.items[size_t(i)], PacedRelease::kLeastBytes);
        EXPECT_TRUE(counted <= kBudget || gone - before == 1) << "frame " << frames;
        EXPECT_GT(gone, before) << "a frame let go of nothing";
        before = gone;
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(PacedRelease::pending(), 0u);
    EXPECT_EQ(PacedRelease::pendingBytes(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Items, Pace,
    ::testing::Values(
        // Small ones count the least each: 16 a frame.
        PaceCase{"FortySmall", std::vector<size_t>(40, 4 * kKiB), 3},
        PaceCase{"BiggerThanTheBudgetOneAFrame", {3 * kMiB, 2 * kMiB, 5 * kMiB}, 3},
        PaceCase{"HalvesTwoAFrame", std::vector<size_t>(6, kBudget / 2), 3},
        PaceCase{"FillsTheBudgetExactly", {kBudget - 64 * kKiB, 64 * kKiB, 4 * kMiB}, 2},
        PaceCase{
            "ABigOneAfterASmallOneWaitsForAFrameOfItsOwn", {kBudget / 2, 4 * kMiB, 64 * kKiB}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PacedReleaseTest, ABlocksPagesGoBackOffTheFrameLoopBeforeItIsFreed) {
    constexpr size_t kBytes = 4 * kMiB;
    Counted* block = giveBlock(kBytes);
    give(4 * kKiB);  // behind the block: it waits for it
    EXPECT_TRUE(allBytes(block, 0, kBytes, 0xAB));
    EXPECT_EQ(PacedRelease::step(), 0u) << "the pages go to the worker: nothing let go of yet";
    PacedRelease::waitForPages();
    EXPECT_EQ(gone, 0);
    EXPECT_EQ(PacedRelease::pending(), 2u);
    // Every whole page reads as zero now (the system's fresh pages).
    EXPECT_TRUE(allBytes(block, 8 * kKiB, kBytes - 8 * kKiB, 0));
    // Then the block counts only its partial pages, and goes with what waited behind it.
    frame();
    EXPECT_EQ(gone, 2);
    EXPECT_EQ(PacedRelease::pending(), 0u);
    EXPECT_EQ(PacedRelease::pendingBytes(), 0u);
}

// Letting go of everything at once while the worker hands a block's pages back frees the block
// too (once the worker is done with it) and leaves nothing waiting.
TEST_F(PacedReleaseTest, EverythingAtOnceFreesABlockWhosePagesAreBeingHandedBack) {
    giveBlock(8 * kMiB);
    give(4 * kKiB);
    PacedRelease::step();
    ASSERT_EQ(PacedRelease::pending(), 2u);
    PacedRelease::finishAll();
    EXPECT_EQ(gone, 2);
    EXPECT_EQ(PacedRelease::pending(), 0u);
    EXPECT_EQ(PacedRelease::pendingBytes(), 0u);
    frame();  // nothing left for the frames
    EXPECT_EQ(gone, 2);
}

TEST_F(PacedReleaseTest, WhatIsHeldElsewhereKeepsItsPagesAndOutlivesTheQueue) {
    RefPtr<Counted> kept(giveBlock(2 * kMiB));
    advance(0.5);
    EXPECT_EQ(PacedRelease::pending(), 0u);
    EXPECT_EQ(gone, 0);
    EXPECT_EQ(kept->getReferenceCount(), 1u) << "the queue let go of its reference";
    EXPECT_TRUE(allBytes(kept.get(), 0, 2 * kMiB, 0xAB)) << "a held block lost its pages";
    kept = nullptr;
    EXPECT_EQ(gone, 1);
}

TEST_F(PacedReleaseTest, SharedObjectsAreLetGoOfToo) {
    std::weak_ptr<int> watch;
    {
        auto shared = std::make_shared<int>(7);
        watch = shared;
        PacedRelease::add(std::shared_ptr<const void>(std::move(shared)), 0);
    }
    EXPECT_FALSE(watch.expired());
    frame();
    EXPECT_TRUE(watch.expired());
}

TEST_F(PacedReleaseTest, EverythingGoesAtOnceWhenAskedOrWhenTheFrameDriverIsReset) {
    for (int i = 0; i < 50; ++i)
        give(kBudget);
    giveBlock(8 * kMiB);
    frame();
    ASSERT_EQ(gone, 1);
    PacedRelease::finishAll();
    EXPECT_EQ(gone, 51);
    EXPECT_EQ(PacedRelease::pendingBytes(), 0u);

    give(kBudget);
    give(kBudget);
    director->reset();
    EXPECT_EQ(gone, 53);
    EXPECT_EQ(PacedRelease::pending(), 0u);
}

}  // namespace
