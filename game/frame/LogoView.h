#pragma once

#include "game/view/VexoBaseView.h"

// The first screen: the logo, then on to the home screen after 0.5 s.
class LogoView : public VexoBaseView {
  public:
    static constexpr const char* kPicture = "logo.png";

    static LogoView* create();
    const char* getClassName() const override { return "LogoView"; }
    void onRun() override;

  private:
    LogoView() = default;
};
