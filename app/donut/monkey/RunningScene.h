#pragma once

#include <string>
#include <vector>

#include "app/donut/autoplay/BotScene.h"

namespace donut {

// The running scene as the bot looks at it, searched in place: the same answers as the `find`
// command without writing and reading them as JSON (the monkey looks after every event).
class RunningScene : public BotScene {
  public:
    std::vector<BotNode> find(const std::string& path) const override;

    // Every node of the scene, in search order, and the class name of each (the loading view
    // and some pop-ups have no name to find them by).
    static std::vector<BotNode> everyNode(std::vector<std::string>* classes);
};

}  // namespace donut
