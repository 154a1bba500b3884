#pragma once

#include "game/promo/MoreGamesView.h"

// The button bar's more-games button: the home screen's, smaller and without the pop-out.
class MoreGamesBtnView : public MoreGamesView {
  public:
    static MoreGamesBtnView* create();
    const char* getClassName() const override { return "MoreGamesBtnView"; }
    void onRun() override;

  private:
    MoreGamesBtnView() = default;
};
