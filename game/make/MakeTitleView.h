#pragma once

#include "game/pack/SaveFaceView.h"

// The order card at the top right of the machine screen (z-order 100, above the station
// pop-ups). Before each donut it makes the next order: to order, a random donut among the items
// the achievements have opened, presented large by a MakeTitleOpenView that flies into the card,
// and the dough station starts 3.75 s later; without an order the card stays empty and the
// dough station starts at once. A tap on the card enlarges it, the next touch anywhere shrinks
// it again.
//
// The zoom state is the opacity of the card "xuqiu": 255 small, 254 enlarged or enlarging, 253
// shrinking (taps on it are ignored until it is small again).
class MakeTitleView : public SaveFaceView {
  public:
    static MakeTitleView* create();
    const char* getClassName() const override { return "MakeTitleView"; }
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Makes the next order (or none, when making freely) and starts the donut on the parent
    // machine screen.
    void addXuQiu();

    // From the order to the dough station, in seconds: the pop-up waits 1.5 s, presents the
    // order for 1.75 s and flies into the card in 0.5 s.
    static constexpr float kOrderSeconds = 3.75f;
    // The card's scale while enlarged and while small, and the zoom time in seconds.
    static constexpr float kZoomScale = 1.0f;
    static constexpr float kSmallScale = 0.5f;
    static constexpr float kZoomSeconds = 0.2f;

    enum ZoomOpacity : int { kSmall = 255, kEnlarged = 254, kShrinking = 253 };

  private:
    MakeTitleView() = default;
};
