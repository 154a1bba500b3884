#pragma once

#include "app/donut/autoplay/BotView.h"

namespace donut {

// The eating show: the guess-you-like pop-up closed, the box untied and opened, the mouth
// button, a bite on every target, and once the turn is over the way back.
class ShowMoves {
  public:
    ShowMoves() = delete;
    static BotDecision next(const BotView& view);
};

}  // namespace donut
