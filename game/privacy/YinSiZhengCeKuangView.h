#pragma once

#include "game/view/SUIView.h"

// The full-screen viewer of the privacy policy: a spinner while the text has not come (asking
// for it every 0.5 s), then the text in a scroll view. Its close bar stays below any notch.
class YinSiZhengCeKuangView : public SUIView {
  public:
    static YinSiZhengCeKuangView* create();
    const char* getClassName() const override { return "YinSiZhengCeKuangView"; }
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    engine::Node* getUINode() const override { return uiNode_; }
    void setUINode(engine::Node* n) override { uiNode_ = n; }

    // Moves the close bar below the notch and blacks out the area above the safe area.
    void addBuJu();
    // Shows the text when it is there, else asks for it and looks again in 0.5 s.
    void addNeiRong();

    // The whole part of the window's top inset (window pixels).
    static int topInset();

  private:
    YinSiZhengCeKuangView() = default;
    engine::Node* closeBar_ = nullptr;
};
