#pragma once

#include "engine/scene/Layer.h"

// The bottom root layer: background pieces of some screens, and the device back key, which
// opens the exit dialog on the running scene (once: not while one is open).
class VexoBgLayer : public engine::Layer {
  public:
    static VexoBgLayer* getInstance();
    static void resetInstance();
    const char* getClassName() const override { return "VexoBgLayer"; }
    void onEnter() override;

    // The back key was released: open the exit dialog unless one is open.
    void onBackKey();

  private:
    VexoBgLayer() = default;
};
