#pragma once

#include <initializer_list>
#include <vector>

#include "engine/action/Action.h"
#include "engine/core/RefPtr.h"

namespace engine {

// Runs its parts together; its length is that of the longest part.
class Spawn : public Action {
  public:
    // Null entries are skipped.
    static Spawn* create(std::initializer_list<Action*> parts);
    template <typename... A>
    static Spawn* create(Action* first, A... rest) {
        return create({first, static_cast<Action*>(rest)...});
    }

    void startWithTarget(Node* target) override;
    float step(float dt) override;
    void stop() override;
    float getDuration() const override { return duration_; }

  private:
    explicit Spawn(std::initializer_list<Action*> parts);
    std::vector<RefPtr<Action>> parts_;
    float duration_ = 0;
    double elapsed_ = 0;
};

}  // namespace engine
