#include "app/donut/autoplay/DecorationMoves.h"

namespace donut {

namespace {

const std::string kView = "**/jiangzhi_view/root/";
const std::string kRing = kView + "tiantianquan";

BotDecision toBoard(const BotView& v, const std::string& where) {
    // The ring slides off the board and the view closes (about 1 s): nothing more to touch.
    BotDecision d = BotDecision::dragOnto(v.scene, kRing, kView + "ban", where, 12, 1.3);
    d.donutFinished = d.move.acts();
    return d;
}

}  // namespace

BotDecision DecorationMoves::next(const BotView& v) {
    const BotDonut& made = v.state.made;
    const StationPlan& plan = v.plan.station;
    const int step = v.state.stationStep;
    const std::string where = "the decoration station, step " + std::to_string(step);
    switch (step) {
        case 2:
            // After the dip (0.9 s) the step moves on by itself.
            if (made.jiang != 0 || v.settled < 0.3)
                return BotDecision::waiting(where);
            return BotDecision::dragOnto(
                v.scene, kRing, kView + "jiang/jiang#" + std::to_string(plan.glaze), where);
        case 3:
            // The topping panel slides in and wiggles (about 1 s); a poured drizzle takes 2 s.
            if (made.caiLiao1 != 0 || v.settled < 1.1)
                return BotDecision::waiting(where);
            return BotDecision::dragOnto(
                v.scene, kView + "cailiao/cailiao1#" + std::to_string(plan.drizzle), kRing, where);
        case 4:
            if (made.caiLiao2 != 0 || v.settled < 0.3)
                return BotDecision::waiting(where);
            if (plan.skipSprinkles)
                return toBoard(v, where + ", without sprinkles");
            return BotDecision::dragOnto(
                v.scene, kView + "cailiao/cailiao2#" + std::to_string(plan.sprinkles), kRing,
                where);
        case 5:
            return toBoard(v, where);
        default:
            return BotDecision::waiting(where);
    }
}

}  // namespace donut
