/*
 * Turns elapsed seconds into progress for update and hands unused time back to the caller.
 */
#include "engine/action/ActionInterval.h"

namespace engine {

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

float ActionInterval::step(float dt) {
    if (done_ || !target_)
        return dt;
    elapsed_ += dt;
    // A duration of 0 finishes here at its first step, so the division below is not reached with
    // 0.
    if (elapsed_ + kTimeEpsilon >= duration_) {
        done_ = true;
        update(1.0f);
        const double left = elapsed_ - duration_;
        return left > 0 ? static_cast<float>(left) : 0.0f;
    }
    update(static_cast<float>(elapsed_ / duration_));
    return 0.0f;
}

}  // namespace engine
