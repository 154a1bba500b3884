#pragma once

#include "game/view/VexoBaseView.h"

// The title screen: an animated background, the title and a pulsing start button brought in
// after 1.5 s, and the small buttons of customer service, more games, the privacy policy and
// rate-us. Start leads to the model selection (once, however often it is tapped).
class HomeView : public VexoBaseView {
  public:
    static HomeView* create();
    const char* getClassName() const override { return "HomeView"; }
    void onRun() override;
    // Starts the idle animations of the title (rise, then a wiggle every 5.4 s) and of start.
    void onAnimate();
    // Start was tapped: sound, sparkle, bounce, and 0.2 s later the model selection.
    void onStart();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    bool getStarted() const { return started_; }

  private:
    HomeView() = default;
    bool started_ = false;
};
