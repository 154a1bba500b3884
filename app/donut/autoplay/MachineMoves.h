#pragma once

#include "app/donut/autoplay/BotView.h"

namespace donut {

// The machine screen between its pop-ups: a tap on the active station, and after the second
// donut the button bar's next button. An open station or comparison has moves of its own.
class MachineMoves {
  public:
    MachineMoves() = delete;
    static BotDecision next(const BotView& view);
};

}  // namespace donut
