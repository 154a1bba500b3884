#pragma once

#include <string>
#include <vector>

#include "app/donut/autoplay/BotState.h"

namespace donut {

// Where in the game an event lands, by a short name: the dialog or pop-up on top when there is
// one, else the screen or the station in front of the player.
class MonkeyPlace {
  public:
    MonkeyPlace() = delete;

    // `classes`: the class name of every node of the running scene in search order, so the
    // topmost last (pop-ups lie on the pop-up layer, on a screen, or on the scene itself above
    // every layer, as the exit dialog does).
    static std::string of(const BotState& state, const std::vector<std::string>& classes);

    // The places a run comes back to again and again, in the order a level visits them; the
    // monkey aims its bursts at the ones that got the fewest events so far.
    static std::vector<std::string> places();
    // The places only a level to an order visits.
    static bool needsOrder(const std::string& place);
};

}  // namespace donut
