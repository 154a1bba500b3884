#include "app/donut/autoplay/FrontMoves.h"

namespace donut {

BotDecision FrontMoves::next(const BotView& v) {
    const BotScene& scene = v.scene;
    // The consent dialog takes touches once it has popped in (0.5 s).
    if (scene.isVisible("**/di/agree")) {
        if (v.settled < 0.7)
            return BotDecision::waiting("the consent dialog");
        return BotDecision::tapOn(scene, "**/di/agree", "the consent dialog", 0.5);
    }
    switch (v.state.scene) {
        case 2:
            // The start button shows 1.5 s after the screen is built; the title has come in
            // a second later.
            if (v.settled < 2.6)
                return BotDecision::waiting("the home screen");
            return BotDecision::tapOn(scene, "**/start", "the home screen", 0.5);
        case 4: {
            if (v.state.hasPopUp("PingFenView"))
                return BotDecision::tapOn(scene, "**/quxiao", "the rating prompt", 0.5);
            const std::string model = "**/model#" + std::to_string(v.plan.model);
            // The choices come in 1.5 s after the screen is built, on a timeline of a second.
            if (v.settled < 2.6)
                return BotDecision::waiting("the model selection");
            if (v.state.selectModel != v.plan.model)
                return BotDecision::tapOn(scene, model, "the model selection", 0.5);
            return BotDecision::tapOn(scene, "**/sure", "the model selection, model picked", 0.5);
        }
        case 1: {
            BotDecision d = BotDecision::waiting("the logo");
            d.ready = v.settled >= 0.3;
            return d;
        }
        default:
            return BotDecision::waiting("no screen yet (scene " + std::to_string(v.state.scene) +
                                        ")");
    }
}

}  // namespace donut
