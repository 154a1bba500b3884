/*
 * Places the button from its studio layout, swaps in its picture and calls the host when it is
 * tapped. The node hit at touch-down is kept as the click node until the lift, which acts on it
 * and then clears it.
 */
#include "game/screens/RateUsView.h"

#include "engine/scene/Sprite.h"
#include "game/host/VexoSDKManager.h"
#include "game/view/VexoNodeFinder.h"
#include "game/view/VexoReaderManager.h"
#include "game/view/ViewCreate.h"

RateUsView* RateUsView::create() {
    return initView(new RateUsView());
}

void RateUsView::onRun() {
    engine::Node* ui = VexoReaderManager::getNodeFromStudio(
        "rateus/rateus_shu.csb", ALIGN_RIGHT_BOTTOM, SCALE_FULL_X, 680, 1024);
    setUINode(ui);
    addChild(ui);
    // The picture is replaced at run time; without a "common" sprite the layout stays as loaded.
    if (auto* button = VexoNodeFinder::getChild<engine::Sprite>(ui, "common"))
        button->setTexture("rateus/pingjia_zhongwen.png");
}

bool RateUsView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    setClickNode(nullptr);
    engine::Node* button = VexoNodeFinder::getChild(getUINode(), "common");
    if (getIsClickNode(button, touch->getLocation())) {
        setClickNode(button);
        return true;
    }
    return false;
}

void RateUsView::onTouchEnded(engine::Touch*, engine::Event*) {
    if (getClickNode() && getClickNode()->getName() == "common")
        VexoSDKManager::onCommon();
    setClickNode(nullptr);
}
