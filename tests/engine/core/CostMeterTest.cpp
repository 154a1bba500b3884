// What the frame loop spends by kind of work: scopes on a clock the test drives.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/CostMeter.h"

namespace {

using engine::CostMeter;
using Kind = CostMeter::Kind;

// Never reset between tests, so only differences count.
int64_t fakeNanos = 0;
int64_t fakeClock() {
    return fakeNanos;
}

class CostMeterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The clock is replaced first; take() then throws away whatever was summed before the
        // test.
        CostMeter::setClock(&fakeClock);
        CostMeter::take();
    }
    void TearDown() override {
        CostMeter::take();
        CostMeter::setClock(nullptr);
    }
    // The sums are indexed by the numeric value of the kind.
    static int64_t of(const CostMeter::Sums& sums, Kind kind) { return sums[size_t(kind)]; }
};

// Time goes to the innermost open scope only. Studio gets 100 + 5 + 7 = 112, Decode 1000 + 20 =
// 1020 and Texture 300, so the sums add up to the time spent inside scopes without counting any of
// it twice.
TEST_F(CostMeterTest, AnInnerScopeStopsTheOuterOnesClock) {
    {
        CostMeter::Scope studio(Kind::Studio);
        fakeNanos += 100;
        {
            CostMeter::Scope decode(Kind::Decode);
            fakeNanos += 1000;
            {
                CostMeter::Scope texture(Kind::Texture);
                fakeNanos += 300;
            }
            fakeNanos += 20;
        }
        fakeNanos += 5;
        {
            CostMeter::Scope again(Kind::Studio);  // the same kind inside: counted once
            fakeNanos += 7;
        }
    }
    fakeNanos += 50'000;  // outside every scope: nobody's
    const CostMeter::Sums sums = CostMeter::take();
    EXPECT_EQ(of(sums, Kind::Studio), 112);
    EXPECT_EQ(of(sums, Kind::Decode), 1020);
    EXPECT_EQ(of(sums, Kind::Texture), 300);
    EXPECT_EQ(of(sums, Kind::Purge), 0);
}

TEST_F(CostMeterTest, TakeStartsFromZeroAndCountsOpenWorkUpToNow) {
    CostMeter::add(Kind::Sound, 40);
    CostMeter::add(Kind::Sound, -5);  // nothing negative
    CostMeter::begin(Kind::Target);
    fakeNanos += 900;
    // Target is still open: the 900 so far is handed out now, and the scope goes on from zero, so
    // the second take sees only the 60 up to end().
    const CostMeter::Sums first = CostMeter::take();
    EXPECT_EQ(of(first, Kind::Sound), 40);
    EXPECT_EQ(of(first, Kind::Target), 900);
    fakeNanos += 60;
    CostMeter::end();
    CostMeter::end();  // one too many: harmless
    fakeNanos += 1000;
    const CostMeter::Sums second = CostMeter::take();
    EXPECT_EQ(of(second, Kind::Sound), 0);
    EXPECT_EQ(of(second, Kind::Target), 60);
}

TEST_F(CostMeterTest, EveryKindHasItsOwnName) {
    const char* names[] = {"decode", "texture", "target", "readback", "studio",
                           "data",   "text",    "sound",  "purge"};
    // Fails when a kind is added without a name here, before the loop could read past the list.
    ASSERT_EQ(std::size(names), size_t(CostMeter::kKinds));
    for (int i = 0; i < CostMeter::kKinds; ++i)
        EXPECT_STREQ(CostMeter::name(Kind(i)), names[i]) << i;
    // Count is no kind of work, so it gets the fallback text.
    EXPECT_STREQ(CostMeter::name(Kind::Count), "?");
}

}  // namespace
