#pragma once

#include "app/donut/autoplay/BotView.h"

namespace donut {

// The dough station: flour, milk, then egg (tapped once it waits over the bowl), butter, sugar
// and, when the tray offers it, chocolate, each dragged from the tray into the bowl; the switch
// swiped to its mark; the handle rubbed until the dough is kneaded; the gate tapped.
class DoughMoves {
  public:
    DoughMoves() = delete;
    static BotDecision next(const BotView& view);

    // Moves of the finger on the handle in one rub: the kneading takes 128.
    static constexpr int kRubMoves = 132;
};

}  // namespace donut
