#pragma once

#include "engine/action/Action.h"
#include "engine/core/RefPtr.h"

namespace engine {

// Runs its inner action a number of times, restarting it (fresh start values) each time and
// carrying the time left over into the next run.
class Repeat : public Action {
  public:
    static Repeat* create(Action* inner, unsigned times);

    void startWithTarget(Node* target) override;
    float step(float dt) override;
    void stop() override;
    float getDuration() const override;

  private:
    Repeat(Action* inner, unsigned times) : inner_(inner), times_(times) {}
    RefPtr<Action> inner_;
    unsigned times_;
    unsigned count_ = 0;
};

}  // namespace engine
