#pragma once

#include "app/donut/autoplay/BotView.h"

namespace donut {

// The fryer: fire on, the raw ring into the oil, turned over when its first side is golden, into
// the basket when the second is, fire off. With the plan's burn it leaves the first ring in the
// oil until it burns and throws it into the bin; the fresh ring is fried as it should be.
class FryerMoves {
  public:
    FryerMoves() = delete;
    static BotDecision next(const BotView& view);
};

}  // namespace donut
