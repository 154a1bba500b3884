#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Turns the target to an angle (degrees, clockwise) the shorter way round. The start angle is
// first reduced modulo 360 keeping its sign; a difference of exactly ±180 goes the way its sign
// says, so 0→180→360 and 0→−180→−360 are full turns.
class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    RotateTo(float duration, float degrees) : ActionInterval(duration), end_(degrees) {}

  private:
    float end_;
    float start_ = 0;
    float diff_ = 0;
};

}  // namespace engine
