/*
 * Shows a scrolling list while keeping only the cells that overlap the view in the container.
 * layOut turns the data source's sizes into the running sums in cellStarts_, and positions, hit
 * tests and the visible range are read from those sums. A change of offset arrives through
 * onContentOffsetChanged and runs updateVisibleCells, which moves cells that left the view to
 * freeCells_ and asks the data source for missing ones. used_ has to stay sorted by index, because
 * cellAtIndex searches it by bisection. setDataSource alone lays nothing out, so reloadData has to
 * follow it.
 */
#include "engine/widget/TableView.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
    auto* table = new TableView();
    table->initWithViewSize(viewSize, nullptr);
    table->setDataSource(dataSource);
    table->layOut(true);
    table->autorelease();
    return table;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    // An unchanged order returns early, so the scroll position is not thrown back to the start.
    if (order == fillOrder_)
        return;
    fillOrder_ = order;
    layOut(true);
}

void TableView::setDirection(Direction direction) {
    if (direction == getDirection())
        return;
    ScrollView::setDirection(direction);
    layOut(true);
}

void TableView::setViewSize(const Size& size) {
    ScrollView::setViewSize(size);
    layOut(false);
}

void TableView::reloadData() {
    layOut(false);
}

void TableView::layOut(bool toStart) {
    if (updating_) {
        ENGINE_LOG_WARN("table view: reload asked while cells are being made; ignored");
        return;
    }
    // The first layout with a data source goes to the start whatever the caller asked. Layouts
    // without one leave laidOut_ false, so they do not use up that first time.
    toStart = toStart || !laidOut_;
    if (dataSource_)
        laidOut_ = true;
    std::vector<RefPtr<TableViewCell>> inUse;
    inUse.swap(used_);
    for (auto& cell : inUse)
        recycle(cell.get());
    touchedCell_ = nullptr;

    const bool vertical = isVerticalLayout();
    cellSizes_.clear();
    // Lengths 30, 50 and 20 give the starts 0, 30, 80, 100, the last being the total. With no
    // cells the single 0 remains, so back() stays valid.
    cellStarts_.assign(1, 0.0f);
    const int count = dataSource_ ? std::max(0, dataSource_->numberOfCellsInTableView(this)) : 0;
    for (int i = 0; i < count; ++i) {
        Size size = dataSource_->tableCellSizeForIndex(this, i);
        // Negative sizes become 0 so that cellStarts_ never decreases, which the binary searches
        // over it need.
        size.width = std::max(0.0f, size.width);
        size.height = std::max(0.0f, size.height);
        cellSizes_.push_back(size);
        cellStarts_.push_back(cellStarts_.back() + (vertical ? size.height : size.width));
    }
    const float total = cellStarts_.back();
    const Size& view = getViewSize();
    ScrollView::setContentSize(vertical ? Size(view.width, total) : Size(total, view.height));

    Vec2 offset = getContentOffset();
    if (toStart) {
        const bool fromTop = vertical && fillOrder_ == VerticalFillOrder::TopDown;
        offset = fromTop ? Vec2(0, minContainerOffset().y) : Vec2(0, 0);
    }
    // Also lays out the visible cells (onContentOffsetChanged).
    setContentOffset(clampedOffset(offset), false);
}

TableViewCell* TableView::dequeueCell() {
    if (freeCells_.empty())
        return nullptr;
    RefPtr<TableViewCell> cell = freeCells_.back();
    freeCells_.pop_back();
    // The local reference ends with this function and freeCells_ has just dropped its own, so the
    // autoreleased one keeps the cell alive for the caller.
    cell->retain();
    cell->autorelease();
    return cell.get();
}

TableViewCell* TableView::cellAtIndex(int idx) const {
    auto it = std::lower_bound(
        used_.begin(), used_.end(), idx,
        [](const RefPtr<TableViewCell>& cell, int value) { return cell->getIdx() < value; });
    return it != used_.end() && (*it)->getIdx() == idx ? it->get() : nullptr;
}

Vec2 TableView::cellPosition(int idx) const {
    if (idx < 0 || idx >= numberOfCells())
        return Vec2();
    const size_t i = static_cast<size_t>(idx);
    if (!isVerticalLayout())
        return Vec2(cellStarts_[i], 0);
    if (fillOrder_ == VerticalFillOrder::BottomUp)
        return Vec2(0, cellStarts_[i]);
    // Top-down with lengths 30, 50 and 20, cell 0 sits at 100 - 30 = 70, cell 1 at 100 - 80 = 20
    // and cell 2 at 0.
    return Vec2(0, cellStarts_.back() - cellStarts_[i + 1]);
}

int TableView::cellIndexAtWorldPoint(const Vec2& worldPoint) const {
    Node* container = getContainer();
    const int count = numberOfCells();
    if (!container || count == 0)
        return -1;
    const Vec2 local = container->convertToNodeSpace(worldPoint);
    const float total = cellStarts_.back();
    const bool vertical = isVerticalLayout();
    float along = local.x;
    if (vertical)
        along = fillOrder_ == VerticalFillOrder::TopDown ? total - local.y : local.y;
    if (along < 0 || along >= total)
        return -1;
    // With starts 0, 30, 80, 100, a distance of 30 stops at entry 2 and gives cell 1: a shared
    // edge belongs to the later cell, and zero-length cells are passed over.
    auto it = std::upper_bound(cellStarts_.begin(), cellStarts_.end(), along);
    const int idx = std::clamp(static_cast<int>(it - cellStarts_.begin()) - 1, 0, count - 1);
    const Size& size = cellSizes_[static_cast<size_t>(idx)];
    const float across = vertical ? local.x : local.y;
    const float extent = vertical ? size.width : size.height;
    return across >= 0 && across <= extent ? idx : -1;
}

