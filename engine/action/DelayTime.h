#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Waits for a number of seconds.
class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);
    void update(float) override {}

  private:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
};

}  // namespace engine
