/*
 * Maps progress to a picture index and touches the sprite only when that index changes.
 */
#include "engine/action/Animate.h"

#include <algorithm>

#include "engine/scene/Sprite.h"

namespace engine {

Animate* Animate::create(const std::vector<std::string>& frames, float secondsPerFrame) {
    auto* a = new Animate(frames, secondsPerFrame);
    a->autorelease();
    return a;
}

Animate::Animate(const std::vector<std::string>& frames, float secondsPerFrame)
    : ActionInterval(secondsPerFrame * static_cast<float>(frames.size())), frames_(frames) {}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Forgets the picture of the last run, so that update(0) sets the first frame at once, also on
    // a restart.
    shown_ = -1;
    update(0);
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite || frames_.empty())
        return;
    // With 4 frames, t = 0.6 gives 2.4 and so index 2; t = 1 gives 4, clamped to 3.
    const int n = static_cast<int>(frames_.size());
    // The last frame shows until the end; t = 1 means the animation has finished.
    const int index = std::clamp(static_cast<int>(t * static_cast<float>(n)), 0, n - 1);
    if (index == shown_)
        return;
    shown_ = index;
    sprite->setTexture(frames_[static_cast<size_t>(index)]);
}

}  // namespace engine
