#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/math/Vec2.h"

namespace engine {

// Puts the target at a point of its parent's space, instantly.
class Place : public ActionInterval {
  public:
    static Place* create(const Vec2& position);
    void update(float t) override;

  private:
    explicit Place(const Vec2& p) : ActionInterval(0), position_(p) {}
    Vec2 position_;
};

}  // namespace engine
