/*
 * Picks one move per look from what is visible, testing, after the pop-up, from the end of the
 * show back to its closed box, so that this code carries only the plan's bite count from look to
 * look.
 */
#include "app/donut/autoplay/ShowMoves.h"

namespace donut {

BotDecision ShowMoves::next(const BotView& v) {
    const BotScene& scene = v.scene;
    // The pop-up slides in over 0.5 s and holds the screen below until it is closed.
    if (v.state.hasPopUp("CaiNiXiHuanView")) {
        if (v.settled < 0.7)
            return BotDecision::waiting("the eating show's pop-up");
        return BotDecision::tapOn(scene, "**/btn_close", "the eating show's pop-up", 0.8);
    }
    if (scene.isVisible("**/again"))
        return BotDecision::tapOn(scene, "**/back", "the eating show, eaten", 1.0);
    if (scene.isVisible("**/time")) {
        const std::string where = "the eating show, bite " + std::to_string(v.plan.bites + 1);
        const std::vector<BotNode> targets = scene.visible("**/flag/*");
        if (targets.empty())
            return BotDecision::tapOn(scene, "**/quan", where, 0.3);
        // The count before this bite picks the target, wrapped by the number visible now: with 3
        // targets a count of 4 gives index 1, labelled bite 5.
        const BotNode& target = targets[size_t(v.plan.bites) % targets.size()];
        ++v.plan.bites;
        return BotDecision::doing(BotMove::tap(target, target.path, 0.3), where);
    }
    if (scene.isVisible("**/zui"))
        return BotDecision::tapOn(scene, "**/zui", "the eating show, open", 0.5);
    if (v.settled < 0.5)
        return BotDecision::waiting("the eating show");
    return BotDecision::tapOn(scene, "**/guan/*", "the eating show, closed", 0.5);
}

}  // namespace donut
