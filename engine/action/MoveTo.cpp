/*
 * Interpolates between two fixed points, so unlike MoveBy it overwrites position changes made
 * between updates.
 */
#include "engine/action/MoveTo.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& to) {
    auto* a = new MoveTo(duration, to);
    a->autorelease();
    return a;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

// Progress is not clamped, so an EaseBackOut can carry the node past to_ and back.
void MoveTo::update(float t) {
    if (target_)
        target_->setPosition(start_ + (to_ - start_) * t);
}

}  // namespace engine
