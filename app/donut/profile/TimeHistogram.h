#pragma once

#include <array>
#include <cstdint>

namespace donut {

// Durations in microseconds, counted in buckets of about 2 % width (32 a doubling, from 1 µs to
// 2^24 µs), so that a run of any length keeps its percentiles in the same few kilobytes.
// A percentile is the upper edge of the bucket holding that rank (at most the largest value
// seen): never below the true value, at most one bucket width above it.
class TimeHistogram {
  public:
    static constexpr int kPerDoubling = 32;
    static constexpr int kDoublings = 24;
    static constexpr int kBuckets = 1 + kPerDoubling * kDoublings;

    void add(double micros);
    // The nearest-rank percentile `p` (0 < p <= 100); 0 for an empty histogram.
    double percentile(double p) const;
    uint64_t count() const { return count_; }
    double max() const { return max_; }
    double mean() const { return count_ ? sum_ / double(count_) : 0; }

    // The bucket of `micros` and the upper edge of bucket `i` (for the tests of the edges).
    static int bucketOf(double micros);
    static double upperEdge(int bucket);

  private:
    std::array<uint32_t, kBuckets> buckets_{};
    uint64_t count_ = 0;
    double sum_ = 0;
    double max_ = 0;
};

}  // namespace donut
