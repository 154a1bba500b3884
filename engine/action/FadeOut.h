#pragma once

#include "engine/action/FadeTo.h"

namespace engine {

// Fades the target's own opacity to 0 from its value at start.
class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration);

  private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

}  // namespace engine
