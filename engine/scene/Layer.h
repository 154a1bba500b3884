#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A full-window node: content size = the window size at creation, anchor (0, 0).
class Layer : public Node {
  public:
    static Layer* create();
    bool init() override;
    const char* getClassName() const override { return "Layer"; }

  protected:
    Layer() = default;
};

}  // namespace engine
