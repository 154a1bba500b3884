/*
 * Recomputes the position from a start point at each update, adding a parabola for the hop.
 */
#include "engine/action/JumpBy.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* a = new JumpBy(duration, delta, height, jumps);
    a->autorelease();
    return a;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    previous_ = start_;
}

void JumpBy::update(float t) {
    if (!target_)
        return;
    // With 2 jumps, t = 0.25 gives f = 0.5 and a hop of height_, the peak; at t = 0.5, f is 0
    // again.
    const float f = t * static_cast<float>(jumps_) - std::floor(t * static_cast<float>(jumps_));
    const float hop = height_ * 4.0f * f * (1.0f - f);
    // Moves the start by whatever others added since the last update.
    start_ += target_->getPosition() - previous_;
    previous_ = Vec2(start_.x + delta_.x * t, start_.y + delta_.y * t + hop);
    target_->setPosition(previous_);
}

}  // namespace engine
