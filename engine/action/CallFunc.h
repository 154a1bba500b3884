#pragma once

#include <functional>

#include "engine/action/ActionInterval.h"

namespace engine {

// Calls a function once, instantly. The target node stays alive until the call returns, so the
// function may remove it.
class CallFunc : public ActionInterval {
  public:
    static CallFunc* create(std::function<void()> fn);
    void update(float t) override;

  private:
    explicit CallFunc(std::function<void()> fn) : ActionInterval(0), fn_(std::move(fn)) {}
    std::function<void()> fn_;
};

}  // namespace engine
