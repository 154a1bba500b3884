#pragma once

#include <vector>

#include "game/promo/AppDraw.h"
#include "game/view/VexoBaseView.h"

// Three app icons that pop out beside the home screen's more-games button: one from the new
// list, two from the hot list, each with an install button; once all three are placed they
// wiggle in turn forever. Hidden until play_anim().
class AddMoreView : public VexoBaseView {
  public:
    static AddMoreView* create();
    const char* getClassName() const override { return "AddMoreView"; }
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Polled every 0.1 s until the new and hot lists have come.
    void getHttp();
    // Places the next of the three apps.
    void addIcon();
    // Puts the app on `slot` (`fromNew`: entry `index` of the new list, else of the hot list),
    // or asks for its picture and tries again in 0.1 s.
    void addIcon(engine::Node* slot, int index, bool fromNew);
    // A random index of the hot list not drawn yet, taken out of the pool; -1 when none is left.
    int getSuiJiShu();
    // Whether `point` (window pixels) lies within diameter / 2 of the node's position (in its
    // parent's space); false for a hidden or fully transparent node or one under a hidden
    // ancestor.
    bool getIsClickNodeCircle(engine::Node* node, const engine::Vec2& point, float diameter) const;
    // Shows the view and plays the pop-out once.
    void play_anim();

    bool getShown() const { return shown_; }
    int getIconCount() const { return iconCount_; }
    // Diameter of a slot's round hit area (its parent's units).
    static constexpr float kSlotDiameter = 150.0f;

  private:
    AddMoreView() = default;
    std::vector<engine::Node*> slots() const;
    engine::Node* labelFor(int tag) const;
    engine::Node* installButtonFor(int tag) const;
    // Shows or hides a slot together with its install button.
    void showSlot(engine::Node* slot, bool shown);
    void fillPool();
    void startWiggle();

    bool touchEnabled_ = true;
    AppDraw draw_;
    bool shown_ = false;
    int iconCount_ = 0;
    int placing_ = -1;
};
