#pragma once

#include "game/view/VexoBaseView.h"

// The consent dialog of the first start: agree (stored, then the logo), disagree (the app ends)
// and a link to the full policy text. It takes every touch while it is on screen.
class YinSiView : public VexoBaseView {
  public:
    static constexpr const char* kFile = "yinsizhengce_res/yinsi_view_shu.csb";
    // Played when the dialog opens, and when the player agrees.
    static constexpr const char* kOpenSound = "yinsizhengce_res/tanchukuang.mp3";
    static constexpr const char* kAgreeSound = "yinsizhengce_res/tanjinkuang.mp3";

    static YinSiView* create();
    const char* getClassName() const override { return "YinSiView"; }
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    bool isTouchEnabled() const { return touchEnabled_; }

  private:
    YinSiView() = default;
    bool touchEnabled_ = false;
};
