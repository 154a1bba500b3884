#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Scales the target from its scale at start to the given X and Y scale.
class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}

  private:
    float endX_, endY_;
    float startX_ = 1, startY_ = 1;
};

}  // namespace engine
