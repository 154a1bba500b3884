/*
 * Reuses JumpBy's motion by turning the end point into a vector.
 */
#include "engine/action/JumpTo.h"

#include "engine/scene/Node.h"

namespace engine {

JumpTo* JumpTo::create(float duration, const Vec2& to, float height, int jumps) {
    auto* a = new JumpTo(duration, to, height, jumps);
    a->autorelease();
    return a;
}

void JumpTo::startWithTarget(Node* target) {
    // Must come first: it sets start_, which the vector is taken from.
    JumpBy::startWithTarget(target);
    delta_ = to_ - start_;
}

}  // namespace engine
