#pragma once

#include "game/make/MAKE_STEP.h"
#include "game/pack/SaveFaceView.h"

class MakeTitleView;

// The machine screen: a donut machine with four stations ("jiqi1" dough, "jiqi2" mold, "jiqi3"
// fryer, "jiqi4" decoration) that runs one level of two donuts, each visiting the four stations
// in order. It shows the order card above the machine, marks the active station with a sparkle
// and a tapping hand, plays the conveyor transition into each station, opens a station's pop-up
// when the player taps the active one, and once both donuts are done waits for the button bar's
// next button to send them off to the packaging screen.
//
// Station pop-ups are its children at z-order 0, under the order card (z-order 100); each ends
// by calling changeStep with the next step, which is the only way a level advances.
class MakeView : public SaveFaceView {
  public:
    static MakeView* create();
    const char* getClassName() const override { return "MakeView"; }
    void onRun() override;
    // Claims a touch on the active station only (and takes its tapping hand away).
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    // Opens the pop-up of the station touched at touch-began.
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Moves the level to `step`: sparkle, transition and hand for a station step; for the done
    // step, the next donut's order or, after the second donut, the next button. Asking for the
    // current step does nothing.
    void changeStep(MAKE_STEP step);
    // Shape and glaze markers shown while their item is locked, topping markers while theirs is
    // open; the sparkle of a newly opened item on its marker.
    void changeLock();
    // The sparkle on the active station (none at the order and done steps).
    void selectMap();
    // The conveyor transition into the current step.
    void addJiQiAnimate();
    // Sends the two finished donuts off the end of the machine and, 1 s later, changes to the
    // packaging screen. The button bar is hidden meanwhile, and the change is dropped when
    // another screen was asked for first.
    void addGameOver();

    // Kind Machine: its step and donut number.
    bool reportStep(VexoStepReport* out) const override;

    MAKE_STEP getStep() const { return step_; }
    int getDonutNumber() const { return donutNumber_; }
    MakeTitleView* getTitleView() const { return titleView_; }

    // The order card's z-order, above the station pop-ups (0) and under the order pop-up.
    static constexpr int kTitleZOrder = 100;
    static constexpr int kOrderPopUpZOrder = 200;
    // The sparkle's z-order on the machine.
    static constexpr int kSparkleZOrder = 100;
    // How long the donuts roll before the packaging screen is asked for, in seconds.
    static constexpr float kGameOverSeconds = 1.0f;

  private:
    MakeView() = default;
    // The machine's station node of `step`, or null.
    engine::Node* stationNode(int step) const;

    MAKE_STEP step_ = MAKE_STEP_ORDER;
    MakeTitleView* titleView_ = nullptr;
    int donutNumber_ = 1;
};
