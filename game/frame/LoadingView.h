#pragma once

#include "engine/render/NodeGrid.h"

// The loading transition: a full-window backdrop with the loading logo that blocks every touch
// while it exists and dissolves in 1.5 s when the next screen is built.
class LoadingView : public engine::NodeGrid {
  public:
    static LoadingView* create();
    const char* getClassName() const override { return "LoadingView"; }
    // Registers the touch blocker and builds the backdrop and logo, fading in over 0.5 s.
    void onEnter() override;
    // Dissolves the view in 1.5 s (tiles from the top-right corner), then removes it.
    void onClear();

  private:
    LoadingView() = default;
};
