#pragma once

#include "app/donut/autoplay/BotView.h"

namespace donut {

// The decoration station: the ring dipped into the plan's glaze, the plan's drizzle and sprinkles
// poured on it, the ring onto the board. With the plan's skipped sprinkles the ring goes to the
// board without them.
class DecorationMoves {
  public:
    DecorationMoves() = delete;
    static BotDecision next(const BotView& view);
};

}  // namespace donut
