#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/donut/profile/TimeHistogram.h"
#include "engine/core/CostMeter.h"

namespace donut {

// What one level of a profiled autoplay run cost.
struct LevelCost {
    int level = 0;
    long long frames = 0;
    double virtualSeconds = 0;
    double wallSeconds = 0;
    // From the model selection to the eating show; negative when the level never came to it.
    double showVirtualSeconds = -1;
    double showWallSeconds = -1;
    int64_t residentKiB = -1;  // after the level; -1 when the system does not say
};

// What is known of the run as a whole, for the head of the report.
struct ProfileHead {
    int width = 0;
    int height = 0;
    std::string renderer;
    bool drawn = true;
    // How the frames met the wall clock: "none" (one after the other), "paced" (the rest of
    // each interval to the decode-ahead) or "realtime".
    std::string pacing = "none";
    long long frames = 0;
    double virtualSeconds = 0;
    double wallSeconds = 0;
    int64_t residentStartKiB = -1;
    int64_t residentEndKiB = -1;
};

// The frame times of a run, per screen (the scene and the view on top, "machine/MakeYouZhaView"),
// and the cost of each level; its report is one JSON object (docs/program.md, "Profile").
// Its memory grows with the number of screens, never with the number of frames.
class FrameProfile {
  public:
    // A frame whose update takes longer than this is slow: the report says where its time went.
    static constexpr double kSlowMicros = 1000;
    // The slowest frames of each screen are kept one by one, to be found again in a run.
    static constexpr size_t kWorstFrames = 3;

    // One frame on `screen`: its update (input, schedules, actions) and its draw submission, in
    // microseconds; `drawMicros` negative when the frame was not drawn. `costs`: what the update
    // spent in the kinds of work the engine measures; `frame`: the frame's number in the run.
    void addFrame(const std::string& screen, double updateMicros, double drawMicros,
                  const engine::CostMeter::Sums& costs = {}, long long frame = 0);
    // A frame in which a new screen was built: its update is counted apart from the frames'
    // (the build has a budget of its own: one frame), its drawing with them.
    void addBuild(const std::string& screen, double updateMicros, double drawMicros);
    void addLevel(const LevelCost& level) { levels_.push_back(level); }
    const std::vector<LevelCost>& levels() const { return levels_; }

    // One frame of a screen, kept for being among its slowest.
    struct Frame {
        long long frame = 0;
        double updateMicros = 0;
        engine::CostMeter::Sums costs{};
    };
    struct Screen {
        std::string name;
        TimeHistogram update;
        TimeHistogram draw;
        TimeHistogram build;  // the update of the frames that built a screen
        // The slow frames: how many, their update time, and the part of it of each kind.
        uint64_t slowFrames = 0;
        double slowMicros = 0;
        engine::CostMeter::Sums slowCosts{};
        // The slowest frames (builds aside), slowest first; of equal ones the earliest.
        std::vector<Frame> worst;
    };
    // In the order they first came.
    const std::vector<std::unique_ptr<Screen>>& screens() const { return screens_; }

    std::string json(const ProfileHead& head) const;

  private:
    Screen* find(const std::string& screen);
    static void keepIfSlowest(std::vector<Frame>* worst, const Frame& f);

    std::vector<std::unique_ptr<Screen>> screens_;
    Screen* last_ = nullptr;
    // Every screen's frames together (builds aside, as in each screen's update).
    TimeHistogram allUpdates_;
    TimeHistogram allDraws_;
    std::vector<LevelCost> levels_;
};

}  // namespace donut
