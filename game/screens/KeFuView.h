#pragma once

#include "game/view/VexoUIView.h"

// The customer-service panel on the pop-up layer (its texts are in its studio file); takes
// every touch while it is up, and "close" removes it.
class KeFuView : public VexoUIView {
  public:
    static KeFuView* create();
    const char* getClassName() const override { return "KeFuView"; }
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

  private:
    KeFuView() = default;
};
