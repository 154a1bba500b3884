#pragma once

#include <vector>

#include "game/promo/AppDraw.h"
#include "game/view/VexoBaseView.h"

// The guess-you-like pop-up over the eating show: random apps of the hot list (never one twice)
// and a link to the app wall. While it is up the current screen is paused; closing it resumes
// the screen where it stopped.
class CaiNiXiHuanView : public VexoBaseView {
  public:
    static CaiNiXiHuanView* create();
    const char* getClassName() const override { return "CaiNiXiHuanView"; }
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Pause or resume `node` and every node below it (its actions, schedules and listeners).
    static void game_pause(engine::Node* node);
    static void game_resume(engine::Node* node);

    // Polled every 0.1 s until the hot list has come.
    void getHttp();
    // Places the next app on the next slot, as far as the list allows.
    void addIcon();
    // Puts hot-list entry `index` on `slot`, or asks for its picture and tries again in 0.01 s.
    void addIcon(engine::Node* slot, int index);
    // A random index of the hot list not drawn yet, taken out of the pool; -1 when none is left.
    int getSuiJiShu();

  private:
    CaiNiXiHuanView() = default;
    std::vector<engine::Node*> slots() const;
    void fillPool();

    bool touchEnabled_ = true;
    AppDraw draw_;
    int placing_ = -1;
    int iconCount_ = 0;
    engine::Node* spinner_ = nullptr;
};
