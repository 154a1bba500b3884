/*
 * Drives the packaging steps by touch: drag both donuts into the box, tap the open lid, then
 * choose a ribbon from the refilled strip. Progress is read from the nodes themselves and from
 * VexoData, not from a step variable: a donut's opacity tells table from box, a hidden "quan" is a
 * filled slot, and a box number above 0 allows dragging. onTouchBegan() picks either a donut or
 * the lid, and the move and end handlers tell the two apart through draggedDonut().
 */
#include "game/pack/DressUpView.h"

#include "engine/action/MoveTo.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/pack/DRESS_UP_LIST.h"
#include "game/pack/DressUpListView.h"
#include "game/state/VexoData.h"
#include "game/view/VexoHeadManager.h"
#include "game/view/VexoReaderManager.h"
#include "game/view/ViewCreate.h"

using engine::Node;
using engine::Vec2;

DressUpView* DressUpView::create() {
    return initView(new DressUpView());
}

void DressUpView::onRun() {
    Node* background = VexoReaderManager::getNodeFromStudio("baozhuang_bj.csb", ALIGN_CENTER,
                                                            SCALE_BIG, 680, 1024);
    setUIBgNode(background);
    addChild(background);
    Node* ui = VexoReaderManager::getActionNodeFromStudio("baozhuang.csb", ALIGN_CENTER,
                                                          SCALE_SMALL, true);
    setUINode(ui);
    addChild(ui);

    list_ = DressUpListView::create();
    addChild(list_);
    onAddList(DRESS_UP_LIST_HEZI);

    VexoData* data = VexoData::getInstance();
    // The choice is set to 0 before the redraw: addHeZi() and addCaiDai() read it from VexoData
    // and, finding 0, just empty their nodes, so nothing of an earlier round is left.
    data->setDressHeZi(0);
    addHeZi(false, nullptr, Vec2(0, 0));
    data->setDressCaiDai(0);
    addCaiDai(false, nullptr, Vec2(0, 0));
    addSaveTianTianQuan1();
    addSaveTianTianQuan2();

    if (Node* closed = findUINode("guan"))
        closed->setVisible(false);
    VexoButtonLayer::getInstance()->onNextVisible(false);
    // The slots are made nearly transparent rather than hidden, because dropIntoSlot() skips
    // invisible ones and onTouchEnded() counts those as filled.
    for (const auto& child : ui->getChildren()) {
        if (child->getName() == "quan")
            child->setOpacity(1);
    }
}

void DressUpView::onAddList(int kind) {
    if (list_)
        list_->onAddList(kind);
}

Node* DressUpView::draggedDonut() const {
    Node* drop = getDropNode();
    // Both are needed: the drop node says what was picked up, the copy says that a drag is going
    // on. The name check leaves out a drop node that is not one of the two donuts.
    if (!drop || !getDropingView())
        return nullptr;
    const std::string& name = drop->getName();
    return name == "tiantianquan1" || name == "tiantianquan2" ? drop : nullptr;
}

bool DressUpView::eitherDonutOnTable() {
    for (const char* name : {"tiantianquan1", "tiantianquan2"}) {
        Node* donut = findUINode(name);
        // The test is for exactly 255. A donut in the box has 254, which looks the same but no
        // longer counts as on the table.
        if (donut && donut->getOpacity() == kOnTable)
            return true;
    }
    return false;
}

bool DressUpView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    setClickNode(nullptr);
    Node* ui = getUINode();
    if (!ui)
        return false;
    const Vec2 at = touch->getLocation();
    // Without a chosen box there is nothing to drop into, so the donuts cannot be picked up yet.
    if (VexoData::getInstance()->getDressHeZi() > 0) {
        for (const char* name : {"tiantianquan1", "tiantianquan2"}) {
            Node* donut = findUINode(name);
            if (donut && donut->getOpacity() == kOnTable && getIsClickNode(donut, at)) {
                setDropNode(donut);
                onDropBegin(touch, "reader", false, false);
                return true;
            }
        }
    }
    Node* open = findUINode("kai");
    // The lid's picture is a child that addHeZi() puts into "kai", so an empty "kai" means no box
    // is chosen. The hit test uses that picture and not the holder, and the lid reacts only when
    // neither donut is left on the table.
    if (open && !open->getChildren().empty() && !eitherDonutOnTable() &&
        getIsClickNode(open->getChildren().front().get(), at)) {
        VexoHeadManager::getInstance()->removeClickHead();
        setClickNode(open);
        return true;
    }
    return false;
}

bool DressUpView::dropIntoSlot(const Vec2& point) {
    Node* donut = draggedDonut();
    engine::Sprite* copy = getDropingView();
    // The copy is hidden once its donut has landed, so further moves of the same touch cannot fill
    // the second slot with the same donut.
    if (!donut || !copy || !copy->isVisible())
        return false;
    for (const auto& child : getUINode()->getChildren()) {
        Node* slot = child.get();
        if (slot->getName() != "quan" || !slot->isVisible() || !getIsClickNode(slot, point))
            continue;
        // Hiding the slot marks it as taken: the loop above skips it from now on, and
        // onTouchEnded() counts it.
        slot->setVisible(false);
        donut->setOpacity(kInBox);
        donut->setVisible(true);
        donut->setScale(kBoxedScale);
        // The donut starts kDropHeight above the slot and falls to the slot's own position. A slot
        // at y 300 gives a start at y 400.
        donut->setPosition(slot->getPosition() + Vec2(0, kDropHeight));
        donut->runAction(engine::MoveTo::create(kDropSeconds, slot->getPosition()));
        copy->setVisible(false);
        return true;
    }
    return false;
}

void DressUpView::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!draggedDonut())
        return;
    // The drop happens while the finger is still moving, as soon as it is over a free slot; until
    // then the copy follows the finger.
    if (!dropIntoSlot(touch->getLocation()))
        onDropMove(touch);
}

void DressUpView::onTouchEnded(engine::Touch* touch, engine::Event*) {
    Node* ui = getUINode();
    if (draggedDonut()) {
        int hidden = 0;
        for (const auto& child : ui->getChildren())
            hidden += child->getName() == "quan" && !child->isVisible();
        // With both slots hidden the box is full, and the pointing hand shows the player the open
        // lid to tap. onTouchBegan() takes the hand away again.
        if (hidden > 1) {
            VexoHeadManager::getInstance()->addClickHead(findUINode("kai"), HEADPOSITION_CENTER,
                                                         "");
        }
        onDropEnd(touch);
        return;
    }
    Node* clicked = getClickNode();
    setClickNode(nullptr);
    if (clicked && clicked->getName() == "kai") {
        clicked->setVisible(false);
        if (Node* closed = findUINode("guan"))
            closed->setVisible(true);
        addHeZiAction();
        onAddList(DRESS_UP_LIST_CAIDAI);
    }
}

// Moves the direct children of the layout by an offset from where each one stands, so their
// arrangement is kept. "fangzhiban" stays in place.
void DressUpView::addHeZiAction() {
    Node* ui = getUINode();
    if (!ui)
        return;
    for (const auto& child : ui->getChildren()) {
        if (child->getName() == "fangzhiban")
            continue;
        child->runAction(
            engine::MoveTo::create(kSlideSeconds, child->getPosition() - Vec2(kSlideDistance, 0)));
    }
}
