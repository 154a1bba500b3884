#pragma once

#include "app/donut/autoplay/BotView.h"

namespace donut {

// The screens before and between levels: the consent dialog (agree), the logo (wait), the home
// screen (start) and the model selection (the plan's model, then "sure"; the rating prompt is
// turned down).
class FrontMoves {
  public:
    FrontMoves() = delete;
    static BotDecision next(const BotView& view);
};

}  // namespace donut
