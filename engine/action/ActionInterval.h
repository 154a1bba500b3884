#pragma once

#include "engine/action/Action.h"

namespace engine {

// An action of fixed length whose effect is a function of its progress t = elapsed / duration,
// from 0 to 1. A duration of 0 makes it instant: it applies t = 1 at its first step and hands the
// whole dt on.
class ActionInterval : public Action {
  public:
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    float getDuration() const override { return duration_; }
    // Applies the effect at progress t (0..1; eased wrappers may pass values outside).
    virtual void update(float t) = 0;

    // Time comparisons allow this much slack so that n frames of 1/60 s add up to n/60 s.
    static constexpr double kTimeEpsilon = 1e-5;

  protected:
    explicit ActionInterval(float duration) : duration_(duration < 0 ? 0 : duration) {}

    float duration_;
    double elapsed_ = 0;
};

}  // namespace engine
