/*
 * Offers the ingredients page by page and turns a drag over the bowl into a call on the station.
 * The tray holds no step of its own: it finds the station through its parent and asks for the
 * current step at each drag. The station in turn calls the removeTool methods when its step
 * changes, and the end of one page's slide brings in the next. Whether an ingredient has been
 * poured is read from the visibility of its child in the bowl.
 */
#include "game/make/MakeRouMianToolView.h"

#include "engine/action/CallFunc.h"
#include "engine/action/EaseBackIn.h"
#include "engine/action/EaseBackOut.h"
#include "engine/action/Hide.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Sequence.h"
#include "game/make/MakeRouMianTable.h"
#include "game/make/MakeRouMianView.h"
#include "game/state/VexoData.h"
#include "game/view/VexoEffectManager.h"
#include "game/view/VexoHeadManager.h"
#include "game/view/VexoNodeFinder.h"
#include "game/view/VexoReaderManager.h"
#include "game/view/ViewCreate.h"

using engine::Node;
using engine::Vec2;

namespace {

const char* const kOthers[] = {"jidan", "huangyou", "tang", "qiaokeli"};

bool isOther(const std::string& name) {
    for (const char* other : kOthers) {
        if (name == other)
            return true;
    }
    return false;
}

}  // namespace

MakeRouMianToolView* MakeRouMianToolView::create() {
    return initView(new MakeRouMianToolView());
}

void MakeRouMianToolView::onRun() {
    setName("roumian_tool_view");
    Node* ui = VexoReaderManager::getNodeFromStudio("jiqi_hemian_ui.csb", ALIGN_CENTER, SCALE_SMALL,
                                                    680, 1024);
    setUINode(ui);
    addChild(ui);
    setDropType(TOOL_DROP_TOUCH);
    // All pages start hidden and are shown one at a time by addPage().
    if (Node* pages = getToolRoot()) {
        for (const auto& p : pages->getChildren())
            p->setVisible(false);
    }
    // The ticks start hidden too and come back through showTick(), one for each ingredient.
    for (const char* other : kOthers) {
        Node* item = VexoNodeFinder::getChild(page(3), other);
        if (Node* tick = VexoNodeFinder::getChild(item, "flag"))
            tick->setVisible(false);
    }
}

Node* MakeRouMianToolView::page(int n) const {
    Node* pages = getToolRoot();
    return VexoNodeFinder::getChild(pages, "tool" + std::to_string(n));
}

MakeRouMianView* MakeRouMianToolView::station() const {
    // Gives null while the tray has no parent or its parent is another kind of view; the drag
    // methods then do nothing with the bowl.
    return dynamic_cast<MakeRouMianView*>(getParent());
}

void MakeRouMianToolView::addPage(int n) {
    Node* p = page(n);
    if (!p)
        return;
    p->setVisible(true);
    // The page is put 200 units down before the slide, so it rises from there to its place at (0,
    // 0) whatever position it had.
    p->setPositionY(-kPageDrop);
    p->runAction(engine::EaseBackOut::create(engine::MoveTo::create(kPageSeconds, Vec2(0, 0))));
}

void MakeRouMianToolView::removePage(int n) {
    Node* p = page(n);
    if (!p)
        return;
    // The order matters: the page is hidden only after it has slid down, and the next one starts
    // only after that. From page 1 to page 2 this takes 0.5 s out and 0.5 s in, while the
    // station's step has already changed.
    p->runAction(engine::Sequence::create(
        engine::EaseBackIn::create(engine::MoveTo::create(kPageSeconds, Vec2(0, -kPageDrop))),
        engine::Hide::create(), engine::CallFunc::create([this, n] {
            // Page 3 has no successor, so its removal ends the chain.
            if (n == 1)
                addTool2();
            else if (n == 2)
                addTool3();
        }),
        nullptr));
}

