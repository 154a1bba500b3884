#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/donut/autoplay/BotScene.h"

// A scene for the bot's moves without the game: each path the moves ask for answers the nodes
// the test put there (nothing for any other path).
class FakeScene : public donut::BotScene {
  public:
    // A node at `path`, a 20 × 20 box centred on (x, y).
    FakeScene& add(const std::string& path, float x, float y, bool visible = true) {
        donut::BotNode n;
        n.path = path;
        n.x = x - 10;
        n.y = y - 10;
        n.w = 20;
        n.h = 20;
        n.visible = visible;
        nodes_[path].push_back(n);
        return *this;
    }
    // A node with its own box.
    FakeScene& box(const std::string& path, float x, float y, float w, float h) {
        donut::BotNode n{path, x, y, w, h, true};
        nodes_[path].push_back(n);
        return *this;
    }
    std::vector<donut::BotNode> find(const std::string& path) const override {
        const auto it = nodes_.find(path);
        return it == nodes_.end() ? std::vector<donut::BotNode>{} : it->second;
    }

  private:
    std::map<std::string, std::vector<donut::BotNode>> nodes_;
};
