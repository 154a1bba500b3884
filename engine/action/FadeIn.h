#pragma once

#include "engine/action/FadeTo.h"

namespace engine {

// Fades the target's own opacity to 255 from its value at start.
class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);

  private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

}  // namespace engine
