/*
 * Shows a bubble whose whole life is one action sequence started in onRun: four half-second scale
 * steps, then its own removal.
 */
#include "game/achievement/AchievementPaoPaoView.h"

#include "engine/action/EaseBackIn.h"
#include "engine/action/EaseBackOut.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "game/view/VexoReaderManager.h"
#include "game/view/ViewCreate.h"

AchievementPaoPaoView* AchievementPaoPaoView::create(int id) {
    return initView(new AchievementPaoPaoView(id));
}

void AchievementPaoPaoView::onRun() {
    engine::Node* ui = VexoReaderManager::getNodeFromStudio("chengjiu_paopao.csb", ALIGN_NONE,
                                                            SCALE_NONE, 680, 1024);
    setUINode(ui);
    addChild(ui);
    // The named children differ by tag, and only the one whose tag is id_ stays visible.
    for (const auto& child : ui->getChildren()) {
        if (child->getName() == "chengjiu")
            child->setVisible(child->getTag() == id_);
    }
    // Starting from nothing lets the first step grow the bubble; RemoveSelf must stay last, after
    // it has shrunk to 0 again.
    setScale(0);
    runAction(engine::Sequence::create(
        engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1)),
        engine::ScaleTo::create(0.5f, 1.1f), engine::ScaleTo::create(0.5f, 1),
        engine::EaseBackIn::create(engine::ScaleTo::create(0.5f, 0)), engine::RemoveSelf::create(),
        nullptr));
}
