#pragma once

#include <cstdint>

namespace engine {
class TextureCache;
}

namespace donut {

// --paced: after each headless frame, what is left of its interval goes to the pictures being
// decoded ahead, as the wait for the next frame would in play; there is no wait when none are
// being decoded. The program's frames and the benchmarks' are paced the same way through it.
class FramePacer {
  public:
    explicit FramePacer(engine::TextureCache* textures) : textures_(textures) {}

    // After a frame of `dt` seconds that began at `startNanos` (engine::MonotonicClock).
    void afterFrame(int64_t startNanos, float dt);

    long long frames() const { return frames_; }
    long long framesWaited() const { return framesWaited_; }
    double secondsWaited() const { return secondsWaited_; }

  private:
    engine::TextureCache* textures_;
    long long frames_ = 0;
    long long framesWaited_ = 0;
    double secondsWaited_ = 0;
};

}  // namespace donut
