#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/donut/profile/TimeHistogram.h"

namespace {

using donut::TimeHistogram;

TEST(TimeHistogram, EachValueFallsInTheBucketWhoseUpperEdgeIsAboveIt) {
    for (double v : {0.0, 0.5, 1.0, 1.02, 3.7, 16.0, 999.9, 16700.0, 1e6, 1.6e7}) {
        SCOPED_TRACE(v);
        const int b = TimeHistogram::bucketOf(v);
        EXPECT_GT(TimeHistogram::upperEdge(b), v);
        if (b > 0) {
            EXPECT_LE(TimeHistogram::upperEdge(b - 1), v);
            // Buckets are at most 2.2 % wide.
            EXPECT_LT(TimeHistogram::upperEdge(b) / TimeHistogram::upperEdge(b - 1), 1.022);
        }
    }
    EXPECT_EQ(TimeHistogram::bucketOf(-3), 0);
    EXPECT_EQ(TimeHistogram::bucketOf(std::nan("")), 0);
    EXPECT_EQ(TimeHistogram::bucketOf(1e12), TimeHistogram::kBuckets - 1);
}

TEST(TimeHistogram, PercentilesByNearestRankWithinABucket) {
    // 1..100 µs once each: the p-th percentile is p µs.
    TimeHistogram h;
    for (int v = 1; v <= 100; ++v)
        h.add(v);
    const struct {
        double p;
        double exact;
    } cases[] = {{50, 50}, {99, 99}, {100, 100}, {1, 1}, {90, 90}, {0.5, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p);
        const double got = h.percentile(c.p);
        EXPECT_GE(got, c.exact);
        EXPECT_LE(got, c.exact * 1.022);
    }
    EXPECT_EQ(h.count(), 100u);
    EXPECT_DOUBLE_EQ(h.mean(), 50.5);
    EXPECT_DOUBLE_EQ(h.max(), 100);
}

TEST(TimeHistogram, AFewSlowFramesShowInTheP99AndNotTheP50) {
    TimeHistogram h;
    for (int i = 0; i < 990; ++i)
        h.add(10);
    for (int i = 0; i < 10; ++i)
        h.add(5000);  // 1 %: the p99 is still a fast frame, the one above it is slow
    EXPECT_NEAR(h.percentile(50), 10, 0.22);
    EXPECT_NEAR(h.percentile(99), 10, 0.22);
    EXPECT_DOUBLE_EQ(h.percentile(99.1), 5000);  // the largest value caps its bucket's edge
    h.add(5000);
    EXPECT_DOUBLE_EQ(h.percentile(99), 5000);
}

TEST(TimeHistogram, EmptyAndOutOfRange) {
    TimeHistogram h;
    EXPECT_EQ(h.percentile(50), 0);
    EXPECT_EQ(h.mean(), 0);
    h.add(-1);  // a clock that went back counts as nothing
    EXPECT_EQ(h.max(), 0);
    h.add(3e7);  // above the last edge: the value itself
    EXPECT_DOUBLE_EQ(h.percentile(100), 3e7);
}

}  // namespace
