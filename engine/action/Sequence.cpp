/*
 * Keeps an index to the running part and passes each frame's time to it, moving the index on in a
 * loop for as long as parts finish. The parts are held by reference for the life of the sequence.
 * A sequence without a target, or already done, hands its dt back unused.
 */
#include "engine/action/Sequence.h"

#include "engine/scene/Node.h"

namespace engine {

Sequence* Sequence::create(std::initializer_list<Action*> parts) {
    return create(std::vector<Action*>(parts));
}

Sequence* Sequence::create(const std::vector<Action*>& parts) {
    auto* s = new Sequence(parts);
    s->autorelease();
    return s;
}

Sequence::Sequence(const std::vector<Action*>& parts) {
    for (Action* p : parts) {
        if (!p)
            continue;
        parts_.emplace_back(p);
        duration_ += p->getDuration();
    }
}

void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    index_ = 0;
    if (!parts_.empty())
        parts_[0]->startWithTarget(target);
}

float Sequence::step(float dt) {
    if (done_ || !target_)
        return dt;
    while (index_ < parts_.size()) {
        Action* part = parts_[index_].get();
        // A part with 0.1 to go and a dt of 0.25 returns 0.15 for the next.
        const float left = part->step(dt);
        // A part may stop the whole sequence (for example a call-back that removes the node).
        if (!target_)
            return 0;
        if (!part->isDone())
            return 0;
        dt = left;
        ++index_;
        if (index_ < parts_.size())
            parts_[index_]->startWithTarget(target_);
    }
    done_ = true;
    return dt;
}

void Sequence::stop() {
    // Once the last part has ended, index_ equals the size and no part is left to stop.
    if (index_ < parts_.size() && parts_[index_]->getTarget())
        parts_[index_]->stop();
    Action::stop();
}

}  // namespace engine
