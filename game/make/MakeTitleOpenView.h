#pragma once

#include "game/pack/SaveFaceView.h"

// The short-lived pop-up that presents a new order: after 1.5 s the ordered donut pops up large
// in front of turning light rays, pulses, and flies into the order card at the top-right corner,
// 3.75 s after the order was made; then the pop-up goes. Until then it takes every touch, so
// nothing under it can be touched.
class MakeTitleOpenView : public SaveFaceView {
  public:
    static MakeTitleOpenView* create();
    const char* getClassName() const override { return "MakeTitleOpenView"; }
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    // The presentation: rays turning, the donut growing and pulsing, then flying away.
    void addAction();

    // How long the pop-up keeps the order hidden before presenting it, in seconds.
    static constexpr float kHiddenSeconds = 1.5f;

  private:
    MakeTitleOpenView() = default;
};
