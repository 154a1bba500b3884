/*
 * Shows a panel of hot apps picked through draw_ and pauses the main layer's nodes while it is
 * open. onRun() builds the panel and, once the hot list holds apps, fillPool() must run before the
 * first addIcon(), which draws from that pool. The two addIcon() overloads then call each other
 * slot by slot, the second waiting for each missing picture. A touch is matched to a slot or
 * button when it begins and acted on when it ends; closing resumes the paused nodes before the
 * view removes itself.
 */
#include "game/promo/CaiNiXiHuanView.h"

#include <cstdlib>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseBackIn.h"
#include "engine/action/EaseBackOut.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/core/Log.h"
#include "engine/core/LogText.h"
#include "engine/frame/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/frame/VexoMainLayer.h"
#include "game/host/VexoSDKManager.h"
#include "game/promo/AppManager.h"
#include "game/promo/AppView.h"
#include "game/promo/PromoSlot.h"
#include "game/view/VexoNodeFinder.h"
#include "game/view/VexoReaderManager.h"
#include "game/view/ViewCreate.h"

CaiNiXiHuanView* CaiNiXiHuanView::create() {
    return initView(new CaiNiXiHuanView());
}

// Pauses the node and then everything below it, depth first; a null node is ignored.
void CaiNiXiHuanView::game_pause(engine::Node* node) {
    if (!node)
        return;
    node->pause();
    for (const auto& child : node->getChildren())
        game_pause(child.get());
}

// Walks the tree just as game_pause() does, so nodes paused there are reached again as long as
// they are still in it.
void CaiNiXiHuanView::game_resume(engine::Node* node) {
    if (!node)
        return;
    node->resume();
    for (const auto& child : node->getChildren())
        game_resume(child.get());
}

// The slots in child order, or none when the panel lacks them. They are found through "kuang_root"
// because addIcon() gives each slot its app's name.
std::vector<engine::Node*> CaiNiXiHuanView::slots() const {
    std::vector<engine::Node*> out;
    engine::Node* panel = VexoNodeFinder::getChild(getUINode(), "bg");
    engine::Node* holder = VexoNodeFinder::getChild(panel, "kuang_root");
    if (holder) {
        for (const auto& child : holder->getChildren())
            out.push_back(child.get());
    }
    return out;
}

void CaiNiXiHuanView::onRun() {
    // Undone by the close button's action in onTouchEnded().
    if (VexoMainLayer* main = VexoMainLayer::getInstance())
        game_pause(main->getUINode());
    addGrayLayer();
    engine::Node* ui = VexoReaderManager::getNodeFromStudio("apps/app_zhanshi_shu.csb",
                                                            ALIGN_CENTER, SCALE_SMALL, 680, 1024);
    setUINode(ui);
    addChild(ui);

    const std::vector<engine::Node*> all = slots();
    engine::Sprite* spinner = PromoSlot::makeSpinner();
    spinner->setOpacity(155);
    ui->addChild(spinner, 10);
    spinner_ = spinner;
    if (!all.empty())
        spinner->setPosition(
            PromoSlot::centreIn(VexoNodeFinder::getChild(all.front(), "kuang"), ui));
    for (engine::Node* slot : all)
        slot->setVisible(false);

    // IsHuoBao tells that at least one app has come, not merely an answer, so the pool is filled
    // from a list with entries.
    if (AppManager::getInstance()->IsHuoBao) {
        fillPool();
        addIcon();
    } else {
        auto* poll = engine::RepeatForever::create(
            engine::Sequence::create(engine::DelayTime::create(0.1f),
                                     engine::CallFunc::create([this] { getHttp(); }), nullptr));
        // getHttp() stops the poll by this tag.
        poll->setTag(PromoSlot::kCaiNiXiHuanPollTag);
        runAction(poll);
    }

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Starts one window width to the left and slides in; closing carries on to the right.
    setPosition(-win.width, 0);
    runAction(engine::EaseBackOut::create(engine::MoveTo::create(0.5f, engine::Vec2(0, 0))));
}

// Sizes the pool to the hot list as it is now, so the numbers drawn can serve as indexes into it.
void CaiNiXiHuanView::fillPool() {
    draw_.refill(static_cast<int>(AppManager::getInstance()->huoBaoList.size()));
}

void CaiNiXiHuanView::getHttp() {
    if (!AppManager::getInstance()->IsHuoBao)
        return;
    // Stopped before filling starts, since a further tick would refill the pool and start a second
    // run of addIcon() on the same iconCount_.
    stopActionByTag(PromoSlot::kCaiNiXiHuanPollTag);
    fillPool();
    addIcon();
}

int CaiNiXiHuanView::getSuiJiShu() {
    return draw_.draw();
}

