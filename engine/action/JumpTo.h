#pragma once

#include "engine/action/JumpBy.h"

namespace engine {

// Hops the target to a point of its parent's space (a JumpBy whose vector is read at start).
class JumpTo : public JumpBy {
  public:
    static JumpTo* create(float duration, const Vec2& to, float height, int jumps);
    void startWithTarget(Node* target) override;

  private:
    JumpTo(float duration, const Vec2& to, float height, int jumps)
        : JumpBy(duration, Vec2(), height, jumps), to_(to) {}
    Vec2 to_;
};

}  // namespace engine
