#pragma once

#include "engine/input/EventListenerTouchOneByOne.h"
#include "game/view/VexoBaseView.h"

// A pop-up that takes touches before every screen: its listener runs at fixed priority -5
// (rating prompt, customer-service panel, achievements list).
class VexoUIView : public VexoBaseView {
  public:
    static VexoUIView* create();
    void onEnter() override;
    void onExit() override;
    const char* getClassName() const override { return "VexoUIView"; }

    static constexpr int kTouchPriority = -5;

  protected:
    VexoUIView() = default;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
};
