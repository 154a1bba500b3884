/*
 * Fills the achievement board from AchievementManager once, in onRun, and then only switches which
 * reward is visible. A touch is handled in two halves: onTouchBegan remembers the node that was
 * hit, and onTouchEnded closes the board or passes the icon's tag to showReward. The effect layer
 * is hidden between onEnter and onExit, so each must undo the other.
 */
#include "game/achievement/AchievementView.h"

#include "game/achievement/AchievementManager.h"
#include "game/view/VexoEffectLayer.h"
#include "game/view/VexoNodeFinder.h"
#include "game/view/VexoReaderManager.h"
#include "game/view/ViewCreate.h"

AchievementView* AchievementView::create() {
    return initView(new AchievementView());
}

void AchievementView::onRun() {
    addGrayLayer();
    engine::Node* ui =
        VexoReaderManager::getNodeFromStudio("chengjiu.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1024);
    setUINode(ui);
    addChild(ui);
    AchievementManager* manager = AchievementManager::getInstance();
    manager->showAchievementNum(ui);
    const int reached = manager->getReachedCount();
    if (engine::Node* ladder = VexoNodeFinder::getChild(ui, "chengjiu")) {
        for (const auto& icon : ladder->getChildren()) {
            // Tags follow the ladder order: with 3 rungs reached, icons 1 to 3 get the reached
            // colour and icon 4 onwards the locked one.
            if (icon->getName() == "chengjiu")
                icon->setColor(icon->getTag() <= reached ? kReachedColor : kLockedColor);
        }
    }
    showReward(1);
}

void AchievementView::showReward(int id) {
    // The id is stored even when the layout has no "jiangli" node to switch.
    rewardId_ = id;
    engine::Node* rewards = VexoNodeFinder::getChild(getUINode(), "jiangli");
    if (!rewards)
        return;
    for (const auto& reward : rewards->getChildren())
        reward->setVisible(reward->getTag() == id);
}

void AchievementView::onEnter() {
    VexoUIView::onEnter();
    VexoEffectLayer::getInstance()->setVisible(false);
}

void AchievementView::onExit() {
    VexoEffectLayer::getInstance()->setVisible(true);
    VexoUIView::onExit();
}

bool AchievementView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    setClickNode(nullptr);
    // While the board is closing it still claims the touch but remembers no node, so the release
    // does nothing.
    if (getIsClose() || !getUINode())
        return true;
    const engine::Vec2 at = touch->getLocation();
    engine::Node* close = VexoNodeFinder::getChild(getUINode(), "close");
    if (getIsClickNode(close, at)) {
        setClickNode(close);
        return true;
    }
    if (engine::Node* ladder = VexoNodeFinder::getChild(getUINode(), "chengjiu")) {
        for (const auto& icon : ladder->getChildren()) {
            if (icon->getName() == "chengjiu" && getIsClickNode(icon.get(), at)) {
                setClickNode(icon.get());
                break;
            }
        }
    }
    return true;
}

void AchievementView::onTouchEnded(engine::Touch*, engine::Event*) {
    // Read before the click node is cleared, since the rest of the method works on it.
    engine::Node* clicked = getClickNode();
    setClickNode(nullptr);
    if (!clicked || getIsClose())
        return;
    if (clicked->getName() == "close") {
        // A parent that is a VexoBaseView removes the board through removeSUINode, the counterpart
        // of the addSUINode call that opened it; under another parent it is detached directly.
        if (auto* parent = dynamic_cast<VexoBaseView*>(getParent()))
            parent->removeSUINode(this, ADD_UI_WHOLE, nullptr);
        else
            removeFromParent();
    } else {
        showReward(clicked->getTag());
    }
}
