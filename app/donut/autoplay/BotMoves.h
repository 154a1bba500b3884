#pragma once

#include <string>

#include "app/donut/autoplay/BotView.h"

namespace donut {

// Which screen's moves answer the state: the front screens, the machine with its stations, the
// packaging screen or the eating show.
class BotMoves {
  public:
    BotMoves() = delete;
    static BotDecision next(const BotView& view);
    // A short name of the screen in front of the bot, for its pictures ("home", "fryer").
    static std::string screenName(const BotState& state);
};

}  // namespace donut
