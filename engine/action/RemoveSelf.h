#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Removes the target from its parent, instantly (with clean-up unless told otherwise).
class RemoveSelf : public ActionInterval {
  public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;

  private:
    explicit RemoveSelf(bool cleanup) : ActionInterval(0), cleanup_(cleanup) {}
    bool cleanup_;
};

}  // namespace engine