void MakeRouMianToolView::addTool1() {
    addPage(1);
}
void MakeRouMianToolView::addTool2() {
    addPage(2);
}
void MakeRouMianToolView::addTool3() {
    addPage(3);
    if (Node* chocolate = VexoNodeFinder::getChild(page(3), "qiaokeli"))
        chocolate->setVisible(VexoData::getInstance()->getTianQuanYanSe() == 2);
}
void MakeRouMianToolView::removeTool1() {
    removePage(1);
}
void MakeRouMianToolView::removeTool2() {
    removePage(2);
}
void MakeRouMianToolView::removeTool3() {
    removePage(3);
}

void MakeRouMianToolView::showTick(const std::string& name) {
    Node* item = VexoNodeFinder::getChild(page(3), name);
    Node* tick = VexoNodeFinder::getChild(item, "flag");
    if (!tick)
        return;
    tick->setVisible(true);
    VexoEffectManager::getInstance()->playBySmallToBig(tick);
}

bool MakeRouMianToolView::onToolDropBegan(engine::Touch* touch) {
    MakeRouMianView* dough = station();
    Node* item = getClickNode();
    if (!dough || !item)
        return false;
    const std::string& name = item->getName();
    // The step changes only when a pour has finished. During the 2 s of flour the step is still
    // ROUMIAN_STEP_FLOUR, so flour can be dragged again, but onToolDropMoved() won't pour it
    // twice.
    const int step = dough->getStep();
    bool drag = false;
    bool hand = false;
    if ((step == ROUMIAN_STEP_FLOUR && name == "mianfen") ||
        (step == ROUMIAN_STEP_MILK && name == "niunai")) {
        drag = hand = true;
    } else if (step == ROUMIAN_STEP_OTHERS && isOther(name)) {
        Node* inBowl = dough->part("wan/" + name);
        drag = true;
        // An ingredient already in the bowl can still be dragged, but the guiding hand no longer
        // points at the bowl for it.
        hand = inBowl && !inBowl->isVisible();
    }
    // Returning false before setDropNode() leaves no drag behind for an ingredient whose turn it
    // isn't.
    if (!drag)
        return false;
    if (hand)
        VexoHeadManager::getInstance()->addGuideHead(dough->part("wan"), HEADPOSITION_CENTER);
    setDropNode(item);
    onDropBegin(touch, MakeRouMianTable::dragPicture(name, item->getTag()), true, false);
    return true;
}

void MakeRouMianToolView::onToolDropMoved(engine::Touch* touch) {
    Node* item = getDropNode();
    MakeRouMianView* dough = station();
    if (!item || !dough)
        return;
    const std::string& name = item->getName();
    Node* inBowl = dough->part("wan/" + name);
    engine::Sprite* copy = getDropingView();
    // Two things stop a repeat: the bowl child, which the station's pour makes visible at once,
    // and the copy, hidden below. The egg differs, as addJiDan() only sets it out to be tapped and
    // its bowl child appears later; there the hidden copy alone stops the rest of this drag.
    if ((name == "mianfen" || name == "niunai" || isOther(name)) && inBowl &&
        !inBowl->isVisible() && copy && copy->isVisible() &&
        getIsClickNode(dough->part("wan"), touch->getLocation())) {
        VexoHeadManager::getInstance()->removeGuideHead();
        if (name == "mianfen")
            dough->addMianFenAction(item->getTag());
        else if (name == "niunai")
            dough->addNiuNaiAction(item->getTag());
        else if (name == "jidan")
            dough->addJiDan();
        else if (name == "huangyou")
            dough->addHuangYouAction();
        else if (name == "tang")
            dough->addTangAction();
        else
            dough->addQiaoKeLiAction();
        copy->setVisible(false);
    }
    // Runs after a pour as well, so the drag carries on normally until the finger is lifted.
    onDropMove(touch);
}

void MakeRouMianToolView::onToolDropEnded(engine::Touch* touch) {
    if (!getDropNode())
        return;
    // The hand is also removed here for drags that never reached the bowl.
    VexoHeadManager::getInstance()->removeGuideHead();
    onDropEnd(touch);
}
