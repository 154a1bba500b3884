#pragma once

#include "game/view/VexoBaseView.h"

// The model selection between the home screen and the machine: the player picks one of the
// "model" cards (its tag is the model: 1 free, 2 to an order), a flag marks the pick, and "sure"
// (shown once a model is picked) goes on to the machine screen.
class SeleteView : public VexoBaseView {
  public:
    static SeleteView* create();
    const char* getClassName() const override { return "SeleteView"; }
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

  private:
    SeleteView() = default;
    // Marks the model `tag`: its flag pops in, the others hide; "sure" grows in the first time.
    void pickModel(int tag);
};
