#include "engine/action/RotateTo.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = new RotateTo(duration, degrees);
    a->autorelease();
    return a;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = std::fmod(target->getRotation(), 360.0f);
    // Whole turns of the difference are dropped first, however many there are.
    diff_ = std::fmod(end_ - start_, 360.0f);
    if (diff_ > 180.0f)
        diff_ -= 360.0f;
    if (diff_ < -180.0f)
        diff_ += 360.0f;
}

void RotateTo::update(float t) {
    if (target_)
        target_->setRotation(start_ + diff_ * t);
}

}  // namespace engine
