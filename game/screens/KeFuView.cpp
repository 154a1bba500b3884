/*
 * Shows the panel over a gray layer and closes it in two steps: a touch-down on "close" is
 * remembered as the click node, and the lift that follows removes the view.
 */
#include "game/screens/KeFuView.h"

#include "game/view/VexoNodeFinder.h"
#include "game/view/VexoReaderManager.h"
#include "game/view/ViewCreate.h"

KeFuView* KeFuView::create() {
    return initView(new KeFuView());
}

void KeFuView::onRun() {
    addGrayLayer();
    engine::Node* ui = VexoReaderManager::getNodeFromStudio680_1024("kefu/kefu_shu.csb",
                                                                    ALIGN_CENTER, SCALE_SMALL);
    setUINode(ui);
    addChild(ui);
}

bool KeFuView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    setClickNode(nullptr);
    engine::Node* close = VexoNodeFinder::getChild(getUINode(), "close");
    if (getIsClickNode(close, touch->getLocation()))
        setClickNode(close);
    return true;
}

void KeFuView::onTouchEnded(engine::Touch*, engine::Event*) {
    if (!getClickNode())
        return;
    setClickNode(nullptr);
    // Kept as the last step, since the view may be freed once its parent lets go of it.
    removeFromParent();
}
