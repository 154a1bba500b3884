#pragma once

#include "game/view/VexoBaseView.h"

// The rate button in the home screen's bottom-right corner: opens the rating page (and stores
// nothing, so the rating prompt goes on).
class RateUsView : public VexoBaseView {
  public:
    static RateUsView* create();
    const char* getClassName() const override { return "RateUsView"; }
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

  private:
    RateUsView() = default;
};
