#pragma once

#include "game/pack/SaveFaceView.h"

class DressUpListView;

// The packaging screen: the two donuts made on the machine stand on the table beside an empty
// display area, above a strip of twelve gift boxes. The player picks a box (tap or drag), drags
// both donuts into its two slots ("quan", invisible at opacity 1 but hit), taps the open lid to
// close it, then picks one of twelve ribbons; once a ribbon is chosen the button bar's next
// button shows. A donut's opacity says where it is: 255 on the table, 254 in the box.
class DressUpView : public SaveFaceView {
  public:
    static DressUpView* create();
    const char* getClassName() const override { return "DressUpView"; }
    void onRun() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Everything on the table but the table itself slides 100 units left in 0.5 s (the closed
    // box makes room for the ribbons).
    void addHeZiAction();
    // Fills the strip with boxes or ribbons (a DRESS_UP_LIST).
    void onAddList(int kind);

    DressUpListView* getList() const { return list_; }

    static constexpr uint8_t kOnTable = 255;
    static constexpr uint8_t kInBox = 254;
    // How a donut drops into its slot: from 100 units above, in 0.3 s, at 0.78 of its size.
    static constexpr float kDropHeight = 100;
    static constexpr float kDropSeconds = 0.3f;
    static constexpr float kBoxedScale = 0.78f;
    static constexpr float kSlideDistance = 100;
    static constexpr float kSlideSeconds = 0.5f;

  private:
    DressUpView() = default;
    // The donut being dragged, or null.
    engine::Node* draggedDonut() const;
    // Puts the dragged donut into the free slot under `point` (window pixels) while the copy is
    // shown; false when there is none.
    bool dropIntoSlot(const engine::Vec2& point);
    bool eitherDonutOnTable();

    DressUpListView* list_ = nullptr;  // a child of the screen
};
