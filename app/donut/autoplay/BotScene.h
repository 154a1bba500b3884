#pragma once

#include <string>
#include <vector>

namespace donut {

// One node as the `find` command answers it: its own path, its bounding box on screen (window
// pixels, origin bottom-left) and whether a player can see it.
struct BotNode {
    std::string path;
    float x = 0, y = 0, w = 0, h = 0;
    bool visible = false;

    float midX() const { return x + w / 2; }
    float midY() const { return y + h / 2; }
    // Whether the point lies inside the box.
    bool contains(float px, float py) const {
        return px >= x && px <= x + w && py >= y && py <= y + h;
    }
};

// The running scene as the bot may look at it: the nodes a path matches, in search order (the
// first is the one a touch command aimed at that path presses).
class BotScene {
  public:
    virtual ~BotScene() = default;
    virtual std::vector<BotNode> find(const std::string& path) const = 0;

    // The first visible match, or null (kept in `out`).
    bool firstVisible(const std::string& path, BotNode* out) const;
    bool isVisible(const std::string& path) const;
    // Whether anything matches (seen or not).
    bool exists(const std::string& path) const { return !find(path).empty(); }
    // The visible matches only.
    std::vector<BotNode> visible(const std::string& path) const;
};

}  // namespace donut
