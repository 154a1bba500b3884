#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Hides the target, instantly.
class Hide : public ActionInterval {
  public:
    static Hide* create();
    void update(float t) override;

  private:
    Hide() : ActionInterval(0) {}
};

}  // namespace engine
