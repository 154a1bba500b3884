/*
 * Runs the model choice: onRun shows the background at once and the cards after a pause, the touch
 * handlers sort hits into cards and "sure", and pickModel updates the flags. The choice itself
 * lives in VexoData, where it is reset to 0 on entry; "sure" changes the scene only when it is
 * above 0.
 */
#include "game/screens/SeleteView.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseBackOut.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "game/frame/VexoScreenManager.h"
#include "game/state/VexoData.h"
#include "game/view/VexoNodeFinder.h"
#include "game/view/VexoReaderManager.h"
#include "game/view/VexoSoundManager.h"
#include "game/view/ViewCreate.h"

SeleteView* SeleteView::create() {
    return initView(new SeleteView());
}

void SeleteView::onRun() {
    engine::Node* background =
        VexoReaderManager::getNodeFromStudio("xz_bj.csb", ALIGN_CENTER, SCALE_BIG, 680, 1024);
    setUIBgNode(background);
    addChild(background);
    engine::Node* ui =
        VexoReaderManager::getNodeFromStudio("xz.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1024);
    setUINode(ui);
    addChild(ui);
    ui->setVisible(false);
    VexoData::getInstance()->setSelectModel(0);
    // Flags and "sure" start hidden, since nothing is picked yet; pickModel relies on this to tell
    // the first pick from later ones.
    for (const auto& child : ui->getChildren()) {
        if (child->getName() == "sure" || child->getName() == "flag")
            child->setVisible(false);
    }
    // The timeline starts only when ui appears after 1.5 s, so none of it plays unseen.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(1.5f), engine::CallFunc::create([ui] {
            ui->setVisible(true);
            ui->runAction(VexoReaderManager::getActionFromStudio("xz.csb", false));
        }),
        nullptr));
}

bool SeleteView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    setClickNode(nullptr);
    engine::Node* ui = getUINode();
    if (!ui)
        return false;
    const engine::Vec2 at = touch->getLocation();
    // Cards are tested before "sure", and the first hit in child order wins.
    for (const auto& child : ui->getChildren()) {
        if (child->getName() == "model" && getIsClickNode(child.get(), at)) {
            VexoSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
            setClickNode(child.get());
            return true;
        }
    }
    engine::Node* sure = VexoNodeFinder::getChild(ui, "sure");
    if (getIsClickNode(sure, at)) {
        VexoSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
        setClickNode(sure);
        return true;
    }
    return false;
}

void SeleteView::onTouchEnded(engine::Touch*, engine::Event*) {
    engine::Node* clicked = getClickNode();
    if (!clicked)
        return;
    if (clicked->getName() == "model") {
        pickModel(clicked->getTag());
    } else if (clicked->getName() == "sure" && VexoData::getInstance()->getSelectModel() > 0) {
        VexoScreenManager::getInstance()->changeScene(SCENE_MAKE, true);
    }
}

void SeleteView::pickModel(int tag) {
    engine::Node* ui = getUINode();
    VexoData::getInstance()->setSelectModel(tag);
    for (const auto& child : ui->getChildren()) {
        if (child->getName() != "flag")
            continue;
        // Flag and card are paired by tag: after tag 2 is picked, a flag with tag 2 is shown and
        // one with tag 1 is hidden.
        if (child->getTag() != tag) {
            child->setVisible(false);
            continue;
        }
        child->setVisible(true);
        if (!child->getChildren().empty()) {
            engine::Node* marker = child->getChildren().front().get();
            // A pop-in still running from an earlier tap is stopped first, so two scale actions do
            // not compete; tapping the same card again replays it from 0.
            marker->stopAllActions();
            marker->setScale(0);
            marker->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1)));
        }
    }
    engine::Node* sure = VexoNodeFinder::getChild(ui, "sure");
    // Visibility marks the first pick: later picks find "sure" visible and leave it as it is.
    if (sure && !sure->isVisible()) {
        sure->setVisible(true);
        sure->setScale(0);
        sure->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(0.2f, 1)));
    }
}
