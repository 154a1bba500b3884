#pragma once

#include <string>
#include <vector>

namespace donut {

// What the bot means to do at the station in front of it, drawn when it first sees the station
// (BotPlanner): the items it picks and whether it deliberately goes wrong there. Items left at
// 0 are not chosen.
struct StationPlan {
    std::string cls;       // the station's class
    bool mistake = false;  // it deviates from the order here
    int shape = 0;         // mold
    bool burn = false;     // fryer: let the first ring burn and throw it into the bin
    bool burnt = false;    //   done
    int glaze = 0;         // decoration
    int drizzle = 0;
    int sprinkles = 0;
    bool skipSprinkles = false;  // the donut goes to the board without sprinkles
};

// The bot's plan for the level it plays: the model, the station in hand, the box and ribbon, and
// the mistakes made so far.
struct BotPlan {
    int model = 1;  // 1 free, 2 to an order
    StationPlan station;
    int box = 0;
    int ribbon = 0;
    int bites = 0;  // bite targets tapped in this turn of the show
    // The mistakes made in this level, described ("mold: shape 2, not 1").
    std::vector<std::string> mistakes;
};

}  // namespace donut
