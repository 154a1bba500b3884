#pragma once

#include "game/view/VexoBaseView.h"

// The home screen's privacy-policy button, shown in the current language and pulsing; a tap
// opens the policy viewer.
class YinSiZhengCeShuPingView : public VexoBaseView {
  public:
    static YinSiZhengCeShuPingView* create();
    const char* getClassName() const override { return "YinSiZhengCeShuPingView"; }
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // Starts the pulse of `button`.
    void addAction(engine::Node* button);

  private:
    YinSiZhengCeShuPingView() = default;
};
