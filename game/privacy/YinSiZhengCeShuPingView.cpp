/*
 * Shows the one child of the layout's button group whose tag equals the current language number
 * and makes it pulse without end. A touch takes two steps: the began handler remembers the child
 * under the finger, and the ended handler acts only if the finger is still on that child, playing
 * a sound and calling the host. The remembered child is cleared at both ends, so no touch sees an
 * earlier one's.
 */
#include "game/privacy/YinSiZhengCeShuPingView.h"

#include "engine/action/EaseBackOut.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "game/host/VexoSDKManager.h"
#include "game/state/LanguageManager.h"
#include "game/view/VexoNodeFinder.h"
#include "game/view/VexoReaderManager.h"
#include "game/view/VexoSoundManager.h"

YinSiZhengCeShuPingView* YinSiZhengCeShuPingView::create() {
    auto* v = new YinSiZhengCeShuPingView();
    if (v->init()) {
        v->autorelease();
        return v;
    }
    delete v;
    return nullptr;
}

void YinSiZhengCeShuPingView::onRun() {
    engine::Node* ui = VexoReaderManager::getNodeFromStudio(
        "yinsizhengce/yinsizhengce_shuping.csb", ALIGN_CENTER_BOTTOM, SCALE_FULL_X, 680, 1024);
    setUINode(ui);
    addChild(ui);
    engine::Node* buttons = VexoNodeFinder::getChild(ui, "yinsizhengce");
    if (!buttons)
        return;
    const int language = LanguageManager::getInstance()->getCurrentLanguage();
    // A language whose number matches no tag leaves the whole group hidden.
    for (const auto& button : buttons->getChildren()) {
        button->setVisible(false);
        if (button->getTag() == language) {
            button->setVisible(true);
            addAction(button.get());
        }
    }
}

void YinSiZhengCeShuPingView::addAction(engine::Node* button) {
    const float sx = button->getScaleX(), sy = button->getScaleY();
    // Both targets are absolute, taken from the scale at the start, so the size cannot drift: 0.5
    // grows to 0.55 in 0.3 s and returns to 0.5.
    button->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseBackOut::create(engine::ScaleTo::create(0.3f, sx * 1.1f, sy * 1.1f)),
        engine::EaseBackOut::create(engine::ScaleTo::create(0.3f, sx, sy)), nullptr)));
}

bool YinSiZhengCeShuPingView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    setClickNode(nullptr);
    engine::Node* buttons = VexoNodeFinder::getChild(getUINode(), "yinsizhengce");
    if (!buttons)
        return false;
    for (const auto& button : buttons->getChildren()) {
        if (getIsClickNode(button.get(), touch->getLocation())) {
            setClickNode(button.get());
            return true;
        }
    }
    return false;
}

void YinSiZhengCeShuPingView::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (getClickNode() && getIsClickNode(getClickNode(), touch->getLocation())) {
        VexoSoundManager::getInstance()->onPlayEffect("doudou.mp3");
        VexoSDKManager::onYinSiZhengCe();
    }
    setClickNode(nullptr);
}
