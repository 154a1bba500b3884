#pragma once

#include "game/view/VexoUIView.h"

// The rating prompt on the pop-up layer: accept opens the rating page and ends the prompts for
// good, decline and close only put them off. It takes every touch while it is up.
class PingFenView : public VexoUIView {
  public:
    static PingFenView* create();
    const char* getClassName() const override { return "PingFenView"; }
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

  private:
    PingFenView() = default;
};
