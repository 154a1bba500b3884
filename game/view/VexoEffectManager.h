#pragma once

#include <string>

#include "engine/math/Vec2.h"

namespace engine {
class Node;
}

// The little scale animations of buttons and items, and two ready-made decorations. Scales are
// relative to the node's scale at the moment of the call.
class VexoEffectManager {
  public:
    VexoEffectManager(const VexoEffectManager&) = delete;
    VexoEffectManager& operator=(const VexoEffectManager&) = delete;

    static VexoEffectManager* getInstance();
    static void resetInstance();

    // The press bounce: up to 1.2 times and back, 0.2 s each way, elastic.
    void playToBigToSmall(engine::Node* node);
    // An item popping into view: from 0 back to its scale in 0.5 s, elastic.
    void playBySmallToBig(engine::Node* node);
    // A confetti burst ("sanhua1..3.plist", at random) at the node, with "dress.mp3".
    void addDressUpPar(engine::Node* node);
    // A bitmap-font label ("shu.fnt") flying from `from` to `to` in 0.5 s, then gone.
    void addFlyLabel(const std::string& text, const engine::Vec2& from, const engine::Vec2& to);

  private:
    VexoEffectManager() = default;
};
