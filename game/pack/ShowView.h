#pragma once

#include <cstdint>

#include "game/pack/SaveFaceView.h"

class ShowGirlView;

// The eating show: the packed box stands closed and tied on a table, the girl waits behind it.
// The player unties and opens the box ("guan"), taps the mouth button ("zui"), and then has
// 8 s from the first bite to let the girl eat every bite target (the children of "flag") by
// tapping the donuts ("quan"): each tap bites a random-shaped hole into the donut picture. All
// targets eaten in time: she is happy and confetti falls; else she cries. "again" replays the
// turn with a whole picture, "back" returns to the model selection.
class ShowView : public SaveFaceView {
  public:
    static ShowView* create();
    const char* getClassName() const override { return "ShowView"; }
    void onRun() override;
    // The guess-you-like pop-up opens once the show is the current screen on stage.
    void onEnter() override;
    // Stops the clock and lets go of the eaten picture.
    void onExit() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // One second of the turn: the hand moves on a ninth of a turn; at nine the girl cries and
    // the turn ends.
    void onClockTick();
    // End of a turn, won or lost: "again" shows, the clock stops and bites are refused.
    void onEnd();
    // A fresh turn: the whole picture and every bite target back, the girl craving, the mouth
    // button shown again.
    void onAgain();

    ShowGirlView* getGirl() const { return girl_; }
    bool getTimerStarted() const { return timerStarted_; }
    bool getEnded() const { return ended_; }
    int32_t getTicks() const { return ticks_; }
    // The node whose 1 s schedule is the clock (paused while the exit dialog is up).
    engine::Node* getClock() const { return clock_; }

    // Seconds counted when the girl has had enough waiting: 9 ticks, the first at the first bite.
    static constexpr int32_t kLastTick = 9;
    static constexpr float kTickSeconds = 1.0f;
    static constexpr uint8_t kTargetLeft = 255;
    static constexpr uint8_t kTargetEaten = 254;

  private:
    ShowView() = default;
    // Puts a fresh pixel copy of the filled-box picture on the sprite "RenderTexture" in "quan"
    // (made the first time) and hands both to the eat manager; without a picture to copy, the
    // turn goes on without one.
    void putPicture();
    void biteAt(engine::Touch* touch);
    // Stops or restarts the clock as the back key's exit dialog comes and goes.
    void watchExitDialog();

    ShowGirlView* girl_ = nullptr;  // a child of the screen
    bool timerStarted_ = false;
    bool ended_ = false;
    int32_t ticks_ = 0;
    engine::Node* clock_ = nullptr;  // a child of the screen
    bool promotionOpened_ = false;
};
