/*
 * Sets the rotation from start_ at each update, so turns made by others meanwhile are overwritten.
 */
#include "engine/action/RotateBy.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* a = new RotateBy(duration, degrees);
    a->autorelease();
    return a;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

// A 90 degree turn from 10 degrees stands at 32.5 when t = 0.25.
void RotateBy::update(float t) {
    if (target_)
        target_->setRotation(start_ + delta_ * t);
}

}  // namespace engine
