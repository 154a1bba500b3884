/*
 * Fills the slots one after another. onRun() builds them hidden, each with a spinner, and either
 * starts at once or polls until both lists are filled. addIcon() chooses an app for the next slot,
 * and its three-argument form waits for the picture, places it and calls addIcon() again, until
 * the third placing starts the wiggle. The slot's node name is set to the app's name, and a tap
 * finds the app again through that name. Slots, labels and install buttons belong together by
 * equal tags.
 */
#include "game/promo/AddMoreView.h"

#include <cstdlib>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateTo.h"
#include "engine/action/Sequence.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/Sprite.h"
#include "game/frame/VexoScreenManager.h"
#include "game/host/VexoSDKManager.h"
#include "game/promo/AppManager.h"
#include "game/promo/PromoSlot.h"
#include "game/view/VexoNodeFinder.h"
#include "game/view/VexoReaderManager.h"
#include "game/view/ViewCreate.h"

namespace {
constexpr const char* kFile = "apps/add_more_anim_node.csb";
}

AddMoreView* AddMoreView::create() {
    return initView(new AddMoreView());
}

std::vector<engine::Node*> AddMoreView::slots() const {
    std::vector<engine::Node*> out;
    engine::Node* root = VexoNodeFinder::getChild(getUINode(), "root");
    if (root) {
        for (const auto& child : root->getChildren())
            out.push_back(child.get());
    }
    return out;
}

engine::Node* AddMoreView::installButtonFor(int tag) const {
    engine::Node* buttons = VexoNodeFinder::getChild(getUINode(), "anzhuang_root");
    return buttons ? buttons->getChildByTag(tag) : nullptr;
}

void AddMoreView::showSlot(engine::Node* slot, bool shown) {
    slot->setVisible(shown);
    // An install badge beside an empty place would offer nothing.
    if (engine::Node* button = installButtonFor(slot->getTag()))
        button->setVisible(shown);
}

engine::Node* AddMoreView::labelFor(int tag) const {
    engine::Node* names = VexoNodeFinder::getChild(getUINode(), "name_root");
    return names ? names->getChildByTag(tag) : nullptr;
}

void AddMoreView::onRun() {
    engine::Node* ui =
        VexoReaderManager::getNodeFromStudio(kFile, ALIGN_NONE, SCALE_NONE, 680, 1024);
    setUINode(ui);
    addChild(ui);
    setVisible(false);
    for (engine::Node* slot : slots()) {
        if (auto* label = dynamic_cast<engine::TextLabel*>(labelFor(slot->getTag())))
            label->setString("");
        engine::Sprite* spinner = PromoSlot::makeSpinner();
        const engine::Size size = slot->getContentSize();
        spinner->setPosition(size.width / 2, size.height / 2);
        slot->addChild(spinner, 1);
        showSlot(slot, false);
    }
    AppManager* apps = AppManager::getInstance();
    if (apps->IsHuoBao && apps->IsXin) {
        fillPool();
        addIcon();
    } else {
        // The tag lets getHttp() find this action and stop it from within.
        auto* poll = engine::RepeatForever::create(
            engine::Sequence::create(engine::DelayTime::create(0.1f),
                                     engine::CallFunc::create([this] { getHttp(); }), nullptr));
        poll->setTag(PromoSlot::kAddMorePollTag);
        runAction(poll);
    }
}

void AddMoreView::fillPool() {
    draw_.refill(static_cast<int>(AppManager::getInstance()->huoBaoList.size()));
}

void AddMoreView::getHttp() {
    AppManager* apps = AppManager::getInstance();
    if (!apps->IsHuoBao || !apps->IsXin)
        return;
    // Stopped first: another tick would refill the pool and start a second chain of placings.
    stopActionByTag(PromoSlot::kAddMorePollTag);
    fillPool();
    addIcon();
}

int AddMoreView::getSuiJiShu() {
    return draw_.draw();
}

void AddMoreView::addIcon() {
    const std::vector<engine::Node*> all = slots();
    if (iconCount_ >= 3 || iconCount_ >= static_cast<int>(all.size()))
        return;
    engine::Node* slot = all[static_cast<size_t>(iconCount_)];
    // Counted before the picture arrives, so the count is also the number of the slot being
    // filled: 1 takes from the new list, 2 and 3 from the hot list.
    ++iconCount_;
    if (iconCount_ == 1) {
        const auto& fresh = AppManager::getInstance()->xinList;
        if (fresh.empty())
            return;
        addIcon(slot, std::rand() % static_cast<int>(fresh.size()), true);
        return;
    }
    const int index = getSuiJiShu();
    // With a single hot app, slot 2 takes index 0 and the draw for slot 3 gives -1: that slot
    // stays hidden and the wiggle does not start.
    if (index == -1)
        return;
    addIcon(slot, index, false);
}

