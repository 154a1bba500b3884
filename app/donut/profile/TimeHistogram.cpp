/*
 * Keeps durations as counts in buckets whose width grows with the value, and reads percentiles
 * back by walking those counts.
 */
#include "app/donut/profile/TimeHistogram.h"

#include <algorithm>
#include <cmath>

namespace donut {

int TimeHistogram::bucketOf(double micros) {
    if (!(micros >= 1))  // below a microsecond, and NaN
        return 0;
    // 1000 µs gives floor(9.966 * 32) = 318, so bucket 319, whose upper edge is about 1002 µs.
    // Values beyond the range end in the last bucket.
    const double index = std::floor(std::log2(micros) * kPerDoubling);
    return 1 + int(std::min(index, double(kBuckets - 2)));
}

double TimeHistogram::upperEdge(int bucket) {
    if (bucket <= 0)
        return 1;
    return std::exp2(double(bucket) / kPerDoubling);
}

void TimeHistogram::add(double micros) {
    // NaN fails this test too, so it counts as 0 and cannot spoil the sum.
    if (!(micros >= 0))
        micros = 0;
    ++buckets_[size_t(bucketOf(micros))];
    ++count_;
    sum_ += micros;
    max_ = std::max(max_, micros);
}

double TimeHistogram::percentile(double p) const {
    if (count_ == 0)
        return 0;
    const double wanted = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * double(count_));
    const uint64_t rank = std::max<uint64_t>(1, uint64_t(wanted));
    uint64_t seen = 0;
    for (int i = 0; i < kBuckets; ++i) {
        seen += buckets_[size_t(i)];
        // The last bucket is open upwards, so the largest value seen stands in for its edge.
        if (seen >= rank)
            return i == kBuckets - 1 ? max_ : std::min(upperEdge(i), max_);
    }
    return max_;
}

}  // namespace donut
