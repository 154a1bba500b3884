/*
 * Counts finished inner runs and feeds each run's leftover time into the next.
 */
#include "engine/action/Repeat.h"

#include "engine/scene/Node.h"

namespace engine {

Repeat* Repeat::create(Action* inner, unsigned times) {
    auto* r = new Repeat(inner, times);
    r->autorelease();
    return r;
}

float Repeat::getDuration() const {
    return inner_ ? inner_->getDuration() * static_cast<float>(times_) : 0.0f;
}

void Repeat::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    count_ = 0;
    // With nothing to run, done_ makes step return the whole dt before it touches inner_.
    if (!inner_ || times_ == 0) {
        done_ = true;
        return;
    }
    inner_->startWithTarget(target);
}

float Repeat::step(float dt) {
    if (done_ || !target_)
        return dt;
    float left = inner_->step(dt);
    // The target is checked again because the inner step may have stopped this action.
    while (target_ && inner_->isDone()) {
        if (++count_ >= times_) {
            done_ = true;
            return left;
        }
        inner_->startWithTarget(target_);
        // Three runs of 0.5 s with dt = 1.2: the first leaves 0.7, the second 0.2, and the third
        // is then 0.2 s in.
        left = inner_->step(left);
    }
    return 0;
}

void Repeat::stop() {
    if (inner_ && inner_->getTarget())
        inner_->stop();
    Action::stop();
}

}  // namespace engine
