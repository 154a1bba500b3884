#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/donut/profile/FrameProfile.h"

namespace donut {

// Measures a headless run frame by frame for `--profile` (docs/program.md): each frame's update
// (the frame driver's step without its drawing) and draw submission, on the engine's clock, under
// the screen the frame starts on; each level's frames, times and resident memory. Nothing is
// measured, and nothing drawn, in a run without it.
class ProfileRun {
  public:
    struct Drawing {
        // Submits the frame's drawing: the part that is timed. Empty: frames are not drawn.
        std::function<void()> submit;
        // Waits until the drawing submitted is done (not timed), so that no frame piles up work
        // for the next one.
        std::function<void()> finish;
    };
    // Nanoseconds on a steady clock.
    using Clock = std::function<int64_t()>;
    // Resident kibibytes of the process, or -1.
    using Memory = std::function<int64_t()>;

    ProfileRun(Drawing drawing, Clock clock, Memory memory);
    ~ProfileRun();
    ProfileRun(const ProfileRun&) = delete;
    ProfileRun& operator=(const ProfileRun&) = delete;

    // Runs one frame of `dt` seconds through the frame driver, measured.
    void frame(float dt);
    // A level of the autoplay has ended (its summary line has come).
    void levelEnded();

    const FrameProfile& profile() const { return profile_; }
    // The report, with the window, renderer and pacing ("none", "paced", "realtime") the caller
    // names.
    std::string report(int width, int height, const std::string& renderer,
                       const std::string& pacing = "none") const;

  private:
    struct Mark {
        int64_t wall = 0;
        double time = 0;
        unsigned long long frame = 0;
        bool set = false;
    };
    Mark now(int64_t wall) const;
    void noteScene(int scene, const Mark& at);

    Drawing drawing_;
    Clock clock_;
    Memory memory_;
    FrameProfile profile_;
    Mark start_;
    Mark atSelect_;  // the last entry into the model selection
    Mark levelStart_;
    double showWall_ = -1;
    double showTime_ = -1;
    int scene_ = -1;
    int64_t drawnNanos_ = 0;    // of this frame: the submission
    int64_t drawingNanos_ = 0;  // and the whole drawing with its wait
    int64_t residentStart_ = -1;
    engine::CostMeter::Sums costs_{};  // of this frame's update
};

}  // namespace donut
