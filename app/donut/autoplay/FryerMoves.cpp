#include "app/donut/autoplay/FryerMoves.h"

namespace donut {

namespace {

const std::string kView = "**/youzha_view/root/";
// The ring goes into the first place in the oil, and is taken from there.
const std::string kPlace = kView + "tiantianquan_zha";

}  // namespace

BotDecision FryerMoves::next(const BotView& v) {
    const BotState& s = v.state;
    StationPlan& plan = v.plan.station;
    const std::string where =
        "the fryer, step " + std::to_string(s.stationStep) + (s.fryerTurned ? ", turned over" : "");
    switch (s.stationStep) {
        case 2:  // fire on
        case 7:  // fire off (the switch takes no tap while it turns)
            if (v.settled < 0.3)
                return BotDecision::waiting(where);
            return BotDecision::tapOn(v.scene, kView + "kaiguan", where, 0.8);
        case 3:
            // A fresh ring slides in over 0.5 s.
            if (v.settled < 0.7)
                return BotDecision::waiting(where);
            return BotDecision::dragOnto(v.scene, kView + "tiantianquan", kPlace, where);
        case 5:
            if (s.fryerTurned)
                return BotDecision::dragOnto(v.scene, kPlace, kView + "kuang", where);
            if (plan.burn && !plan.burnt)
                return BotDecision::waiting(where + ", letting it burn");
            return BotDecision::tapOn(v.scene, kPlace, where, 0.5);
        case 6: {
            BotDecision d = BotDecision::dragOnto(v.scene, kPlace, kView + "reng", where);
            if (d.move.acts())
                plan.burnt = true;
            return d;
        }
        default:
            return BotDecision::waiting(where);
    }
}

}  // namespace donut
