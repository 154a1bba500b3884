#pragma once

#include "engine/core/RefPtr.h"
#include "engine/scene/Layer.h"

// The root layer that holds the current screen (its UI node).
class VexoMainLayer : public engine::Layer {
  public:
    static VexoMainLayer* getInstance();
    static void resetInstance();
    const char* getClassName() const override { return "VexoMainLayer"; }

    // Adds `node` as the current screen; null is ignored. The previous screen is not removed
    // here: the scene switcher empties the layer first.
    void addUINode(engine::Node* node);
    // The current screen; null once the screen has been removed from the layer.
    engine::Node* getUINode() const;
    void setUINode(engine::Node* node) { uiNode_ = node; }

  private:
    VexoMainLayer() = default;
    engine::Node* uiNode_ = nullptr;
};
