/*
 * Shows the exit dialog, fills its slots with randomly drawn apps and acts on its buttons. onRun
 * builds the UI and, once AppManager has the exit list, fills the pool and starts addIcon; until
 * then a poll calls getHttp, which does the same. addIcon and placeApp call each other so that
 * slots fill one after another, with iconCount_ as the position in the chain. A touch is handled
 * in two halves: onTouchBegan remembers the node hit, and onTouchEnded acts on it by parent and
 * name.
 */
#include "game/promo/TuiChuView.h"

#include <cstdlib>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseBackIn.h"
#include "engine/action/EaseBackOut.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/core/Log.h"
#include "engine/frame/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/host/VexoSDKManager.h"
#include "game/promo/AppManager.h"
#include "game/promo/AppView.h"
#include "game/promo/PromoSlot.h"
#include "game/promo/PromoTouchOrder.h"
#include "game/view/VexoNodeFinder.h"
#include "game/view/VexoReaderManager.h"
#include "game/view/ViewCreate.h"

TuiChuView* TuiChuView::create() {
    return initView(new TuiChuView());
}

void TuiChuView::onEnter() {
    listener_ = makeTouchListener();
    // Worked out on entering, when the siblings on the scene are known, and kept because views
    // that come later read it through getTouchPriority.
    priority_ = PromoTouchOrder::ahead(this, kTouchPriority);
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        listener_.get(), priority_);
    setName("tuichu_view");
    engine::Node::onEnter();
}

void TuiChuView::onExit() {
    // A fixed-priority listener isn't tied to the node's life, so it must be removed by hand
    // before the reference is dropped.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    listener_ = nullptr;
    engine::Node::onExit();
}

// The slots are the children of "gengduo" in child order, which iconCount_ indexes. Without that
// holder the list is empty and addIcon stops at once.
std::vector<engine::Node*> TuiChuView::slots() const {
    std::vector<engine::Node*> out;
    engine::Node* holder = VexoNodeFinder::getChild(getUINode(), "gengduo");
    if (holder) {
        for (const auto& child : holder->getChildren())
            out.push_back(child.get());
    }
    return out;
}

void TuiChuView::onRun() {
    addGrayLayer();
    engine::Node* ui = VexoReaderManager::getNodeFromStudio("apps/tuichu_shu.csb", ALIGN_CENTER,
                                                            SCALE_SMALL, 680, 1024);
    setUINode(ui);
    addChild(ui);

    // The spinners get a node of their own because the slots are hidden while they wait and would
    // hide their children too. It copies the holder's position and scale, so slot positions can be
    // used unchanged.
    engine::Node* loading = engine::Node::create();
    loading->setName("loading_node");
    ui->addChild(loading);
    if (engine::Node* holder = VexoNodeFinder::getChild(ui, "gengduo")) {
        loading->setPosition(holder->getPosition());
        loading->setScale(holder->getScaleX(), holder->getScaleY());
    }
    for (engine::Node* slot : slots()) {
        slot->setVisible(false);
        engine::Sprite* spinner = PromoSlot::makeSpinner();
        spinner->setColor(PromoSlot::kSpinnerOnWhite);  // the dialog's panel is white
        // The shared tag lets placeApp remove just this slot's spinner.
        spinner->setTag(slot->getTag());
        spinner->setPosition(slot->getPosition());
        loading->addChild(spinner);
    }

    if (AppManager::getInstance()->IsTuiChu) {
        ENGINE_LOG_DEBUG("http tuichu_app name : !!!VexoData::getInstance()->getISAPPQUEST");
        fillPool();
        addIcon();
    } else {
        ENGINE_LOG_DEBUG("http tuichu_app name : VexoData::getInstance()->getISAPPQUEST");
        auto* poll = engine::RepeatForever::create(
            engine::Sequence::create(engine::DelayTime::create(0.1f),
                                     engine::CallFunc::create([this] { getHttp(); }), nullptr));
        poll->setTag(PromoSlot::kTuiChuPollTag);
        runAction(poll);
    }

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Starts one window width to the left, at x = -680 in a window 680 wide, and slides to 0 with
    // a slight overshoot.
    setPosition(-win.width, 0);
    runAction(engine::EaseBackOut::create(engine::MoveTo::create(0.5f, engine::Vec2(0, 0))));
}

void TuiChuView::fillPool() {
    draw_.refill(static_cast<int>(AppManager::getInstance()->tuiChuList.size()));
}

