/*
 * Builds the home screen, animates it and leaves for the select scene when start is tapped. onRun
 * lays out the background, the still hidden layout, the side buttons and the notice, and queues
 * the timed steps that end in onAnimate. A touch on "start" or "common" is remembered in
 * onTouchBegan and acted on in onTouchEnded, where started_ lets start work once.
 */
#include "game/screens/HomeView.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseBackOut.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateTo.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/frame/Director.h"
#include "engine/scene/Sprite.h"
#include "game/frame/VexoScreenManager.h"
#include "game/host/VexoSDKManager.h"
#include "game/privacy/YinSiZhengCeShuPingView.h"
#include "game/promo/MoreGamesView.h"
#include "game/screens/KeFuBtnView.h"
#include "game/screens/RateUsView.h"
#include "game/view/VexoEffectLayer.h"
#include "game/view/VexoEffectManager.h"
#include "game/view/VexoNodeFinder.h"
#include "game/view/VexoReaderManager.h"
#include "game/view/VexoSoundManager.h"
#include "game/view/ViewCreate.h"

HomeView* HomeView::create() {
    return initView(new HomeView());
}

void HomeView::onRun() {
    engine::Node* background =
        VexoReaderManager::getActionNodeFromStudio("kc_bj.csb", ALIGN_CENTER, SCALE_BIG, true);
    setUIBgNode(background);
    addChild(background);
    engine::Node* ui =
        VexoReaderManager::getNodeFromStudio("kc.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1024);
    setUINode(ui);
    addChild(ui);
    ui->setVisible(false);
    // The layout appears at 1.5 s and begins its timeline; onAnimate follows at 2.5 s whether or
    // not the timeline has ended, as nothing waits for it.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(1.5f), engine::CallFunc::create([ui] {
            ui->setVisible(true);
            ui->runAction(VexoReaderManager::getActionFromStudio("kc.csb", false));
        }),
        engine::DelayTime::create(1.0f), engine::CallFunc::create([this] { onAnimate(); }),
        nullptr));

    engine::Node* kefu = KeFuBtnView::create();
    engine::Node* moreGames = MoreGamesView::create();
    engine::Node* policy = YinSiZhengCeShuPingView::create();
    engine::Node* rateUs = RateUsView::create();
    for (engine::Node* view : {kefu, moreGames, policy, rateUs}) {
        if (view)
            addChild(view);
    }

    const engine::Director* director = engine::Director::getInstance();
    const engine::Size win = director->getWinSize();
    const engine::Rect& safe = director->getSafeAreaRect();
    // The strip above the safe area: in a window 1280 high, with a safe area 1180 high starting at
    // y 40, it is 60, and `kefu` moves down by that much.
    const float topInset = win.height - safe.size.height - safe.origin.y;
    if (kefu)
        kefu->setPositionY(kefu->getPositionY() - topInset);
    for (engine::Node* view : {rateUs, moreGames, policy}) {
        if (view)
            view->setPositionY(25);
    }

    engine::Sprite* notice = engine::Sprite::create("zhuyi.png");
    // Anchored at the middle of its lower edge, so it stands 5 above the window's bottom at any
    // scale.
    notice->setAnchorPoint(engine::Vec2(0.5f, 0));
    notice->setPosition(win.width / 2, 5);
    notice->setScale(0.3f * VexoScreenManager::getInstance()->getScreenSmallScale(680, 1024));
    addChild(notice);
}

void HomeView::onAnimate() {
    engine::Node* ui = getUINode();
    if (engine::Node* title = VexoNodeFinder::getChild(ui, "title")) {
        // A single lift of 40 beside an endless wobble: one changes the position and the other the
        // rotation, so they can run together. A round of the wobble takes 5.4 s, 5 of them at
        // rest.
        title->runAction(engine::MoveBy::create(0.5f, engine::Vec2(0, 40)));
        title->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(5.0f), engine::RotateTo::create(0.1f, -20),
            engine::RotateTo::create(0.2f, 20), engine::RotateTo::create(0.1f, 0), nullptr)));
    }
    if (engine::Node* start = VexoNodeFinder::getChild(ui, "start")) {
        // Grows to 1.1 and goes back, one second a round, until onStart stops it.
        start->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1.1f)),
            engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1.0f)), nullptr)));
    }
}

void HomeView::onStart() {
    VexoSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
    engine::Node* start = VexoNodeFinder::getChild(getUINode(), "start");
    if (start) {
        VexoEffectLayer::getInstance()->addParticle("xiaoxing.plist", start);
        // Ends the pulse, which would otherwise go on changing the scale during the press effect.
        // The next line puts the size back from wherever the pulse left it.
        start->stopAllActions();
        start->setScale(1);
        VexoEffectManager::getInstance()->playToBigToSmall(start);
    }
    // Leaves 0.2 s for the press effect to show before the scene changes.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(0.2f), engine::CallFunc::create([] {
            VexoScreenManager::getInstance()->changeScene(SCENE_SELECT, true);
        }),
        nullptr));
}

bool HomeView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    setClickNode(nullptr);
    engine::Node* ui = getUINode();
    if (!ui)
        return false;
    for (const char* name : {"start", "common"}) {
        engine::Node* node = VexoNodeFinder::getChild(ui, name);
        if (getIsClickNode(node, touch->getLocation())) {
            setClickNode(node);
            return true;
        }
    }
    return false;
}

void HomeView::onTouchEnded(engine::Touch*, engine::Event*) {
    if (started_ || !getClickNode())
        return;
    if (getClickNode()->getName() == "start") {
        // Set first and not cleared here, so a second tap during the 0.2 s wait asks for no second
        // scene change. Taps on "common" are ignored from then on too.
        started_ = true;
        onStart();
    } else if (getClickNode()->getName() == "common") {
        VexoSDKManager::onCommon();
    }
}
