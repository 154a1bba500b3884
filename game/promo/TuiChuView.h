#pragma once

#include <vector>

#include "game/promo/AppDraw.h"
#include "game/view/SUIView.h"

// The exit dialog the back key opens on the running scene (named "tuichu_view"): up to three
// random apps of the exit list, never one twice, each with its play button; quit, close, and a
// link to the app wall. Its touch listener runs at fixed priority -10, or ahead of the app walls
// already on the scene when it comes over one that runs ahead of -10 itself.
class TuiChuView : public SUIView {
  public:
    static TuiChuView* create();
    const char* getClassName() const override { return "TuiChuView"; }
    static constexpr int kTouchPriority = -10;

    void onRun() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Polled every 0.1 s until the exit list has come.
    void getHttp();
    // Places the next app on the next slot (at most three).
    void addIcon();
    // A random index of the exit list not drawn yet, taken out of the pool; -1 when none is left.
    int getSuiJiShu();

    const std::vector<int>& getDrawn() const { return draw_.drawn(); }
    int getIconCount() const { return iconCount_; }
    // The fixed priority its touch listener runs at (set when it enters the stage).
    int getTouchPriority() const { return priority_; }

  private:
    TuiChuView() = default;
    // Puts exit-list entry `index` on `slot`, or asks for its picture and tries again in 0.1 s.
    void placeApp(engine::Node* slot, int index);
    void fillPool();
    std::vector<engine::Node*> slots() const;

    bool touchEnabled_ = true;
    AppDraw draw_;
    int placing_ = -1;
    int iconCount_ = 0;
    int priority_ = kTouchPriority;
};
