#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Makes the target visible, instantly.
class Show : public ActionInterval {
  public:
    static Show* create();
    void update(float t) override;

  private:
    Show() : ActionInterval(0) {}
};

}  // namespace engine
