/*
 * Feeds a table view from a list of icons and decides, touch by touch, whether the finger scrolls
 * that table or pulls an icon out of it. A touch goes to the table first; once it has moved far
 * enough across the scroll direction, the table's part is ended and the rest goes to the drop
 * handling of the base view. No touch is claimed until addIconView has built a table. touchedIcon_
 * and dragging_ carry the state from one touch callback to the next; a refill clears the first but
 * leaves the second set until the touch ends or the view exits.
 */
#include "game/drag/VexoListView.h"
#include "game/view/VexoNodeFinder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/frame/Director.h"
#include "engine/widget/TableViewCell.h"

using engine::Size;
using engine::TableView;
using engine::TableViewCell;
using engine::Vec2;

VexoListView* VexoListView::create() {
    auto* v = new VexoListView();
    if (v->init()) {
        v->autorelease();
        return v;
    }
    delete v;
    return nullptr;
}

void VexoListView::onEnter() {
    listener_ = makeTouchListener();
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        listener_.get(), kTouchPriority);
    // The base view's effect tick, under the name its onExit stops.
    schedule([this](float dt) { updateEffect(dt); }, "updateEffect", 0.05f);
    // Goes straight to the node class, past VexoDropView::onEnter, while onExit does go through
    // the base view.
    engine::Node::onEnter();
}

void VexoListView::onExit() {
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    listener_ = nullptr;
    // onTouchBegan does not reset this flag, so a drag cut short by the exit would otherwise turn
    // the first move after the next entry into a drag move.
    dragging_ = false;
    touchedIcon_ = nullptr;
    VexoDropView::onExit();
}

float VexoListView::uiScale() const {
    // A scale of 0 is answered with 1 as well, because addIconView divides by the result.
    engine::Node* ui = getUINode();
    return ui && ui->getScale() != 0 ? ui->getScale() : 1.0f;
}

void VexoListView::addIconView(const std::vector<engine::RefPtr<VexoListIconView>>& icons,
                               int direction) {
    // No copy may go on flying back to, or being dragged as, an icon about to be let go: a drag
    // under way ends on the spot (the rest of its touch moves nothing) and a fly-back lands.
    if (getDropingView() && !isFlyingBack())
        onRemoveDropView(DROP_NODE_SHOW);
    finishFlyBack();
    if (table_) {
        table_->removeFromParent();
        table_ = nullptr;
    }
    // This plain pointer refers to an icon held by the old list, so it is cleared before the list
    // is replaced. onDropListEnded takes the null to mean that there is nothing to choose.
    touchedIcon_ = nullptr;
    icons_ = icons;
    direction_ = direction;

    engine::Node* area = VexoNodeFinder::getChild(getUINode(), "quyu");
    if (!area) {
        ENGINE_LOG_DEBUG("list: no \"quyu\" in the UI node; the strip shows no table");
        return;
    }
    const float s = uiScale();
    TableView* table = TableView::create(this, area->getContentSize());
    table_ = table;
    table->setDirection(isHorizontal() ? engine::ScrollView::Direction::Horizontal
                                       : engine::ScrollView::Direction::Vertical);
    table->setPosition(0, 0);
    table->setDelegate(this);
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TopDown);
    area->addChild(table);
    // With a UI scale of 0.5, "quyu" gets 2 and the table 0.5: the first cancels the UI node's
    // scale, the second applies it again inside the table. Both are set outright rather than
    // multiplied, so repeated refills do not add up.
    area->setScale(1 / s);
    table->setScale(s);
    // The first layout ran before the table was known (cells at the icons' own sizes), and a
    // vertical table did not lay out again when its direction was set.
    table->reloadData();
}

void VexoListView::onRunEndSlideStart() {
    if (!table_)
        return;
    table_->reloadData();
    // The reload comes first so that both offsets fit the current cells. The ends swap with the
    // direction: a vertical table filled from the top shows its first item at the minimum offset,
    // a horizontal one at the maximum.
    const Vec2 from = isHorizontal() ? table_->minContainerOffset() : table_->maxContainerOffset();
    const Vec2 to = isHorizontal() ? table_->maxContainerOffset() : table_->minContainerOffset();
    table_->setContentOffset(from, false);
    table_->setContentOffsetInDuration(to, kSlideSeconds);
}

// --- table data source and delegate ---

int VexoListView::numberOfCellsInTableView(TableView*) {
    return static_cast<int>(icons_.size());
}

Size VexoListView::tableCellSizeForIndex(TableView*, int idx) {
    if (idx < 0 || idx >= static_cast<int>(icons_.size()))
        return Size(0, 0);
    const Size icon = icons_[static_cast<size_t>(idx)]->getContentSize();
    if (!table_)
        return icon;
    const Size area = table_->getViewSize();
    // In a horizontal table an icon 80 wide gets a cell 100 wide and one 150 wide keeps 150; the
    // height is the table's in both cases.
    if (table_->getDirection() == engine::ScrollView::Direction::Horizontal)
        return Size(std::max(icon.width, kMinCellLength), area.height);
    return Size(area.width, std::max(icon.height, kMinCellLength));
}

