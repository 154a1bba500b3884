#pragma once

#include "engine/scene/Layer.h"

// The root layer of the pop-ups that lie above the button bar.
class VexoUiLayer : public engine::Layer {
  public:
    static VexoUiLayer* getInstance();
    static void resetInstance();
    const char* getClassName() const override { return "VexoUiLayer"; }

    void addHideBannerUI(engine::Node* node);
    // Removes the pop-up with clean-up (its actions stop).
    void removeHideBannerUI(engine::Node* node);

  private:
    VexoUiLayer() = default;
};
