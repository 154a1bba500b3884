#include "app/donut/autoplay/PackMoves.h"

namespace donut {

namespace {

// A tap on the item `prefix` + `n` of the strip, or on the first item the strip shows when that
// one lies outside its window ("quyu").
BotDecision pickFromStrip(const BotView& v, const std::string& prefix, int n,
                          const std::string& where) {
    BotNode window;
    if (!v.scene.firstVisible("**/quyu", &window))
        return BotDecision::waiting(where + " (waiting for the strip)");
    auto shows = [&](const BotNode& item) {
        return item.visible && window.contains(item.midX(), item.midY());
    };
    for (const BotNode& item : v.scene.find("**/" + prefix + std::to_string(n))) {
        if (shows(item))
            return BotDecision::doing(BotMove::tap(item, item.path, 0.6), where);
    }
    for (int k = 1; k <= 12; ++k) {
        for (const BotNode& item : v.scene.find("**/" + prefix + std::to_string(k))) {
            if (shows(item))
                return BotDecision::doing(BotMove::tap(item, item.path, 0.6), where);
        }
    }
    return BotDecision::waiting(where + " (the strip shows no item)");
}

}  // namespace

BotDecision PackMoves::next(const BotView& v) {
    const BotState& s = v.state;
    const BotScene& scene = v.scene;
    // The strip slides in over 0.5 s when the screen starts and again with the ribbons.
    if (v.settled < 0.8)
        return BotDecision::waiting("the packaging screen");
    if (s.dressCaiDai > 0)
        return BotDecision::tapOn(scene, "**/mainbtn_next", "the packaging screen, tied", 1.0);
    if (scene.isVisible("**/guan"))
        return pickFromStrip(v, "caidaixuanze_", v.plan.ribbon, "the packaging screen, closed");
    if (s.dressHeZi == 0)
        return pickFromStrip(v, "hezixuanze_", v.plan.box, "the packaging screen");
    // The donuts go in one after the other; a slot hides once it holds one.
    const std::vector<BotNode> slots = scene.visible("**/quan");
    const std::string where =
        "the packaging screen, " + std::to_string(slots.size()) + " slots free";
    if (!slots.empty()) {
        const std::string donut = slots.size() >= 2 ? "**/tiantianquan1" : "**/tiantianquan2";
        BotNode from;
        if (!scene.firstVisible(donut, &from))
            return BotDecision::waiting(where);
        return BotDecision::doing(BotMove::drag(from, slots.front(), donut + " to **/quan"), where);
    }
    return BotDecision::tapOn(scene, "**/kai/*", where + ", the lid", 0.6);
}

}  // namespace donut
