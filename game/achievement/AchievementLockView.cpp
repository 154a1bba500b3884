/*
 * Puts a padlock picture on its parent node and listens for touches while it is in the running
 * scene; a touch that began on the parent is handed to the achievement manager when it ends.
 */
#include "game/achievement/AchievementLockView.h"

#include "engine/frame/Director.h"
#include "engine/scene/Sprite.h"
#include "game/achievement/AchievementManager.h"
#include "game/view/ViewCreate.h"

AchievementLockView* AchievementLockView::create() {
    return initView(new AchievementLockView());
}

void AchievementLockView::onRun() {
    engine::Sprite* lock = engine::Sprite::create("lock_achievement.png");
    lock->setPosition(0, 0);
    setUINode(lock);
    addChild(lock);
}

// The listener is kept in a member so that onExit can remove the very one registered here.
void AchievementLockView::onEnter() {
    listener_ = makeTouchListener();
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        listener_.get(), kTouchPriority);
    engine::Node::onEnter();
}

void AchievementLockView::onExit() {
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    listener_ = nullptr;
    engine::Node::onExit();
}

bool AchievementLockView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    setClickNode(nullptr);
    if (!getIsClickNode(getParent(), touch->getLocation()))
        return false;
    setClickNode(getParent());
    return true;
}

// The release point is not tested, so a finger that slid off still counts; the parent must be the
// node pressed.
void AchievementLockView::onTouchEnded(engine::Touch*, engine::Event*) {
    engine::Node* parent = getClickNode();
    setClickNode(nullptr);
    if (parent && parent == getParent())
        AchievementManager::getInstance()->onClickAchievementLockNode(parent);
}