void CaiNiXiHuanView::addIcon() {
    const std::vector<engine::Node*> all = slots();
    const int listSize = static_cast<int>(AppManager::getInstance()->huoBaoList.size());
    // The smaller of slots and apps sets the end: 6 slots and 4 apps fill 4, and the other slots
    // stay hidden.
    if (iconCount_ >= static_cast<int>(all.size()) || iconCount_ >= listSize)
        return;
    engine::Node* slot = all[static_cast<size_t>(iconCount_)];
    // Moved on before the draw, so the next call takes the following slot.
    ++iconCount_;
    const int index = getSuiJiShu();
    // No index was drawn, so filling ends and this slot stays hidden.
    if (index == -1)
        return;
    addIcon(slot, index);
}

// Puts one app on a slot and goes on to the next slot once its picture is there. While waiting it
// calls itself with the same slot and index, so the app drawn keeps its place and nothing new is
// drawn.
void CaiNiXiHuanView::addIcon(engine::Node* slot, int index) {
    placing_ = index;
    AppManager* apps = AppManager::getInstance();
    if (!slot || index < 0 || index >= static_cast<int>(apps->huoBaoList.size()))
        return;
    const APP_TYPE& app = apps->huoBaoList[static_cast<size_t>(index)];
    // Shown before the picture has come, unlike on the app wall: the name can be read while the
    // spinner turns in the frame.
    slot->setVisible(true);
    slot->setColor(engine::Color3B(255, 255, 255));
    PromoSlot::setName(slot, app.app_name, PromoSlot::NameForm::Short);
    // onTouchEnded() finds the app in the hot list by this name.
    slot->setName(app.app_name);
    ENGINE_LOG_DEBUG("CaiNiXiHuan : slot %d shows \"%s\" (%zu children)", slot->getTag(),
                     engine::printableForLog(app.app_name).c_str(), slot->getChildrenCount());
    engine::Node* frame = VexoNodeFinder::getChild(slot, "kuang");
    if (!app.picture) {
        spinner_->setVisible(true);
        spinner_->setPosition(PromoSlot::centreIn(frame, getUINode()));
        apps->addPngHttp3(index);
        runAction(engine::Sequence::create(
            engine::DelayTime::create(0.01f),
            engine::CallFunc::create([this, slot, index] { addIcon(slot, index); }), nullptr));
        return;
    }
    spinner_->setVisible(false);
    PromoSlot::addIcon(frame, app);
    // Called directly, so slots whose pictures are already loaded fill one after another within
    // the same call.
    addIcon();
}

// Claims every touch, also those that hit nothing or come while the view is closing; these leave
// the click node null, and onTouchEnded() then does nothing.
bool CaiNiXiHuanView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    setClickNode(nullptr);
    if (!touchEnabled_ || !getUINode())
        return true;
    const engine::Vec2 at = touch->getLocation();
    for (engine::Node* slot : slots()) {
        if (getIsClickNode(slot, at)) {
            setClickNode(slot);
            return true;
        }
    }
    engine::Node* panel = VexoNodeFinder::getChild(getUINode(), "bg");
    for (const char* name : {"btn_more", "btn_close"}) {
        engine::Node* button = VexoNodeFinder::getChild(panel, name);
        if (getIsClickNode(button, at)) {
            setClickNode(button);
            break;
        }
    }
    return true;
}

void CaiNiXiHuanView::onTouchEnded(engine::Touch*, engine::Event*) {
    engine::Node* clicked = getClickNode();
    setClickNode(nullptr);
    if (!clicked)
        return;
    // A slot is known by its parent, as its own name is now the app's. Testing this first keeps an
    // app that happens to be called "btn_close" from closing the view.
    if (clicked->getParent() && clicked->getParent()->getName() == "kuang_root") {
        const APP_TYPE* app =
            PromoSlot::findByName(AppManager::getInstance()->huoBaoList, clicked->getName());
        if (app)
            VexoSDKManager::onApp(app->app_link, app->is_recommend);
        return;
    }
    if (clicked->getName() == "btn_close") {
        // Stops further touches during the slide, so the closing sequence is started only once.
        touchEnabled_ = false;
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        // The order matters: the panel leaves the window, the main layer's nodes resume, and only
        // then is the view removed. The main layer is looked up again at that moment and may be
        // null.
        runAction(engine::Sequence::create(
            engine::EaseBackIn::create(engine::MoveTo::create(0.5f, engine::Vec2(win.width, 0))),
            engine::CallFunc::create([] {
                if (VexoMainLayer* main = VexoMainLayer::getInstance())
                    game_resume(main->getUINode());
            }),
            engine::CallFunc::create([this] { removeFromParent(); }), nullptr));
    } else if (clicked->getName() == "btn_more") {
        // The wall is added to the running scene while this view stays open and the main layer's
        // nodes stay paused.
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        AppView* wall = AppView::create();
        if (scene && wall)
            scene->addChild(wall);
    }
}
