#pragma once

#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/widget/ScrollView.h"
#include "engine/widget/TableViewCell.h"
#include "engine/widget/TableViewDataSource.h"
#include "engine/widget/TableViewDelegate.h"

namespace engine {

// A scroll view that shows a list of cells from a data source, one after the other along its
// direction (Vertical by default; Both counts as vertical). Only the cells that overlap the view
// rectangle are in the container; a cell that scrolls out is taken out of the container and
// kept for reuse (dequeueCell); the data source is asked for cells as they scroll in.
//
// Layout: a horizontal table puts cell 0 at the left. A vertical table fills top-down (cell 0 at
// the top of the content, the default) or bottom-up (cell 0 at the bottom). The content size is
// the sum of the cell sizes along the direction by the view size across it.
//
// Touch rules, on top of the scroll view's: at touch-began the cell under the finger becomes
// the touched cell (getTouchedCell); it is forgotten as soon as the touch turns into scrolling
// or when clearTouchedCell is called. A touch that ends inside the view rectangle on its touched
// cell reports that cell to the delegate (tableCellTouched) after the scroll view has ended the
// touch.
class TableView : public ScrollView {
  public:
    enum class VerticalFillOrder { TopDown, BottomUp };

    // A table of `viewSize` showing the cells of `dataSource` (asked at once).
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);

    const char* getClassName() const override { return "TableView"; }

    void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    // Also the scroll view delegate.
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return tableDelegate_; }

    // Changing the fill order, the direction or the view size lays the table out again.
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }
    void setDirection(Direction direction) override;
    void setViewSize(const Size& size) override;

    // Asks the data source again for the number of cells, their sizes and the visible cells
    // (every cell in use is put aside for reuse first). The offset is kept, brought back into
    // bounds; after a change of direction or fill order it goes to the start (cell 0 in view).
    void reloadData();

    // A cell put aside for reuse (its index is -1), or null; it is autoreleased, so the data
    // source must return it (or retain it) within the frame.
    TableViewCell* dequeueCell();
    // The cell in use at `idx`, or null when that cell is not in the container.
    TableViewCell* cellAtIndex(int idx) const;
    int numberOfCells() const { return static_cast<int>(cellSizes_.size()); }
    // Where cell `idx` sits in the container (its bottom-left corner), in container units.
    Vec2 cellPosition(int idx) const;
    // The index of the cell under `worldPoint` (window pixels), or -1.
    int cellIndexAtWorldPoint(const Vec2& worldPoint) const;

    TableViewCell* getTouchedCell() const { return touchedCell_.get(); }
    void clearTouchedCell() { touchedCell_ = nullptr; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

  protected:
    TableView() = default;
    void onContentOffsetChanged() override;

  private:
    bool isVerticalLayout() const { return getDirection() != Direction::Horizontal; }
    void layOut(bool toStart);
    void updateVisibleCells();
    void recycle(TableViewCell* cell);
    // The distance of the start of the visible part from the start of the fill, and its end,
    // in container units along the table's direction.
    void visibleSpan(float* from, float* to) const;

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    VerticalFillOrder fillOrder_ = VerticalFillOrder::TopDown;
    std::vector<Size> cellSizes_;
    // cellStarts_[i] = distance of cell i from the start of the fill; one more entry at the end.
    std::vector<float> cellStarts_ = {0.0f};
    // Cells in the container, ordered by index.
    std::vector<RefPtr<TableViewCell>> used_;
    std::vector<RefPtr<TableViewCell>> freeCells_;
    RefPtr<TableViewCell> touchedCell_;
    bool updating_ = false;
    bool laidOut_ = false;
};

}  // namespace engine
