#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/core/RefPtr.h"

namespace engine {

// Eases an interval action with u²·((s+1)·u + s) + 1, u = t − 1, s = 1.70158: it overshoots
// past the end and settles back (the elastic pop of the pop-ups).
class EaseBackOut : public ActionInterval {
  public:
    static EaseBackOut* create(ActionInterval* inner);
    static float ease(float t);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

  private:
    explicit EaseBackOut(ActionInterval* inner);
    RefPtr<ActionInterval> inner_;
};

}  // namespace engine