void TableView::visibleSpan(float* from, float* to) const {
    const Node* container = getContainer();
    const Vec2 offset = getContentOffset();
    const Size& view = getViewSize();
    if (!isVerticalLayout()) {
        const float scale = container->getScaleX() != 0 ? container->getScaleX() : 1.0f;
        *from = -offset.x / scale;
        *to = (view.width - offset.x) / scale;
        return;
    }
    const float scale = container->getScaleY() != 0 ? container->getScaleY() : 1.0f;
    const float low = -offset.y / scale;
    const float high = (view.height - offset.y) / scale;
    if (fillOrder_ == VerticalFillOrder::BottomUp) {
        *from = low;
        *to = high;
    } else {
        // Distances count from the top of the content here, so the two ends swap. Content of 100
        // in a view of 40 at offset -60 and scale 1 has low 60 and high 100, giving the span 0 to
        // 40.
        const float total = cellStarts_.back();
        *from = total - high;
        *to = total - low;
    }
}

void TableView::recycle(TableViewCell* cell) {
    // Holds the cell through the steps below, which drop the touched-cell reference and the
    // container's.
    RefPtr<TableViewCell> keep(cell);
    if (touchedCell_ == cell)
        touchedCell_ = nullptr;
    cell->removeFromParentAndCleanup(false);
    cell->reset();
    freeCells_.push_back(keep);
}

void TableView::onContentOffsetChanged() {
    updateVisibleCells();
}

void TableView::updateVisibleCells() {
    if (updating_ || !getContainer())
        return;
    // Blocks re-entry while the data source is called: a scroll from there returns at the top, and
    // a reload is refused by layOut.
    updating_ = true;
    const int count = numberOfCells();
    float from = 0, to = 0;
    visibleSpan(&from, &to);
    // Cells [first, last] overlap the view: cell i spans [cellStarts_[i], cellStarts_[i + 1]).
    const int first =
        static_cast<int>(std::upper_bound(cellStarts_.begin() + 1, cellStarts_.end(), from) -
                         (cellStarts_.begin() + 1));
    // For the span 0 to 40 over starts 0, 30, 80, 100, first is 0 and the search stops at index 2,
    // so last is 1. Cells that only touch an end of the span are left out, and an empty table
    // gives last = -1.
    const int last =
        static_cast<int>(std::lower_bound(cellStarts_.begin(), cellStarts_.end() - 1, to) -
                         cellStarts_.begin()) -
        1;

    std::vector<RefPtr<TableViewCell>> keep;
    for (auto& cell : used_) {
        if (cell->getIdx() >= first && cell->getIdx() <= last)
            keep.push_back(cell);
        else
            recycle(cell.get());
    }
    used_.swap(keep);

    // dataSource_ is tested on each turn because the callback may clear it through setDataSource.
    for (int idx = first; dataSource_ && idx <= last && idx < count; ++idx) {
        if (cellAtIndex(idx))
            continue;
        RefPtr<TableViewCell> cell(dataSource_->tableCellAtIndex(this, idx));
        if (!cell)
            continue;
        // A cell already in used_ cannot serve a second index: renumbering it would break the
        // order and list it twice.
        if (cell->getIdx() >= 0 && cellAtIndex(cell->getIdx()) == cell.get()) {
            ENGINE_LOG_WARN("table view: cell %d was given again for cell %d; ignored",
                            cell->getIdx(), idx);
            continue;
        }
        // The source may return a waiting cell without having dequeued it; left in freeCells_, it
        // could be handed out again while in use.
        std::erase(freeCells_, cell);
        cell->setIdx(idx);
        cell->setPosition(cellPosition(idx));
        if (cell->getParent() != getContainer()) {
            cell->removeFromParentAndCleanup(false);
            getContainer()->addChild(cell.get());
        }
        auto at = std::lower_bound(
            used_.begin(), used_.end(), idx,
            [](const RefPtr<TableViewCell>& c, int value) { return c->getIdx() < value; });
        used_.insert(at, cell);
    }
    updating_ = false;
}

// --- touches ---

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    // Asked before the base call, which may start tracking this touch. A repeated began for a
    // tracked touch keeps the touched cell it had.
    const bool again = isTrackingTouch(touch);
    if (!ScrollView::onTouchBegan(touch, event))
        return false;
    if (!again) {
        const int idx = cellIndexAtWorldPoint(touch->getLocation());
        touchedCell_ = idx >= 0 ? cellAtIndex(idx) : nullptr;
    }
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    ScrollView::onTouchMoved(touch, event);
    if (isTrackingTouch(touch) && isDragging())
        touchedCell_ = nullptr;
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    if (!isTrackingTouch(touch)) {
        ScrollView::onTouchEnded(touch, event);
        return;
    }
    // Callbacks below may release the table, so it holds itself until the end.
    RefPtr<TableView> keep(this);
    RefPtr<TableViewCell> cell = isDragging() ? nullptr : touchedCell_;
    touchedCell_ = nullptr;
    const Vec2 location = touch->getLocation();
    // Decided before the base class ends the touch, while the offset and the cells are still those
    // under the finger.
    const bool report = cell && cell->getIdx() >= 0 && cellAtIndex(cell->getIdx()) == cell.get() &&
                        viewContainsWorldPoint(location) &&
                        cellIndexAtWorldPoint(location) == cell->getIdx();
    ScrollView::onTouchEnded(touch, event);
    if (report && tableDelegate_)
        tableDelegate_->tableCellTouched(this, cell.get());
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    if (isTrackingTouch(touch))
        touchedCell_ = nullptr;
    ScrollView::onTouchCancelled(touch, event);
}

}  // namespace engine
