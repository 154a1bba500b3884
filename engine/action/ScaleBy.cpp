/*
 * Takes the node's scale at start as the base and, on each update, sets a value interpolated from
 * it towards that base times the factors.
 */
#include "engine/action/ScaleBy.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float fx, float fy) {
    auto* a = new ScaleBy(duration, fx, fy);
    a->autorelease();
    return a;
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleBy::update(float t) {
    if (target_) {
        // Start 2 and factor 3 at t = 0.5 give 2 + (6 - 2) * 0.5 = 4.
        target_->setScale(startX_ + (startX_ * fx_ - startX_) * t,
                          startY_ + (startY_ * fy_ - startY_) * t);
    }
}

}  // namespace engine
