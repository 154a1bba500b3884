#pragma once

#include <initializer_list>
#include <vector>

#include "engine/action/Action.h"
#include "engine/core/RefPtr.h"

namespace engine {

// Runs its parts one after the other. A part reads its start values when the sequence reaches
// it; time left over when a part ends in the middle of a frame goes on into the next part, and
// instant parts in between run in order in that same frame.
class Sequence : public Action {
  public:
    // Null entries are skipped, so the list may end with a nullptr.
    static Sequence* create(std::initializer_list<Action*> parts);
    static Sequence* create(const std::vector<Action*>& parts);
    template <typename... A>
    static Sequence* create(Action* first, A... rest) {
        return create({first, static_cast<Action*>(rest)...});
    }

    void startWithTarget(Node* target) override;
    float step(float dt) override;
    void stop() override;
    float getDuration() const override { return duration_; }

  private:
    explicit Sequence(const std::vector<Action*>& parts);
    std::vector<RefPtr<Action>> parts_;
    size_t index_ = 0;
    float duration_ = 0;
};

}  // namespace engine
