#include "app/donut/autoplay/MachineMoves.h"

#include "app/donut/autoplay/DecorationMoves.h"
#include "app/donut/autoplay/DoughMoves.h"
#include "app/donut/autoplay/FryerMoves.h"
#include "app/donut/autoplay/MoldMoves.h"

namespace donut {

BotDecision MachineMoves::next(const BotView& v) {
    const BotState& s = v.state;
    if (s.station == "MakeRouMianView")
        return DoughMoves::next(v);
    if (s.station == "MakeMoJuView")
        return MoldMoves::next(v);
    if (s.station == "MakeYouZhaView")
        return FryerMoves::next(v);
    if (s.station == "MakeJiangZhiView")
        return DecorationMoves::next(v);
    if (s.station == "MakeDuiBiView") {
        BotDecision d =
            BotDecision::waiting("the comparison, step " + std::to_string(s.stationStep));
        d.ready = s.stationStep == 2 && v.settled >= 1.5;
        return d;
    }
    const std::string donut = ", donut " + std::to_string(s.donut);
    // The stations "jiqi1" to "jiqi4" are active at the steps 2 to 5. A tap while the order
    // pop-up, the loading view or a celebration takes the touches does nothing, and the next
    // look tries again.
    if (s.makeStep >= 2 && s.makeStep <= 5) {
        return BotDecision::tapOn(v.scene,
                                  "**/make_view/root/jiqi" + std::to_string(s.makeStep - 1),
                                  "the machine at step " + std::to_string(s.makeStep) + donut, 0.6);
    }
    if (s.makeStep == 6 && s.donut > 2)
        return BotDecision::tapOn(v.scene, "**/mainbtn_next", "the machine, both donuts done", 1.0);
    BotDecision d =
        BotDecision::waiting("the machine at step " + std::to_string(s.makeStep) + donut);
    // The order presented, on its way to the card.
    d.ready = s.makeStep == 1 && v.scene.isVisible("**/make_view/title_open_view/root");
    return d;
}

}  // namespace donut
