#pragma once

#include "engine/core/RefPtr.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "game/view/VexoBaseView.h"

// The padlock on a locked ingredient ("lock_achievement.png" at the badge's origin, which sits
// on the centre of the ingredient). A touch that begins on the ingredient is taken ahead of the
// screen (fixed priority -2) and, when it ends, shows the bubble of the achievement that opens
// the ingredient.
class AchievementLockView : public VexoBaseView {
  public:
    static AchievementLockView* create();
    const char* getClassName() const override { return "AchievementLockView"; }
    void onRun() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    static constexpr int kTouchPriority = -2;

  private:
    AchievementLockView() = default;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
};
