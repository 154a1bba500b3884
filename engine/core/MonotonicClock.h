#pragma once

#include <cstdint>

namespace engine {

// The one wall clock of the engine, for measuring what things cost (profiles, soak figures):
// steady, never set back, in nanoseconds from an unspecified start. Game time never comes from
// it: frames advance by the dt their driver passes (Director::step).
class MonotonicClock {
  public:
    MonotonicClock() = delete;

    static int64_t nowNanos();
    // Microseconds between two readings of nowNanos().
    static double micros(int64_t from, int64_t to) { return double(to - from) * 1e-3; }
};

}  // namespace engine
