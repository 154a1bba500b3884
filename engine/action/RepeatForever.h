#pragma once

#include <limits>

#include "engine/action/Action.h"
#include "engine/core/RefPtr.h"

namespace engine {

// Runs its inner action again and again; each restart carries the time the previous run
// overshot, so a loop does not drift however long it runs.
class RepeatForever : public Action {
  public:
    static RepeatForever* create(Action* inner);

    void startWithTarget(Node* target) override;
    float step(float dt) override;
    void stop() override;
    float getDuration() const override { return std::numeric_limits<float>::infinity(); }

  private:
    explicit RepeatForever(Action* inner) : inner_(inner) {}
    RefPtr<Action> inner_;
};

}  // namespace engine
