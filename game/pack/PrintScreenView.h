#pragma once

#include "engine/core/RefPtr.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "game/view/VexoBaseView.h"

// The screenshot pop-up on the pop-up layer: the picture of the screen just taken, framed, with
// "photo" (keep it in the photo folder), "email" (send it) and "close". While it is shown it
// takes every touch ahead of the screens and the button bar, and the effect layer is hidden.
class PrintScreenView : public VexoBaseView {
  public:
    static PrintScreenView* create();
    const char* getClassName() const override { return "PrintScreenView"; }

    void onRun() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    static constexpr int kTouchPriority = -6;

  private:
    PrintScreenView() = default;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
};