void TuiChuView::getHttp() {
    if (!AppManager::getInstance()->IsTuiChu)
        return;
    ENGINE_LOG_DEBUG("http tuichu_app name AppManager::getInstance()->getIsTuiChu()");
    // The poll must stop before filling starts, or its next round would refill the pool and start
    // a second chain.
    stopActionByTag(PromoSlot::kTuiChuPollTag);
    fillPool();
    addIcon();
}

int TuiChuView::getSuiJiShu() {
    return draw_.draw();
}

void TuiChuView::addIcon() {
    const std::vector<engine::Node*> all = slots();
    const int listSize = static_cast<int>(AppManager::getInstance()->tuiChuList.size());
    // Ends the chain at the shorter of slots and list: with three slots and two apps, the third
    // call returns here.
    if (iconCount_ >= static_cast<int>(all.size()) || iconCount_ >= listSize)
        return;
    engine::Node* slot = all[static_cast<size_t>(iconCount_)];
    // Counted before the picture is there; a retry carries its own slot and index and doesn't
    // count again.
    ++iconCount_;
    const int index = getSuiJiShu();
    if (index == -1)
        return;
    placeApp(slot, index);
}

void TuiChuView::placeApp(engine::Node* slot, int index) {
    placing_ = index;
    AppManager* apps = AppManager::getInstance();
    // Checked on each try, because a retry looks the entry up in the list afresh.
    if (index < 0 || index >= static_cast<int>(apps->tuiChuList.size()))
        return;
    const APP_TYPE& app = apps->tuiChuList[static_cast<size_t>(index)];
    // The slot stays hidden and the chain waits here, as the next addIcon comes only after this
    // app is placed.
    if (!app.picture) {
        apps->addPngHttp2(index);
        runAction(engine::Sequence::create(
            engine::DelayTime::create(0.1f),
            engine::CallFunc::create([this, slot, index] { placeApp(slot, index); }), nullptr));
        return;
    }
    slot->setVisible(true);
    slot->setColor(engine::Color3B(255, 255, 255));
    PromoSlot::setName(slot, app.app_name);
    // The slot takes the app's name as its node name, by which onTouchEnded finds the app again.
    slot->setName(app.app_name);
    PromoSlot::addIcon(slot, app);
    if (engine::Node* loading = getUINode()->getChildByName("loading_node"))
        loading->removeChildByTag(slot->getTag());
    // The count is 1 after the first app and 2 after the second, so both go on; at 3 the chain
    // ends, even if there are more slots.
    if (iconCount_ <= 2)
        addIcon();
}

bool TuiChuView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    setClickNode(nullptr);
    // Touches are still claimed while the dialog slides out, but no node is remembered, so they do
    // nothing.
    if (!touchEnabled_ || !getUINode())
        return true;
    const engine::Vec2 at = touch->getLocation();
    for (engine::Node* slot : slots()) {
        // A hit on the slot or on its "wan" child selects the slot itself, and slots are tried
        // before the buttons.
        if (getIsClickNode(slot, at) || getIsClickNode(VexoNodeFinder::getChild(slot, "wan"), at)) {
            setClickNode(slot);
            return true;
        }
    }
    for (const char* name : {"close", "tuichu", "more_apps"}) {
        engine::Node* button = VexoNodeFinder::getChild(getUINode(), name);
        if (getIsClickNode(button, at)) {
            setClickNode(button);
            break;
        }
    }
    return true;
}

void TuiChuView::onTouchEnded(engine::Touch*, engine::Event*) {
    engine::Node* clicked = getClickNode();
    setClickNode(nullptr);
    if (!clicked)
        return;
    // The parent is tested before the name, so an app that happens to be called "close" isn't
    // taken for the button.
    if (clicked->getParent() && clicked->getParent()->getName() == "gengduo") {
        const APP_TYPE* app =
            PromoSlot::findByName(AppManager::getInstance()->tuiChuList, clicked->getName());
        if (app)
            VexoSDKManager::onApp(app->app_link, app->is_recommend);
        return;
    }
    const std::string& name = clicked->getName();
    if (name == "close") {
        // Switched off first, so a second tap can't start another slide. The view is removed only
        // once it has left on the right, and that removal runs onExit.
        touchEnabled_ = false;
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        runAction(engine::Sequence::create(
            engine::EaseBackIn::create(engine::MoveTo::create(0.5f, engine::Vec2(win.width, 0))),
            engine::CallFunc::create([this] { removeFromParent(); }), nullptr));
    } else if (name == "tuichu") {
        VexoSDKManager::onExit();
    } else if (name == "more_apps") {
        // The wall is added to the scene beside the dialog, which stays open under it.
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        AppView* wall = AppView::create();
        if (scene && wall)
            scene->addChild(wall);
    }
}
