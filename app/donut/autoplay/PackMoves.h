#pragma once

#include "app/donut/autoplay/BotView.h"

namespace donut {

// The packaging screen: the plan's box from the strip, both donuts into its slots, the lid, the
// plan's ribbon, then the button bar's next button. An item the strip does not show at the
// moment is swapped for one it shows.
class PackMoves {
  public:
    PackMoves() = delete;
    static BotDecision next(const BotView& view);
};

}  // namespace donut
