#pragma once

#include "app/donut/autoplay/BotView.h"

namespace donut {

// The mold station: the dough ball onto the press, the plan's shape, the lever.
class MoldMoves {
  public:
    MoldMoves() = delete;
    static BotDecision next(const BotView& view);
};

}  // namespace donut
