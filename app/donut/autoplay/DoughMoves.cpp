#include "app/donut/autoplay/DoughMoves.h"

namespace donut {

namespace {

const std::string kView = "**/roumian_view/root/";
const std::string kTray = "**/roumian_tool_view/**/";

bool inBowl(const BotScene& scene, const std::string& ingredient) {
    return scene.isVisible(kView + "wan/" + ingredient);
}

}  // namespace

BotDecision DoughMoves::next(const BotView& v) {
    const BotScene& scene = v.scene;
    const int step = v.state.stationStep;
    const std::string where = "the dough station, step " + std::to_string(step);
    // A tray page slides in over a second after its step begins.
    if (step < 2 || step == 8 || v.settled < 1.0)
        return BotDecision::waiting(where);
    switch (step) {
        case 2:
        case 3: {
            const std::string item = step == 2 ? "mianfen" : "niunai";
            if (inBowl(scene, item))
                return BotDecision::waiting(where + ", pouring");
            return BotDecision::dragOnto(scene, kTray + (step == 2 ? "tool1/" : "tool2/") + item,
                                         kView + "wan", where);
        }
        case 4: {
            // The egg dropped on the bowl waits over it for a tap.
            if (scene.isVisible(kView + "jidan"))
                return BotDecision::tapOn(scene, kView + "jidan", where + ", egg", 0.3);
            for (const char* item : {"jidan", "huangyou", "tang", "qiaokeli"}) {
                if (!inBowl(scene, item) && scene.isVisible(kTray + "tool3/" + item))
                    return BotDecision::dragOnto(scene, kTray + "tool3/" + item, kView + "wan",
                                                 where + ", " + item);
            }
            return BotDecision::waiting(where + ", pouring");
        }
        case 5:
            // Once swiped the green light blinks through the 3 s of mixing and pouring.
            if (scene.isVisible(kView + "lvdeng"))
                return BotDecision::waiting(where + ", mixing");
            return BotDecision::dragOnto(scene, kView + "kaiguan", kView + "kai", where, 10, 0.5);
        case 6:
            return BotDecision::dragOnto(scene, kView + "xuanzhuan", kView + "xuanzhuan", where,
                                         kRubMoves, 0.3);
        case 7:
            // The gate opens and the ball rolls out for 1.5 s; a second tap would start it anew.
            return BotDecision::tapOn(scene, kView + "zhamen_kai", where, 1.7);
        default:
            return BotDecision::waiting(where);
    }
}

}  // namespace donut
