#pragma once

#include <string>
#include <vector>

#include "engine/action/ActionInterval.h"

namespace engine {

// Sprite-frame animation: shows the named pictures on the target sprite in turn, a fixed number
// of seconds each. Wrap it in a RepeatForever to loop. Does nothing on a target that is not a
// sprite.
class Animate : public ActionInterval {
  public:
    static Animate* create(const std::vector<std::string>& frames, float secondsPerFrame);

    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    Animate(const std::vector<std::string>& frames, float secondsPerFrame);
    std::vector<std::string> frames_;
    int shown_ = -1;
};

}  // namespace engine
