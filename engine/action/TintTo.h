#pragma once

#include <cstdint>

#include "engine/action/ActionInterval.h"
#include "engine/math/Color.h"

namespace engine {

// Changes the target's own colour from its value at start to a given colour.
class TintTo : public ActionInterval {
  public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    TintTo(float duration, const Color3B& to) : ActionInterval(duration), to_(to) {}

  private:
    Color3B to_;
    Color3B from_;
};

}  // namespace engine
