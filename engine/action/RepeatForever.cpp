#include "engine/action/RepeatForever.h"

#include "engine/scene/Node.h"

namespace engine {

RepeatForever* RepeatForever::create(Action* inner) {
    auto* r = new RepeatForever(inner);
    r->autorelease();
    return r;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_)
        inner_->startWithTarget(target);
}

float RepeatForever::step(float dt) {
    if (!target_ || !inner_)
        return 0;
    float left = inner_->step(dt);
    // An inner action of no length restarts once a frame; a long frame replays at most this
    // many runs, so a huge dt cannot stall the frame.
    int runs = 0;
    while (target_ && inner_->isDone()) {
        inner_->startWithTarget(target_);
        if (inner_->getDuration() <= 0 || ++runs > 10000)
            break;
        left = inner_->step(left);
    }
    return 0;
}

void RepeatForever::stop() {
    if (inner_ && inner_->getTarget())
        inner_->stop();
    Action::stop();
}

}  // namespace engine
