#include "app/donut/autoplay/MoldMoves.h"

namespace donut {

namespace {

const std::string kView = "**/moju_view/root/";

}  // namespace

BotDecision MoldMoves::next(const BotView& v) {
    const int step = v.state.stationStep;
    const std::string where = "the mold station, step " + std::to_string(step);
    switch (step) {
        case 1:
            // The pop-up pops in, then the ball waits beside the press.
            if (v.settled < 1.0)
                return BotDecision::waiting(where);
            return BotDecision::dragOnto(v.scene, kView + "miantuan", kView + "miantuan_ya", where);
        case 2:
            // The dough's copy flies back first (0.3 s).
            if (v.settled < 0.4)
                return BotDecision::waiting(where);
            return BotDecision::tapOn(
                v.scene, kView + "xingzhuang#" + std::to_string(v.plan.station.shape), where);
        case 3:
            return BotDecision::tapOn(v.scene, kView + "guan", where, 0.5);
        default:
            return BotDecision::waiting(where);
    }
}

}  // namespace donut
