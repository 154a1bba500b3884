#pragma once

#include "app/donut/ScriptDriver.h"
#include "app/donut/autoplay/BotScene.h"

namespace donut {

// The running scene as the script driver's `find` command answers it.
class DriverScene : public BotScene {
  public:
    explicit DriverScene(ScriptDriver* driver) : driver_(driver) {}
    std::vector<BotNode> find(const std::string& path) const override;

  private:
    ScriptDriver* driver_;
};

}  // namespace donut
