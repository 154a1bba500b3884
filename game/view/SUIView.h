#pragma once

#include "engine/input/EventListenerTouchOneByOne.h"
#include "game/view/VexoBaseView.h"

// A pop-up that takes touches right after the VexoUIView pop-ups: its listener runs at fixed
// priority -4 (exit dialog, app wall, privacy text frame).
class SUIView : public VexoBaseView {
  public:
    static SUIView* create();
    void onEnter() override;
    void onExit() override;
    const char* getClassName() const override { return "SUIView"; }

    static constexpr int kTouchPriority = -4;

  protected:
    SUIView() = default;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
};
