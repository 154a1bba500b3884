/*
 * Centers the rating panel over a gray layer and closes it on any of its three buttons. Touch-down
 * stores the button hit as the click node; the lift then reads that node's name, and only "queren"
 * also calls the host and stores "has_pingfen", the flag that PingFenManager checks before
 * prompting.
 */
#include "game/screens/PingFenView.h"

#include "engine/frame/Director.h"
#include "engine/settings/SettingsStore.h"
#include "engine/studio/StudioLoader.h"
#include "game/frame/VexoScreenManager.h"
#include "game/host/VexoSDKManager.h"
#include "game/view/VexoNodeFinder.h"
#include "game/view/ViewCreate.h"

PingFenView* PingFenView::create() {
    return initView(new PingFenView());
}

void PingFenView::onRun() {
    addGrayLayer();
    engine::Node* ui = engine::StudioLoader::load("pingfen_res/PingFen_node.csb");
    ui->setScale(VexoScreenManager::getInstance()->getScreenSmallScale(680, 1024));
    setUINode(ui);
    addChild(ui);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The window's center is converted into this view's space because ui is positioned relative to
    // its parent.
    ui->setPosition(convertToNodeSpace(engine::Vec2(win.width / 2, win.height / 2)));
}

bool PingFenView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    setClickNode(nullptr);
    engine::Node* panel = VexoNodeFinder::getChild(getUINode(), "bg");
    if (panel) {
        for (const char* name : {"queren", "quxiao", "close"}) {
            engine::Node* button = VexoNodeFinder::getChild(panel, name);
            if (getIsClickNode(button, touch->getLocation())) {
                setClickNode(button);
                break;
            }
        }
    }
    // True even without a button hit: a touch beside the buttons is claimed too and leaves the
    // prompt open.
    return true;
}

void PingFenView::onTouchEnded(engine::Touch*, engine::Event*) {
    if (!getClickNode())
        return;
    if (getClickNode()->getName() == "queren") {
        VexoSDKManager::onCommon();
        engine::SettingsStore::getInstance()->setBoolForKey("has_pingfen", true);
    }
    setClickNode(nullptr);
    removeFromParent();
}
