#pragma once

#include "engine/core/RefPtr.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"

// The topmost root layer: particles, the twinkling screen stars, the loading view, the guide
// hands and the dragged copies of tools. While a copy named "drop_view" is on it, it takes every
// new touch (at fixed priority -3), so that no screen gets a second finger during a drag.
class VexoEffectLayer : public engine::Layer {
  public:
    static VexoEffectLayer* getInstance();
    static void resetInstance();
    const char* getClassName() const override { return "VexoEffectLayer"; }
    void onEnter() override;
    void onExit() override;

    // Every 0.1 s: a burst of screen stars while they are on.
    void update(float dt);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    // Particle system from `file` at a window point / at a node's place, small-scaled.
    void addParticle(const char* file, const engine::Vec2& position);
    void addParticle(const char* file, engine::Node* node);
    // Five stars at random places that grow, turn, fade and go.
    void addScreenStar();

    bool getIsScreenStar() const { return screenStar_; }
    void setIsScreenStar(bool on) { screenStar_ = on; }

    static constexpr int kTouchPriority = -3;

  private:
    VexoEffectLayer() = default;
    bool screenStar_ = false;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
};
