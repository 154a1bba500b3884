/*
 * Gives what is left of a frame's interval to picture decoding and tallies those waits.
 */
#include "app/donut/FramePacer.h"

#include <chrono>

#include "engine/core/MonotonicClock.h"
#include "engine/render/TextureCache.h"

namespace donut {

void FramePacer::afterFrame(int64_t startNanos, float dt) {
    ++frames_;
    const int64_t now = engine::MonotonicClock::nowNanos();
    const int64_t left = int64_t(double(dt) * 1e9) - (now - startNanos);
    // The zero wait only polls. With dt 0.02 and 15 ms spent, left is 5 ms.
    if (left <= 0 || textures_->waitForPrefetchFor(std::chrono::nanoseconds(0)))
        return;
    textures_->waitForPrefetchFor(std::chrono::nanoseconds(left));
    ++framesWaited_;
    secondsWaited_ += double(engine::MonotonicClock::nowNanos() - now) * 1e-9;
}

}  // namespace donut
