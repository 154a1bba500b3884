/*
 * Loads the button's studio layout, then turns a tap on its "kefu" node into a new panel on the
 * pop-up layer. The touch handlers share the click node: onTouchBegan records the hit,
 * onTouchEnded acts on it and clears it.
 */
#include "game/screens/KeFuBtnView.h"

#include "game/frame/VexoUiLayer.h"
#include "game/screens/KeFuView.h"
#include "game/view/VexoNodeFinder.h"
#include "game/view/VexoReaderManager.h"
#include "game/view/ViewCreate.h"

KeFuBtnView* KeFuBtnView::create() {
    return initView(new KeFuBtnView());
}

void KeFuBtnView::onRun() {
    engine::Node* ui = VexoReaderManager::getNodeFromStudio680_1024("kefu/kefu_shu_btn.csb",
                                                                    ALIGN_LEFT_TOP, SCALE_SMALL);
    setUINode(ui);
    addChild(ui);
    if (engine::Node* button = VexoNodeFinder::getChild(ui, "kefu"))
        button->setScale(0.7f);
}

bool KeFuBtnView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    setClickNode(nullptr);
    engine::Node* button = VexoNodeFinder::getChild(getUINode(), "kefu");
    if (getIsClickNode(button, touch->getLocation())) {
        setClickNode(button);
        return true;
    }
    // A miss is not claimed, so the touch stays free for other listeners.
    return false;
}

// Only the node hit at touch-down counts; where the finger lifts is not checked.
void KeFuBtnView::onTouchEnded(engine::Touch*, engine::Event*) {
    if (!getClickNode())
        return;
    setClickNode(nullptr);
    KeFuView* panel = KeFuView::create();
    VexoUiLayer* popUps = VexoUiLayer::getInstance();
    if (panel && popUps)
        popUps->addChild(panel);
}
