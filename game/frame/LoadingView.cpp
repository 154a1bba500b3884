/*
 * Covers the window with two pictures that fade in on entry and claims every touch it is offered,
 * until onClear dissolves the view and removes it. The touch listener is added in onEnter and
 * taken away in onExit, so touches stay blocked during the dissolve and are released by the
 * removal that ends it.
 */
#include "game/frame/LoadingView.h"

#include "engine/action/DelayTime.h"
#include "engine/action/FadeTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/frame/Director.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/render/TiledFadeOut.h"
#include "engine/scene/Sprite.h"
#include "game/frame/VexoScreenManager.h"

LoadingView* LoadingView::create() {
    auto* v = new LoadingView();
    v->init();
    v->autorelease();
    return v;
}

void LoadingView::onEnter() {
    blocker_ = engine::EventListenerTouchOneByOne::create();
    blocker_->setSwallowTouches(true);
    // Only a claimed touch is swallowed, so it is this answer of true that keeps touches from the
    // listeners asked later.
    blocker_->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        blocker_.get(), kTouchPriority);
    engine::NodeGrid::onEnter();

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* backdrop = engine::Sprite::create(kBackdrop);
    backdrop->setPosition(win.width / 2, win.height / 2);
    // Width and height are stretched separately: a window of 1360 by 1024 gives factors of 2 and
    // 1. The logo below uses a single factor and keeps its proportions.
    backdrop->setScale(win.width / 680.0f, win.height / 1024.0f);
    backdrop->setOpacity(0);
    addChild(backdrop);
    backdrop->runAction(engine::FadeTo::create(0.5f, 255));

    engine::Sprite* logo = engine::Sprite::create(kLogo);
    logo->setPosition(win.width / 2, win.height / 2);
    logo->setScale(VexoScreenManager::getInstance()->getScreenSmallScale(680, 1024));
    logo->setOpacity(0);
    addChild(logo);
    logo->runAction(engine::FadeTo::create(0.5f, 255));
}

void LoadingView::onExit() {
    if (blocker_) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(blocker_.get());
        blocker_ = nullptr;
    }
    engine::NodeGrid::onExit();
}

void LoadingView::onClear() {
    // Both branches start together, so the delay must be as long as the dissolve; a shorter one
    // would remove the view halfway through.
    runAction(engine::Spawn::create(
        engine::TiledFadeOut::create(1.5f, 8, 8, engine::TiledFadeOut::Corner::TopRight),
        engine::Sequence::create(engine::DelayTime::create(1.5f), engine::RemoveSelf::create(),
                                 nullptr),
        nullptr));
}
