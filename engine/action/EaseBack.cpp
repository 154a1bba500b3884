/*
 * Both wrappers take their length from the inner action, bend the progress and pass it straight to
 * the inner update. The inner step is not called, so the wrapper's own clock decides when the pair
 * ends.
 */
#include "engine/action/EaseBackIn.h"
#include "engine/action/EaseBackOut.h"

namespace engine {

namespace {
constexpr float kOvershoot = 1.70158f;
}

EaseBackIn* EaseBackIn::create(ActionInterval* inner) {
    auto* e = new EaseBackIn(inner);
    e->autorelease();
    return e;
}

EaseBackIn::EaseBackIn(ActionInterval* inner)
    : ActionInterval(inner ? inner->getDuration() : 0), inner_(inner) {}

// At t = 0.5 this is 0.25 · (1.35079 − 1.70158), about −0.088: the pull back below the start.
float EaseBackIn::ease(float t) {
    return t * t * ((kOvershoot + 1) * t - kOvershoot);
}

void EaseBackIn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_)
        inner_->startWithTarget(target);
}

void EaseBackIn::update(float t) {
    if (inner_)
        inner_->update(ease(t));
}

void EaseBackIn::stop() {
    // The inner action has a target only between its start and its stop, so it is not stopped
    // twice.
    if (inner_ && inner_->getTarget())
        inner_->stop();
    ActionInterval::stop();
}

EaseBackOut* EaseBackOut::create(ActionInterval* inner) {
    auto* e = new EaseBackOut(inner);
    e->autorelease();
    return e;
}

EaseBackOut::EaseBackOut(ActionInterval* inner)
    : ActionInterval(inner ? inner->getDuration() : 0), inner_(inner) {}

// At t = 0.5, u = −0.5 gives 0.25 · 0.35079 + 1, about 1.088; at t = 1 it is exactly 1.
float EaseBackOut::ease(float t) {
    const float u = t - 1;
    return u * u * ((kOvershoot + 1) * u + kOvershoot) + 1;
}

void EaseBackOut::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_)
        inner_->startWithTarget(target);
}

void EaseBackOut::update(float t) {
    if (inner_)
        inner_->update(ease(t));
}

void EaseBackOut::stop() {
    if (inner_ && inner_->getTarget())
        inner_->stop();
    ActionInterval::stop();
}

}  // namespace engine
