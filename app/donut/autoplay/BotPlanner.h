#pragma once

#include <string>
#include <vector>

#include "app/donut/autoplay/BotDice.h"
#include "app/donut/autoplay/BotView.h"

namespace donut {

// Draws the plan of a station when the bot first sees it: to an order the ordered items, free
// any open ones; with probability `mistakes` (per station with a choice: mold, fryer,
// decoration) it deviates on purpose: a wrong open shape, a burnt ring into the bin, a wrong
// open glaze or no sprinkles. Locked items carry the lock badge as their only child, and the
// bot never picks one. Also the box and ribbon when the packaging screen starts.
class BotPlanner {
  public:
    BotPlanner() = delete;

    static void planStation(const BotView& view, double mistakes, BotDice& dice);
    static void planPacking(BotPlan& plan, BotDice& dice);

    // The tags `first`.. (`count` of them) of the nodes `path` + "#" + tag that exist (shown or
    // not: a panel may still be hidden) and carry no lock badge.
    static std::vector<int> openItems(const BotScene& scene, const std::string& path, int first,
                                      int count);
};

}  // namespace donut
