#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Turns the target by an angle (degrees, clockwise) from its rotation at start.
class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    RotateBy(float duration, float degrees) : ActionInterval(duration), delta_(degrees) {}

  private:
    float delta_;
    float start_ = 0;
};

}  // namespace engine
