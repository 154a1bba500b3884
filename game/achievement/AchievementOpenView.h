#pragma once

#include "engine/core/RefPtr.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "game/view/VexoBaseView.h"

// The celebration of a newly reached achievement on the effect layer ("chengjiu_open.csb" with
// the achievement's unlock animation "jiesuo_animate_<id>.csb"): its badge pulses, the light
// turns, cheers sound, and after 4 s it goes. Meanwhile it takes every touch, ahead of the
// screen's pop-ups and lock badges too (fixed priority -6), so nothing below reacts.
class AchievementOpenView : public VexoBaseView {
  public:
    // The celebration of achievement `id` (1..12).
    static AchievementOpenView* create(int id);
    const char* getClassName() const override { return "AchievementOpenView"; }
    void onRun() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    int getAchievementId() const { return id_; }

    static constexpr int kTouchPriority = -6;
    static constexpr float kSeconds = 4;

  private:
    explicit AchievementOpenView(int id) : id_(id) {}
    int id_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
};