TableViewCell* VexoListView::tableCellAtIndex(TableView* table, int idx) {
    // An index that already has a cell keeps it. Filling a second one would pull the icon out of
    // the first, as a node has one parent at a time.
    if (TableViewCell* cell = table->cellAtIndex(idx))
        return cell;
    if (idx < 0 || idx >= static_cast<int>(icons_.size()))
        return nullptr;
    // A cell that scrolled out is used again, emptied of the item it showed, so that scrolling
    // to and fro does not pile up cells.
    TableViewCell* cell = table->dequeueCell();
    // The icon lives on in icons_ and may be shown again, so it is detached without cleanup, which
    // would stop its actions.
    if (cell)
        cell->removeAllChildrenWithCleanup(false);
    else
        cell = TableViewCell::create();
    const Size size = tableCellSizeForIndex(table, idx);
    cell->setContentSize(size);
    VexoListIconView* icon = icons_[static_cast<size_t>(idx)].get();
    // The icon may still sit in a cell that has not been emptied yet, and it must leave that
    // parent before it can be added here.
    if (icon->getParent())
        icon->removeFromParentAndCleanup(false);
    icon->setPosition(size.width / 2, size.height / 2);
    cell->addChild(icon);
    return cell;
}

void VexoListView::tableCellTouched(TableView*, TableViewCell* cell) {
    const int idx = cell ? cell->getIdx() : -1;
    if (idx < 0 || idx >= static_cast<int>(icons_.size()))
        return;
    // A reference of its own keeps the icon alive through onClick, even if that call replaces
    // icons_.
    engine::RefPtr<VexoListIconView> chosen = icons_[static_cast<size_t>(idx)];
    chosen->onClick();
    for (const auto& icon : icons_)
        icon->onClickEffect(icon == chosen);
}

void VexoListView::scrollViewDidScroll(engine::ScrollView*) {}
void VexoListView::scrollViewDidZoom(engine::ScrollView*) {}

// --- touches ---

bool VexoListView::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    // The table has to see the touch first: its handler determines the touched cell that is read
    // below.
    if (!table_ || !table_->onTouchBegan(touch, event))
        return false;
    touchStart_ = touch->getLocation();
    touchedIcon_ = nullptr;
    if (TableViewCell* cell = table_->getTouchedCell()) {
        const int idx = cell->getIdx();
        if (idx >= 0 && idx < static_cast<int>(icons_.size()))
            touchedIcon_ = icons_[static_cast<size_t>(idx)].get();
    }
    return true;
}

void VexoListView::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    if (dragging_) {
        onDropListMoved(touch);
        return;
    }
    if (!table_)
        return;
    if (getIsDroped() && touchedIcon_ && touchedIcon_->getIconNum() >= 0) {
        const Vec2 at = touch->getLocation();
        // Only movement across the strip counts, in either direction: x for a vertical strip, y
        // otherwise. At a UI scale of 0.5 the limit is 60 * 0.5 = 30, so a move of 30 still
        // scrolls and one of 31 takes the item out.
        const float across =
            direction_ == LIST_DIRECTION_VERTICAL ? at.x - touchStart_.x : at.y - touchStart_.y;
        if (std::fabs(across) > kDragOutDistance * uiScale()) {
            engine::RefPtr<TableView> keep(table_);
            // The cell is cleared before the table's touch is ended, so that the end is not
            // reported as a tap, which would choose the item as soon as the drag starts.
            table_->clearTouchedCell();
            table_->onTouchEnded(touch, event);
            dragging_ = true;
            onDropListBegan(touch);
            return;
        }
    }
    table_->onTouchMoved(touch, event);
}

void VexoListView::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    if (dragging_) {
        dragging_ = false;
        onDropListEnded(touch);
        return;
    }
    touchedIcon_ = nullptr;
    if (table_) {
        // A tap reaches tableCellTouched from within this call. Should onClick refill the strip,
        // this reference keeps the table alive until its handler has returned.
        engine::RefPtr<TableView> keep(table_);
        table_->onTouchEnded(touch, event);
    }
}

void VexoListView::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    // A cancelled drag ends just like a released one, so the item is still chosen.
    if (dragging_) {
        dragging_ = false;
        onDropListEnded(touch);
        return;
    }
    touchedIcon_ = nullptr;
    if (table_) {
        engine::RefPtr<TableView> keep(table_);
        table_->onTouchCancelled(touch, event);
    }
}

// --- dragging an item out ---

void VexoListView::onDropListBegan(engine::Touch* touch) {
    if (!touchedIcon_)
        return;
    setDropNode(touchedIcon_);
    onDropBegin(touch, touchedIcon_->getFileName(), false, false);
}

void VexoListView::onDropListMoved(engine::Touch* touch) {
    onDropMove(touch);
}

void VexoListView::onDropListEnded(engine::Touch* touch) {
    // The member is cleared at once, and this reference keeps the icon for the loop and for
    // onClick.
    engine::RefPtr<VexoListIconView> chosen(touchedIcon_);
    touchedIcon_ = nullptr;
    if (engine::Sprite* copy = getDropingView())
        copy->setVisible(false);
    // Without a touched icon the strip was refilled under the drag: nothing is chosen.
    if (chosen) {
        for (const auto& icon : icons_)
            icon->onClickEffect(icon == chosen);
        chosen->onClick();
    }
    // Called even when nothing is chosen, so that the base view's drag is closed in either case.
    onDropEnd(touch);
}
