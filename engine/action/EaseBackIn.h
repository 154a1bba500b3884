#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/core/RefPtr.h"

namespace engine {

// Eases an interval action with t²·((s+1)·t − s), s = 1.70158: it first pulls back (overshoots
// below 0), then accelerates into the end.
class EaseBackIn : public ActionInterval {
  public:
    static EaseBackIn* create(ActionInterval* inner);
    static float ease(float t);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

  private:
    explicit EaseBackIn(ActionInterval* inner);
    RefPtr<ActionInterval> inner_;
};

}  // namespace engine
