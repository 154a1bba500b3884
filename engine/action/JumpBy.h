#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/math/Vec2.h"

namespace engine {

// Hops the target along a vector: x = start + dx·t, y = start + dy·t + h·4·f·(1−f) with
// f the fraction part of t·jumps. Like moves, jumps add up with other changes of the position.
class JumpBy : public ActionInterval {
  public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    JumpBy(float duration, const Vec2& delta, float height, int jumps)
        : ActionInterval(duration), delta_(delta), height_(height), jumps_(jumps) {}
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
    float height_;
    int jumps_;
};

}  // namespace engine
