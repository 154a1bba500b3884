/*
 * Hands a look at the game to the move code for its scene value, and turns the same state into a
 * short screen name. Autoplay uses that name in its picture files and takes one picture per name,
 * so screens that share a name share a picture.
 */
#include "app/donut/autoplay/BotMoves.h"

#include <utility>

#include "app/donut/autoplay/FrontMoves.h"
#include "app/donut/autoplay/MachineMoves.h"
#include "app/donut/autoplay/PackMoves.h"
#include "app/donut/autoplay/ShowMoves.h"

namespace donut {

namespace {

constexpr std::pair<const char*, const char*> kStations[] = {
    {"MakeRouMianView", "dough"},    {"MakeMoJuView", "mold"},
    {"MakeYouZhaView", "fryer"},     {"MakeJiangZhiView", "decoration"},
    {"MakeDuiBiView", "comparison"},
};

}  // namespace

BotDecision BotMoves::next(const BotView& v) {
    // Tested before the scene, because the loading view can cover the new screen after a change.
    if (v.state.loading)
        return BotDecision::waiting("the loading view");
    switch (v.state.scene) {
        case 5:
            return MachineMoves::next(v);
        case 6:
            return PackMoves::next(v);
        case 7:
            return ShowMoves::next(v);
        default:
            return FrontMoves::next(v);
    }
}

std::string BotMoves::screenName(const BotState& s) {
    switch (s.scene) {
        case 0:
            return "consent";
        case 1:
            return "logo";
        case 2:
            return "home";
        case 4:
            // An open pop-up gets its own name and so its own picture.
            return s.hasPopUp("PingFenView") ? "rating" : "model-selection";
        case 5:
            for (const auto& [cls, name] : kStations) {
                if (s.station == cls)
                    return name;
            }
            // Reached when no listed station is open: step 1 with model 2 is the order, the rest
            // the machine.
            return s.makeStep == 1 && s.selectModel == 2 ? "order" : "machine";
        case 6:
            return "packaging";
        case 7:
            return s.hasPopUp("CaiNiXiHuanView") ? "guess-you-like" : "eating-show";
        default:
            return "scene-" + std::to_string(s.scene);
    }
}

}  // namespace donut
