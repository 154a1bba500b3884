#pragma once

#include "engine/render/NodeGrid.h"

#include "engine/core/RefPtr.h"
#include "engine/input/EventListenerTouchOneByOne.h"

// The loading transition: a full-window backdrop with the loading logo that blocks every touch
// while it exists and dissolves in 1.5 s when the next screen is built.
class LoadingView : public engine::NodeGrid {
  public:
    // Its pictures: the backdrop and the logo.
    static constexpr const char* kBackdrop = "logo_bj.png";
    static constexpr const char* kLogo = "logo_cn.png";

    static LoadingView* create();
    const char* getClassName() const override { return "LoadingView"; }
    // Registers the touch blocker and builds the backdrop and logo, fading in over 0.5 s.
    void onEnter() override;
    void onExit() override;
    // Dissolves the view in 1.5 s (tiles from the top-right corner), then removes it.
    void onClear();

    // The blocker is asked before every listener of what lies beneath the loading view: the
    // screens, the button bar, the pop-up layer's pop-ups (-6 and up), the item strip (-1) and
    // the lock badges (-2); only the views put on the scene above every layer (the app wall and
    // the exit dialog, -9 and below) are asked first.
    static constexpr int kTouchPriority = -8;

  private:
    LoadingView() = default;
    engine::RefPtr<engine::EventListenerTouchOneByOne> blocker_;
};
