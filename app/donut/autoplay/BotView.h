#pragma once

#include <string>

#include "app/donut/autoplay/BotMove.h"
#include "app/donut/autoplay/BotPlan.h"
#include "app/donut/autoplay/BotScene.h"
#include "app/donut/autoplay/BotState.h"

namespace donut {

// What a screen's moves look at: the state, the scene, how long the screen has stood at its
// current step (virtual seconds: an animation that brings things in is over by then) and the
// plan, which the moves may note things in.
struct BotView {
    const BotState& state;
    const BotScene& scene;
    double settled = 0;
    BotPlan& plan;
};

// The move a screen wants next, where the bot stands (for messages, and to tell that the game
// still answers: it changes as the screen goes on) and whether the screen shows what it is for
// (a good moment for its picture).
struct BotDecision {
    BotMove move;
    std::string where;
    bool ready = false;
    // The donut in hand is finished as it stands (the decoration's ring on its way to the
    // board): the state holds what was made.
    bool donutFinished = false;

    static BotDecision waiting(std::string where, double seconds = 0.1);
    static BotDecision doing(BotMove move, std::string where);
    // A tap on the first visible node at `path`, or a short wait while there is none.
    static BotDecision tapOn(const BotScene& scene, const std::string& path, std::string where,
                             double thenSeconds = 0.3);
    // A drag from the first visible node at `from` to the first at `to`, or a short wait.
    static BotDecision dragOnto(const BotScene& scene, const std::string& from,
                                const std::string& to, std::string where, int steps = 12,
                                double thenSeconds = 0.3);
};

}  // namespace donut
