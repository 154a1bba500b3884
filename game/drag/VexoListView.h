#pragma once

#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/widget/TableView.h"
#include "engine/widget/TableViewDataSource.h"
#include "engine/widget/TableViewDelegate.h"
#include "game/drag/LIST_DIRECTION.h"
#include "game/drag/VexoDropView.h"
#include "game/drag/VexoListIconView.h"

// A scrolling strip of item icons inside the UI node's child "quyu". The player taps an item or
// drags it out of the strip across the scroll direction; either way the item is chosen (its
// onClick) and becomes the only grey one. The strip takes its touches ahead of the screens
// (fixed priority -1) and hands them to its table, which scrolls, until an item leaves it.
class VexoListView : public VexoDropView,
                     public engine::TableViewDataSource,
                     public engine::TableViewDelegate {
  public:
    static VexoListView* create();
    const char* getClassName() const override { return "VexoListView"; }
    // Registers the strip's touch listener (instead of the base view's one).
    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    // An item has just left the strip: the touched icon becomes the drop node and its picture
    // the floating copy; the icon itself is hidden.
    virtual void onDropListBegan(engine::Touch* touch);
    // The copy follows the finger.
    virtual void onDropListMoved(engine::Touch* touch);
    // The dragged item is chosen wherever it is let go; the copy flies back and the icon shows.
    virtual void onDropListEnded(engine::Touch* touch);
    // Scroll notifications; the strip does nothing with them.
    void scrollViewDidScroll(engine::ScrollView* view) override;
    virtual void scrollViewDidZoom(engine::ScrollView* view);
    // Cell `idx` in table units: along the scroll direction the icon's size but at least
    // kMinCellLength, across it the size of "quyu"; (0, 0) out of range.
    engine::Size tableCellSizeForIndex(engine::TableView* table, int idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;
    // A tap on a cell chooses its item.
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    // Whether an item may be dragged out of the strip (default false: taps only).
    virtual bool getIsDroped() const { return droped_; }
    virtual void setIsDroped(bool droped) { droped_ = droped; }

    // Replaces the items (the strip keeps one reference to each) and builds a fresh table in
    // "quyu" scrolling the way `direction` (a LIST_DIRECTION) says.
    void addIconView(const std::vector<engine::RefPtr<VexoListIconView>>& icons, int direction);
    // Reloads the table and slides it from its far end back to its first item in 0.5 s.
    void onRunEndSlideStart();

    engine::TableView* getTableView() const { return table_; }
    const std::vector<engine::RefPtr<VexoListIconView>>& getIcons() const { return icons_; }
    int getDirection() const { return direction_; }
    VexoListIconView* getTouchedIcon() const { return touchedIcon_; }
    bool isDraggingItem() const { return dragging_; }

    static constexpr int kTouchPriority = -1;
    // How far (design units, times the UI node's scale) an item is pulled across the strip
    // before it leaves it.
    static constexpr float kDragOutDistance = 60;
    // The shortest cell along the scroll direction, in table units.
    static constexpr float kMinCellLength = 100;
    static constexpr float kSlideSeconds = 0.5f;

  protected:
    VexoListView() = default;

    // The UI node's scale (1 without a UI node).
    float uiScale() const;
    bool isHorizontal() const { return direction_ != LIST_DIRECTION_VERTICAL; }

    engine::TableView* table_ = nullptr;  // a child of "quyu"
    std::vector<engine::RefPtr<VexoListIconView>> icons_;
    engine::Vec2 touchStart_;
    bool dragging_ = false;
    int direction_ = LIST_DIRECTION_HORIZONTAL;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
    VexoListIconView* touchedIcon_ = nullptr;  // one of icons_
    bool droped_ = false;
};
