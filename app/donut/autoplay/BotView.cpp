/*
 * Builds the decisions the screens' moves return. A missing node is an ordinary case: the result
 * is then a short wait whose `where` names the path, and the caller asks again at its next look.
 */
#include "app/donut/autoplay/BotView.h"

namespace donut {

// `ready` keeps its default false; a caller that waits on a screen worth showing sets it
// afterwards.
BotDecision BotDecision::waiting(std::string where, double seconds) {
    BotDecision d;
    d.move = BotMove::wait(seconds);
    d.where = std::move(where);
    return d;
}

BotDecision BotDecision::doing(BotMove move, std::string where) {
    BotDecision d;
    d.move = std::move(move);
    d.where = std::move(where);
    d.ready = true;
    return d;
}

BotDecision BotDecision::tapOn(const BotScene& scene, const std::string& path, std::string where,
                               double thenSeconds) {
    BotNode node;
    if (!scene.firstVisible(path, &node))
        return waiting(std::move(where) + " (waiting for " + path + ")");
    return doing(BotMove::tap(node, path, thenSeconds), std::move(where));
}

BotDecision BotDecision::dragOnto(const BotScene& scene, const std::string& from,
                                  const std::string& to, std::string where, int steps,
                                  double thenSeconds) {
    BotNode a, b;
    if (!scene.firstVisible(from, &a))
        return waiting(std::move(where) + " (waiting for " + from + ")");
    // `from` is looked up first, so when both are missing the message names only that one. Both
    // may be the same path, as for the dough station's handle, which gives a drag from a node to
    // itself.
    if (!scene.firstVisible(to, &b))
        return waiting(std::move(where) + " (waiting for " + to + ")");
    return doing(BotMove::drag(a, b, from + " to " + to, steps, thenSeconds), std::move(where));
}

}  // namespace donut
