/*
 * Builds a short celebration in onRun: a studio layout, an unlock animation picked by id_, a
 * sound, and a timed action that removes the view. Touch handling is kept apart from that: onEnter
 * registers a listener straight with the dispatcher and onExit takes it out again, so the two must
 * stay paired.
 */
#include "game/achievement/AchievementOpenView.h"

#include <string>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateTo.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/frame/Director.h"
#include "game/view/VexoReaderManager.h"
#include "game/view/VexoSoundManager.h"
#include "game/view/ViewCreate.h"

AchievementOpenView* AchievementOpenView::create(int id) {
    return initView(new AchievementOpenView(id));
}

void AchievementOpenView::onRun() {
    addGrayLayer();
    engine::Node* ui = VexoReaderManager::getNodeFromStudio("chengjiu_open.csb", ALIGN_CENTER,
                                                            SCALE_SMALL, 680, 1024);
    setUINode(ui);
    addChild(ui);
    addChild(VexoReaderManager::getActionNodeFromStudio(
        "jiesuo_animate_" + std::to_string(id_) + ".csb", ALIGN_CENTER, SCALE_FULL_Y, false));

    // Badges share the name "chengjiu" and differ by tag: with id_ 3, the child tagged 3 shows and
    // pulses, and the other badges are hidden.
    for (const auto& child : ui->getChildren()) {
        if (child->getName() != "chengjiu")
            continue;
        const bool mine = child->getTag() == id_;
        child->setVisible(mine);
        if (mine) {
            child->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::ScaleTo::create(0.5f, 1.5f),
                                         engine::ScaleTo::create(0.5f, 1.0f), nullptr)));
        }
    }
    // 360 and 0 degrees look the same, so the reset is not seen, and each round starts again from
    // 0 instead of 360.
    if (engine::Node* light = findNode(ui, "guang")) {
        light->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::RotateTo::create(1, 180), engine::RotateTo::create(1, 360),
            engine::CallFunc::create([light] { light->setRotation(0); }), nullptr)));
    }
    VexoSoundManager::getInstance()->onPlayEffect("hecai.mp3");
    runAction(engine::Sequence::create(engine::DelayTime::create(kSeconds),
                                       engine::RemoveSelf::create(), nullptr));
}

void AchievementOpenView::onEnter() {
    listener_ = makeTouchListener();
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        listener_.get(), kTouchPriority);
    engine::Node::onEnter();
}

void AchievementOpenView::onExit() {
    // The dispatcher needs the listener's pointer, so it is removed there before the reference is
    // dropped.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    listener_ = nullptr;
    engine::Node::onExit();
}

bool AchievementOpenView::onTouchBegan(engine::Touch*, engine::Event*) {
    return true;
}
