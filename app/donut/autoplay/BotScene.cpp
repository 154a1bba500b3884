/*
 * Filters what find() returns, keeping its search order; each call searches again, so an answer
 * holds only for the moment it was asked.
 */
#include "app/donut/autoplay/BotScene.h"

namespace donut {

bool BotScene::firstVisible(const std::string& path, BotNode* out) const {
    for (const BotNode& n : find(path)) {
        if (n.visible) {
            *out = n;
            return true;
        }
    }
    // Without a visible match `out` keeps whatever the caller had in it.
    return false;
}

bool BotScene::isVisible(const std::string& path) const {
    BotNode n;
    return firstVisible(path, &n);
}

std::vector<BotNode> BotScene::visible(const std::string& path) const {
    std::vector<BotNode> out;
    for (const BotNode& n : find(path)) {
        if (n.visible)
            out.push_back(n);
    }
    return out;
}

}  // namespace donut
