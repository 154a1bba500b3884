/*
 * Scales a consent panel in, holds input back until it is fully open, and turns a tap on one of
 * three nodes of the panel into its action. onRun loads the layout and starts the animation, whose
 * end sets touchEnabled_; onTouchBegan reads that flag and looks the panel up again by the name
 * "di".
 */
#include "game/privacy/YinSiView.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseBackOut.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/frame/Director.h"
#include "engine/settings/SettingsStore.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/host/VexoSDKManager.h"
#include "game/view/VexoNodeFinder.h"
#include "game/view/VexoReaderManager.h"
#include "game/view/VexoSoundManager.h"

YinSiView* YinSiView::create() {
    auto* v = new YinSiView();
    if (v->init()) {
        v->autorelease();
        return v;
    }
    delete v;
    return nullptr;
}

void YinSiView::onRun() {
    VexoSoundManager::getInstance()->onPlayEffect(kOpenSound);
    engine::Node* ui =
        VexoReaderManager::getNodeFromStudio(kFile, ALIGN_CENTER, SCALE_SMALL, 680, 1024);
    setUINode(ui);
    addChild(ui);
    if (engine::Node* panel = VexoNodeFinder::getChild(ui, "di")) {
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        // The window's centre in the layout's own space, since the layout is itself placed and
        // scaled.
        panel->setPosition(ui->convertToNodeSpace(engine::Vec2(win.width / 2, win.height / 2)));
        panel->setScale(0);
        // The flag is set at the end of the 0.5 s growth, so a tap cannot hit a button that is
        // still moving.
        panel->runAction(engine::Sequence::create(
            engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1.0f)),
            engine::CallFunc::create([this] { touchEnabled_ = true; }), nullptr));
    } else {
        touchEnabled_ = true;
    }
    VexoButtonLayer::getInstance()->setVisible(false);
}

bool YinSiView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Still claimed, though nothing happens with it.
    if (!touchEnabled_ || !getUINode())
        return true;
    engine::Node* panel = VexoNodeFinder::getChild(getUINode(), "di");
    if (!panel)
        return true;
    const engine::Vec2 at = touch->getLocation();
    if (getIsClickNode(VexoNodeFinder::getChild(panel, "agree"), at)) {
        // Stored before the delayed scene change, so the answer is already set when the logo
        // comes.
        engine::SettingsStore::getInstance()->setBoolForKey("yinsi_agree", true);
        VexoSoundManager::getInstance()->onPlayEffect(kAgreeSound);
        // The panel goes at once and the scene 0.2 s later; the last step captures nothing of this
        // view.
        panel->runAction(engine::Sequence::create(
            engine::CallFunc::create([panel] { panel->setVisible(false); }),
            engine::DelayTime::create(0.2f), engine::CallFunc::create([] {
                VexoButtonLayer::getInstance()->setVisible(false);
                VexoScreenManager::getInstance()->changeScene(SCENE_LOGO, false);
            }),
            nullptr));
    } else if (getIsClickNode(VexoNodeFinder::getChild(panel, "disagree"), at)) {
        VexoSDKManager::onExit();
    } else if (getIsClickNode(VexoNodeFinder::getChild(panel, "yinsi_lianjie"), at)) {
        VexoSDKManager::onYinSiZhengCe();
    }
    return true;
}
