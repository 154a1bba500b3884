#pragma once

#include "game/view/VexoBaseView.h"

// The achievement progress at the top of the machine screen ("chengjiu_title.csb"): points
// towards the next achievement, its bar and the badges on either side. While it is on stage it
// is the manager's title view, so new points show at once. A tap on it opens the board.
class AchievementTitleView : public VexoBaseView {
  public:
    static AchievementTitleView* create();
    const char* getClassName() const override { return "AchievementTitleView"; }
    void onRun() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Shows the manager's current numbers.
    void onShowNum();

  private:
    AchievementTitleView() = default;
};