void AddMoreView::addIcon(engine::Node* slot, int index, bool fromNew) {
    placing_ = index;
    AppManager* apps = AppManager::getInstance();
    const std::vector<APP_TYPE>& list = fromNew ? apps->xinList : apps->huoBaoList;
    if (!slot || index < 0 || index >= static_cast<int>(list.size()))
        return;
    const APP_TYPE& app = list[static_cast<size_t>(index)];
    showSlot(slot, true);
    slot->setColor(engine::Color3B(255, 255, 255));
    // Each retry asks again, but the manager ignores the call while the same picture is on its way
    // or waiting out a failure. The retry keeps the index and not the reference, so the entry is
    // looked up afresh. A picture that cannot be had ends the wait too, since an empty image
    // counts as there.
    if (!app.picture) {
        if (fromNew)
            apps->addPngHttp(index);
        else
            apps->addPngHttp3(index);
        runAction(engine::Sequence::create(engine::DelayTime::create(0.1f),
                                           engine::CallFunc::create([this, slot, index, fromNew] {
                                               addIcon(slot, index, fromNew);
                                           }),
                                           nullptr));
        return;
    }
    if (engine::Sprite* icon = PromoSlot::addIcon(slot, app)) {
        // Just inside the slot's frame: a pixel narrower and lower than filling it exactly.
        const engine::Size size = slot->getContentSize();
        const engine::Size picture = icon->getContentSize();
        // A slot 120 wide with a picture 119 wide gives 120 / 120 = 1, so the icon is drawn 119
        // wide. The + 1 also keeps the divisor above zero for an empty picture.
        icon->setScale(size.width / (picture.width + 1), size.height / (picture.height + 1));
    }
    slot->removeChildByName("app_loading");
    PromoSlot::showName(dynamic_cast<engine::TextLabel*>(labelFor(slot->getTag())), app.app_name,
                        PromoSlot::NameForm::Short, slot);
    // onTouchEnded() looks the app up by this name.
    slot->setName(app.app_name);
    if (iconCount_ == 3)
        startWiggle();
    else
        addIcon();
}

// Slot i starts after i seconds, then turns for 0.15 + 0.2 + 0.15 = 0.5 s and rests as many
// seconds as there are slots. With three slots the starts are at 0, 1 and 2 s and the first turns
// again at 3.5 s, so no two move together.
void AddMoreView::startWiggle() {
    const std::vector<engine::Node*> all = slots();
    const float rest = static_cast<float>(all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        engine::Node* slot = all[i];
        slot->runAction(engine::Sequence::create(
            engine::DelayTime::create(static_cast<float>(i)),
            engine::CallFunc::create([slot, rest] {
                slot->runAction(engine::RepeatForever::create(engine::Sequence::create(
                    engine::RotateTo::create(0.15f, 10), engine::RotateTo::create(0.2f, -10),
                    engine::RotateTo::create(0.15f, 0), engine::DelayTime::create(rest), nullptr)));
            }),
            nullptr));
    }
}

void AddMoreView::play_anim() {
    shown_ = true;
    setVisible(true);
    if (getUINode())
        getUINode()->runAction(VexoReaderManager::getActionFromStudio(kFile, false));
}

bool AddMoreView::getIsClickNodeCircle(engine::Node* node, const engine::Vec2& point,
                                       float diameter) const {
    if (!node || !node->isVisible() || node->getOpacity() == 0)
        return false;
    if (!VexoScreenManager::getInstance()->getScreenNodeVisible(node))
        return false;
    const engine::Vec2 local =
        node->getParent() ? node->getParent()->convertToNodeSpace(point) : point;
    const float dx = local.x - node->getPositionX(), dy = local.y - node->getPositionY();
    const float radius = diameter / 2;
    // The edge is outside: with a diameter of 150 an offset of (45, 60) gives 2025 + 3600 = 5625,
    // equal to 75 * 75, and misses.
    return dx * dx + dy * dy < radius * radius;
}

bool AddMoreView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    setClickNode(nullptr);
    if (!touchEnabled_ || !getUINode())
        return false;
    const engine::Vec2 at = touch->getLocation();
    for (engine::Node* slot : slots()) {
        if (getIsClickNodeCircle(slot, at, kSlotDiameter)) {
            setClickNode(slot);
            return true;
        }
    }
    engine::Node* buttons = VexoNodeFinder::getChild(getUINode(), "anzhuang_root");
    engine::Node* root = VexoNodeFinder::getChild(getUINode(), "root");
    if (buttons && root) {
        for (const auto& button : buttons->getChildren()) {
            if (getIsClickNode(button.get(), at)) {
                // An install button stands for the slot with its tag, so the ended handler treats
                // both alike.
                setClickNode(root->getChildByTag(button->getTag()));
                return true;
            }
        }
    }
    return false;
}

void AddMoreView::onTouchEnded(engine::Touch*, engine::Event*) {
    engine::Node* slot = getClickNode();
    setClickNode(nullptr);
    if (!slot)
        return;
    AppManager* apps = AppManager::getInstance();
    // The hot list goes first, so a name found in both lists opens the hot entry's link.
    const APP_TYPE* app = PromoSlot::findByName(apps->huoBaoList, slot->getName());
    if (!app)
        app = PromoSlot::findByName(apps->xinList, slot->getName());
    if (app)
        VexoSDKManager::onApp(app->app_link, app->is_recommend);
}
