#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of a node tree that the frame driver runs; its space is the window's.
class Scene : public Node {
  public:
    static Scene* create();
    bool init() override;
    const char* getClassName() const override { return "Scene"; }

  protected:
    Scene() = default;
};

}  // namespace engine
