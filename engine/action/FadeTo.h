#pragma once

#include <cstdint>

#include "engine/action/ActionInterval.h"

namespace engine {

// Fades the target's own opacity from its value at start to a given opacity (0..255).
class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), end_(opacity) {}

  private:
    uint8_t end_;
    uint8_t start_ = 255;
};

}  // namespace engine
