/*
 * Stores the node's colour at start and, on each update, sets a channel-by-channel blend of it and
 * the end colour.
 */
#include "engine/action/TintTo.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    auto* a = new TintTo(duration, Color3B(r, g, b));
    a->autorelease();
    return a;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_)
        return;
    auto mix = [t](uint8_t a, uint8_t b) {
        const float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
        // Going from 200 to 100 at t = 0.25 gives 175; fractions are cut off. The clamp keeps a t
        // outside 0..1 from leaving the byte's range.
        return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
    };
    target_->setColor(Color3B(mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)));
}

}  // namespace engine
