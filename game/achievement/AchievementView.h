#pragma once

#include "engine/math/Color.h"
#include "game/view/VexoUIView.h"

// The achievement board ("chengjiu.csb"), opened from the title widget: the progress, the
// twelve achievements (in colour when reached, grey otherwise) and the reward of one of them,
// achievement 1 at first and then the one last tapped. It takes every touch while it is up and
// hides the effect layer meanwhile. Once all twelve are reached its numbers show the last one
// as completed (see AchievementManager).
class AchievementView : public VexoUIView {
  public:
    static AchievementView* create();
    const char* getClassName() const override { return "AchievementView"; }
    void onRun() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Shows only the reward of achievement `id`.
    void showReward(int id);
    int getRewardId() const { return rewardId_; }

    static constexpr engine::Color3B kReachedColor{255, 255, 255};
    static constexpr engine::Color3B kLockedColor{128, 128, 128};

  private:
    AchievementView() = default;
    int rewardId_ = 1;
};
