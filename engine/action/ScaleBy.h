#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Multiplies the target's scale at start by the given factors over the duration.
class ScaleBy : public ActionInterval {
  public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float fx, float fy);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    ScaleBy(float duration, float fx, float fy) : ActionInterval(duration), fx_(fx), fy_(fy) {}

  private:
    float fx_, fy_;
    float startX_ = 1, startY_ = 1;
};

}  // namespace engine
