/*
 * Steps the unfinished parts with the same dt and is done when none is left. Its own clock,
 * elapsed_, serves only to work out the time left over, so what the parts return is ignored.
 */
#include "engine/action/Spawn.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

Spawn* Spawn::create(std::initializer_list<Action*> parts) {
    auto* s = new Spawn(parts);
    s->autorelease();
    return s;
}

Spawn::Spawn(std::initializer_list<Action*> parts) {
    for (Action* p : parts) {
        if (!p)
            continue;
        parts_.emplace_back(p);
        duration_ = std::max(duration_, p->getDuration());
    }
}

void Spawn::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    for (auto& p : parts_)
        p->startWithTarget(target);
}

float Spawn::step(float dt) {
    if (done_ || !target_)
        return dt;
    elapsed_ += dt;
    bool allDone = true;
    for (auto& p : parts_) {
        if (!p->isDone())
            p->step(dt);
        if (!target_)
            return 0;
        allDone = allDone && p->isDone();
    }
    if (!allDone)
        return 0;
    // Parts of 1 and 2 with elapsed_ at 2.25 give 0.25 back; with no parts the whole first dt
    // comes back.
    done_ = true;
    const double left = elapsed_ - duration_;
    return left > 0 ? static_cast<float>(left) : 0.0f;
}

void Spawn::stop() {
    // Parts without a target are skipped.
    for (auto& p : parts_) {
        if (p->getTarget())
            p->stop();
    }
    Action::stop();
}

}  // namespace engine
