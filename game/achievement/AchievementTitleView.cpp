/*
 * Keeps a progress widget in step with AchievementManager and opens the board on a tap. The
 * manager holds a plain pointer to the widget, set in onEnter and cleared in onExit, and writes
 * the numbers into the widget's studio nodes itself.
 */
#include "game/achievement/AchievementTitleView.h"

#include "game/achievement/AchievementManager.h"
#include "game/achievement/AchievementView.h"
#include "game/view/VexoReaderManager.h"
#include "game/view/ViewCreate.h"

AchievementTitleView* AchievementTitleView::create() {
    return initView(new AchievementTitleView());
}

void AchievementTitleView::onRun() {
    engine::Node* ui = VexoReaderManager::getNodeFromStudio("chengjiu_title.csb", ALIGN_CENTER_TOP,
                                                            SCALE_FULL_X, 680, 1024);
    setUINode(ui);
    addChild(ui);
    onShowNum();
}

void AchievementTitleView::onEnter() {
    VexoBaseView::onEnter();
    AchievementManager::getInstance()->setAchievementTitleView(this);
    // Points may have changed while the widget was off the stage and not registered, so the
    // numbers are written again.
    onShowNum();
}

void AchievementTitleView::onExit() {
    AchievementManager* manager = AchievementManager::getInstance();
    // Another title widget may have registered since; its pointer must not be cleared here.
    if (manager->getAchievementTitleView() == this)
        manager->setAchievementTitleView(nullptr);
    VexoBaseView::onExit();
}

void AchievementTitleView::onShowNum() {
    AchievementManager::getInstance()->showAchievementNum(getUINode());
}

bool AchievementTitleView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    setClickNode(nullptr);
    if (!getUINode())
        return false;
    for (const auto& child : getUINode()->getChildren()) {
        if (getIsClickNode(child.get(), touch->getLocation())) {
            setClickNode(child.get());
            return true;
        }
    }
    // A touch that hits no child is not claimed.
    return false;
}

void AchievementTitleView::onTouchEnded(engine::Touch*, engine::Event*) {
    if (!getClickNode())
        return;
    setClickNode(nullptr);
    if (AchievementView* board = AchievementView::create())
        addSUINode(board, ADD_UI_WHOLE);
}
