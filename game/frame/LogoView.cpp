/*
 * Shows one centred picture for half a second and then asks the screen manager for the home scene.
 */
#include "game/frame/LogoView.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/frame/Director.h"
#include "engine/scene/Sprite.h"
#include "game/frame/VexoScreenManager.h"

LogoView* LogoView::create() {
    auto* v = new LogoView();
    if (v->init()) {
        v->autorelease();
        return v;
    }
    delete v;
    return nullptr;
}

void LogoView::onRun() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* logo = engine::Sprite::create(kPicture);
    logo->setScale(VexoScreenManager::getInstance()->getScreenBigScale(680, 1024));
    logo->setPosition(win.width / 2, win.height / 2);
    addChild(logo);
    // The wait runs as an action of this view, so it ends with the view if that is removed and
    // cleaned up early, and no scene change follows.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f), engine::CallFunc::create([] {
            VexoScreenManager::getInstance()->changeScene(SCENE_HOME, true);
        }),
        nullptr));
}
