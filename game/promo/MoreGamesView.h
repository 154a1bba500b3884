#pragma once

#include "game/view/VexoBaseView.h"

// The more-games button of the home screen: a face with a picture that cycles every 0.75 s
// (one number shared by every such button in the run), a sparkle running round its edge, and
// an AddMoreView that pops out three apps once the button has slid in. A tap opens the app wall.
class MoreGamesView : public VexoBaseView {
  public:
    static MoreGamesView* create();
    const char* getClassName() const override { return "MoreGamesView"; }
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Dresses the "moregames" button: face, cycling picture, sparkle; and for this class (not
    // the bar's button) the add-more pop-out.
    void addAction();

    // The cycling picture shown last, 1 to 7, shared by all more-games buttons.
    static int getPictureNumber();
    // Back to picture 1 (a new run).
    static void resetPictureNumber();
    // Seconds between two pictures.
    static constexpr float kCycleSeconds = 0.75f;

  protected:
    MoreGamesView() = default;
    engine::Node* button() const;
};
