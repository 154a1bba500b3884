#pragma once

#include <memory>
#include <vector>

#include "engine/action/Action.h"
#include "engine/core/RefPtr.h"
#include "engine/studio/StudioTimelineData.h"

namespace engine {

class Node;

// The timeline of a studio file as an action run on the file's loaded root. It plays from frame
// 0: once (it ends after length / fps seconds, holding the last frame) or looping (wrapping to
// frame 0 at the length, forever). The current frame is the elapsed time in seconds × fps, not
// rounded, so values move smoothly between key frames.
//
// Tracks find their nodes by path when the action starts; a track whose node is missing (or
// that changes the picture of a node that is no sprite) is skipped with one log line. The
// action holds the nodes it animates until it stops.
class StudioTimeline : public Action {
  public:
    // An autoreleased timeline playing `data` (null plays an empty timeline of length 0).
    static StudioTimeline* create(std::shared_ptr<const StudioTimelineData> data, bool loop);

    void startWithTarget(Node* target) override;
    float step(float dt) override;
    void stop() override;
    // length / fps seconds once; infinity when looping.
    float getDuration() const override;

    bool isLooping() const { return loop_; }
    // The frame shown last (0 before the first step).
    float getCurrentFrame() const { return frame_; }
    // Shows frame `frame` (clamped to 0..length) on the bound nodes without moving the clock.
    void applyFrame(float frame);

  private:
    StudioTimeline(std::shared_ptr<const StudioTimelineData> data, bool loop)
        : data_(std::move(data)), loop_(loop) {}

    struct Bound {
        const StudioTimelineData::Track* track = nullptr;
        Node* node = nullptr;
        RefPtr<Node> hold;  // empty for the root itself (the action's target)
        std::string shownPicture;
    };
    void applyTrack(Bound& bound, float frame);

    std::shared_ptr<const StudioTimelineData> data_;
    bool loop_ = false;
    double elapsed_ = 0;
    float frame_ = 0;
    std::vector<Bound> bound_;
};

}  // namespace engine
