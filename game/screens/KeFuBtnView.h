#pragma once

#include "game/view/VexoBaseView.h"

// The customer-service button in the home screen's top-left corner: opens KeFuView.
class KeFuBtnView : public VexoBaseView {
  public:
    static KeFuBtnView* create();
    const char* getClassName() const override { return "KeFuBtnView"; }
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

  private:
    KeFuBtnView() = default;
};
