/*
 * Draws the bot's choices for a station or for packing and writes them into the plan that the
 * caller shares. Choices come from the items the scene shows as open, matched to the order when
 * the model is 2 and picked at random otherwise. A deliberate mistake then changes the choice and
 * is described in the level's list. Each draw advances the same dice, so adding or reordering
 * draws changes what a given seed plays.
 */
#include "app/donut/autoplay/BotPlanner.h"

#include <algorithm>

namespace donut {

namespace {

// `wanted` when it is open (or nothing is), else any open item.
int orFirstOpen(int wanted, const std::vector<int>& open) {
    // Wanting 3 with 1 and 2 open gives 1; with an empty list it stays 3.
    if (open.empty() || std::find(open.begin(), open.end(), wanted) != open.end())
        return wanted;
    return open.front();
}

// An open item other than `not`, or `not` when there is none.
int otherThan(int not_, const std::vector<int>& open, BotDice& dice) {
    std::vector<int> others;
    for (int item : open) {
        if (item != not_)
            others.push_back(item);
    }
    return others.empty() ? not_ : dice.pick(others);
}

}  // namespace

std::vector<int> BotPlanner::openItems(const BotScene& scene, const std::string& path, int first,
                                       int count) {
    std::vector<int> open;
    for (int tag = first; tag < first + count; ++tag) {
        const std::string item = path + "#" + std::to_string(tag);
        // An item counts as open when its node exists and has no child node. Tags run from first
        // to first + count - 1, so 7 and 6 cover 7 to 12.
        if (scene.exists(item) && !scene.exists(item + "/*"))
            open.push_back(tag);
    }
    return open;
}

void BotPlanner::planStation(const BotView& v, double mistakes, BotDice& dice) {
    StationPlan& p = v.plan.station;
    // Clears the previous station's choices; the mistakes live in the level's plan and are kept.
    p = StationPlan();
    p.cls = v.state.station;
    const bool toOrder = v.plan.model == 2;
    const BotDonut& order = v.state.order;
    const std::string donut = "donut " + std::to_string(v.state.donut) + ", ";
    if (p.cls == "MakeMoJuView") {
        const std::vector<int> open = openItems(v.scene, "**/moju_view/root/xingzhuang", 1, 4);
        p.mistake = dice.chance(mistakes);
        // In free play an empty list makes pick() return 0, which the plan reads as not chosen.
        p.shape = toOrder ? orFirstOpen(order.yangShi, open) : dice.pick(open);
        if (p.mistake) {
            const int wanted = p.shape;
            p.shape = otherThan(wanted, open, dice);
            v.plan.mistakes.push_back(donut + "mold: shape " + std::to_string(p.shape) +
                                      " instead of " + std::to_string(wanted));
        }
    } else if (p.cls == "MakeYouZhaView") {
        // The fryer offers no item to choose, so its mistake is the burnt ring itself.
        p.mistake = p.burn = dice.chance(mistakes);
        if (p.burn)
            v.plan.mistakes.push_back(donut + "fryer: a burnt ring into the bin");
    } else if (p.cls == "MakeJiangZhiView") {
        const std::string panel = "**/jiangzhi_view/root/";
        const std::vector<int> glazes = openItems(v.scene, panel + "jiang/jiang", 1, 8);
        const std::vector<int> drizzles = openItems(v.scene, panel + "cailiao/cailiao1", 1, 6);
        // Sprinkles are tagged 7 to 12, following on from the drizzles' 1 to 6.
        const std::vector<int> sprinkles = openItems(v.scene, panel + "cailiao/cailiao2", 7, 6);
        p.glaze = toOrder ? orFirstOpen(order.jiang, glazes) : dice.pick(glazes);
        p.drizzle = toOrder ? orFirstOpen(order.caiLiao1, drizzles) : dice.pick(drizzles);
        p.sprinkles = toOrder ? orFirstOpen(order.caiLiao2, sprinkles) : dice.pick(sprinkles);
        p.mistake = dice.chance(mistakes);
        // A second draw splits the mistakes evenly: a share of 0.2 gives about 0.1 wrong glaze and
        // 0.1 missing sprinkles.
        if (p.mistake && dice.chance(0.5)) {
            const int wanted = p.glaze;
            p.glaze = otherThan(wanted, glazes, dice);
            v.plan.mistakes.push_back(donut + "decoration: glaze " + std::to_string(p.glaze) +
                                      " instead of " + std::to_string(wanted));
        } else if (p.mistake) {
            // The sprinkles picked above stay in the plan; this flag alone marks them as left out.
            p.skipSprinkles = true;
            v.plan.mistakes.push_back(donut + "decoration: no sprinkles");
        }
    }
}

// Draws box and ribbon from 1 to 12 without looking at the scene or the order, and resets the bite
// count for the show that follows.
void BotPlanner::planPacking(BotPlan& plan, BotDice& dice) {
    plan.box = dice.pick({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    plan.ribbon = dice.pick({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    plan.bites = 0;
}

}  // namespace donut
