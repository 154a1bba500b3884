#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/math/Vec2.h"

namespace engine {

// Moves the target from its position at start to a point of its parent's space.
class MoveTo : public ActionInterval {
  public:
    static MoveTo* create(float duration, const Vec2& to);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    MoveTo(float duration, const Vec2& to) : ActionInterval(duration), to_(to) {}

  private:
    Vec2 to_;
    Vec2 start_;
};

}  // namespace engine
