/*
 * Reads the standard library's steady clock and gives its count in whole nanoseconds.
 */
#include "engine/core/MonotonicClock.h"

#include <chrono>

namespace engine {

int64_t MonotonicClock::nowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace engine
