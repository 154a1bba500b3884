/*
 * Runs the eating show as a turn of taps and clock ticks. onRun() builds the closed box, the girl
 * and the clock node; touches then lead from the lid to the mouth button to the donuts.
 * onTouchBegan() picks the node and onTouchEnded() acts on it, so a bite lands where the finger
 * lifts. Bites and ticks race to onEnd(), which sets ended_ and stops the clock until onAgain()
 * resets the turn. The picture being eaten is shared with VexoEatManager, which putPicture() fills
 * and onExit() releases.
 */
#include "game/pack/ShowView.h"

#include "engine/action/CallFunc.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateTo.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/core/Log.h"
#include "engine/frame/Director.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/frame/VexoBgLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoUiLayer.h"
#include "game/pack/ShowGirlView.h"
#include "game/pack/VexoEatManager.h"
#include "game/promo/CaiNiXiHuanView.h"
#include "game/state/VexoData.h"
#include "game/view/VexoEffectLayer.h"
#include "game/view/VexoEffectManager.h"
#include "game/view/VexoHeadManager.h"
#include "game/view/VexoNodeFinder.h"
#include "game/view/VexoReaderManager.h"
#include "game/view/VexoSoundManager.h"
#include "game/view/ViewCreate.h"

using engine::Node;
using engine::Vec2;

namespace {

// putPicture() finds its sprite again by this name on a replay, so the sprite is made once and
// afterwards only gets its texture back.
constexpr const char* kEatenSprite = "RenderTexture";

void setShown(Node* node, bool shown) {
    if (node)
        node->setVisible(shown);
}

void clickSound() {
    VexoSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
}

}  // namespace

ShowView* ShowView::create() {
    return initView(new ShowView());
}

void ShowView::onRun() {
    Node* background =
        VexoReaderManager::getNodeFromStudio("chi_bj.csb", ALIGN_CENTER, SCALE_BIG, 680, 1024);
    VexoBgLayer::getInstance()->addChild(background);

    girl_ = ShowGirlView::create();
    addChild(girl_);
    Node* ui =
        VexoReaderManager::getNodeFromStudio("chi.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1024);
    setUINode(ui);
    addChild(ui);
    // The clock is a node of its own so that it can be paused alone. The exit dialog watch is
    // scheduled on the screen and has to keep running to resume it.
    clock_ = Node::create();
    clock_->setName("clock");
    addChild(clock_);

    // Closed and tied.
    addHeZi(false, nullptr, Vec2(0, 0));
    // addHeZi() draws both lids, so the open one is hidden until the player taps the closed one.
    setShown(findUINode("kai"), false);
    addCaiDai(false, nullptr, Vec2(0, 0));

    // Must come before putPicture(), which adds the eaten sprite to this same node.
    if (Node* holder = findUINode("quan"))
        holder->removeAllChildren();
    putPicture();

    Node* time = findUINode("time");
    if (Node* hand = VexoNodeFinder::getChild(time, "zhen"))
        hand->setRotation(0);
    setShown(time, false);
    setShown(findUINode("again"), false);
    Node* mouth = findUINode("zui");
    setShown(mouth, false);

    if (mouth) {
        mouth->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::ScaleTo::create(0.5f, 1.1f), engine::ScaleTo::create(0.5f, 0.9f), nullptr)));
    }
}

void ShowView::onEnter() {
    SaveFaceView::onEnter();
    schedule([this](float) { watchExitDialog(); }, "exitDialog");
    if (promotionOpened_)
        return;
    // Set before the action runs, so entering the stage again doesn't open the pop-up a second
    // time.
    promotionOpened_ = true;
    // The switcher makes the show its current screen once it has entered; the pop-up pauses
    // the current screen, so it opens on the next frame. The hand that points at the lid lives
    // on the effect layer, above every pop-up: it waits for the show to run again, once the
    // pop-up has gone, rather than point through it.
    runAction(engine::CallFunc::create([this] {
        if (CaiNiXiHuanView* popUp = CaiNiXiHuanView::create())
            VexoUiLayer::getInstance()->addHideBannerUI(popUp);
        scheduleOnce(
            [this](float) {
                VexoHeadManager::getInstance()->addClickHead(findUINode("guan"),
                                                             HEADPOSITION_CENTER, "");
            },
            0, "lidHand");
    }));
}

void ShowView::onExit() {
    unschedule("exitDialog");
    if (clock_)
        clock_->unschedule("clock");
    VexoEatManager* eat = VexoEatManager::getInstance();
    Node* holder = findUINode("quan");
    // The eat manager is shared, so it is released only while its sprite still hangs in this
    // screen's "quan"; a sprite placed elsewhere is left alone.
    if (eat->getSprite() && holder && eat->getSprite()->getParent() == holder)
        eat->release();
    SaveFaceView::onExit();
}

// Runs on each update and acts only when a node's paused state differs from the dialog's presence.
// The hand is paused along with the clock, because its one-second turn is an action of its own and
// would otherwise run on while the count stands still.
void ShowView::watchExitDialog() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    const bool up = scene && scene->getChildByName("tuichu_view");
    Node* time = findUINode("time");
    for (Node* node : {clock_, VexoNodeFinder::getChild(time, "zhen")}) {
        if (!node || node->isPaused() == up)
            continue;
        if (up)
            node->pause();
        else
            node->resume();
    }
}

void ShowView::putPicture() {
    Node* holder = findUINode("quan");
    VexoEatManager* eat = VexoEatManager::getInstance();
    engine::RenderTexture* face = VexoData::getInstance()->getSaveFace();
    engine::GraphicsDevice* device = engine::GraphicsDevice::current();
    engine::RefPtr<engine::Image> copy(face && device ? face->newImage() : nullptr);
    // Until the first bite the sprite shows the packed box's own picture; the bite makes the
    // copy's texture (a window-sized one costs a frame of its own), so the show opens at once.
    engine::Texture* texture = copy ? face->getTexture() : nullptr;
    auto* eaten =
        holder ? dynamic_cast<engine::Sprite*>(holder->getChildByName(kEatenSprite)) : nullptr;
    if (!holder || !texture) {
        ENGINE_LOG_DEBUG("show: no picture of the packed donuts; the turn goes on without bites");
        setShown(eaten, false);
        eat->release();
        return;
    }
    if (eaten) {
        // On a replay this brings back the whole picture in place of the bitten one; position and
        // scale stay as first set.
        eaten->setTexture(texture);
    } else {
        eaten = engine::Sprite::createWithTexture(texture);
        eaten->setName(kEatenSprite);
        if (face->getSprite())
            eaten->setAnchorPoint(face->getSprite()->getAnchorPoint());
        const engine::Size& area = holder->getContentSize();
        eaten->setPosition(area.width / 2, area.height / 2);
        Node* body = findUINode("hezi");
        const engine::Size& box = body ? body->getContentSize() : area;
        const engine::Size& size = face->getContentSize();
        // Stretches the picture to the size of the box body, each axis on its own: a picture 800
        // wide over a body 400 wide gets a horizontal scale of 0.5. A zero size keeps scale 1 and
        // avoids a division by zero.
        eaten->setScale(size.width > 0 ? box.width / size.width : 1.0f,
                        size.height > 0 ? box.height / size.height : 1.0f);
        holder->addChild(eaten);
    }
    eaten->setVisible(true);
    eat->setImage(copy.get());
    eat->setSprite(eaten);
}

bool ShowView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    setClickNode(nullptr);
    if (!getUINode())
        return false;
    const Vec2 at = touch->getLocation();
    Node* time = findUINode("time");
    Node* donuts = findUINode("quan");
    // The donuts can be eaten only while "time" is visible, which the mouth button brings about,
    // and before the turn has ended.
    if (time && time->isVisible() && !ended_ && getIsClickNode(donuts, at)) {
        if (!timerStarted_) {
            timerStarted_ = true;
            clock_->schedule([this](float) { onClockTick(); }, "clock", kTickSeconds);
            // Counts the first tick at once, as the schedule fires only after a full second. Tick
            // 1 falls at 0 s and tick 9 at 8 s, which gives the 8 s turn.
            onClockTick();
        }
        VexoHeadManager::getInstance()->removeClickHead();
        girl_->addChi();
        setClickNode(donuts);
        return true;
    }
    for (const char* name : {"again", "back", "zui"}) {
        Node* button = findUINode(name);
        if (getIsClickNode(button, at)) {
            clickSound();
            setClickNode(button);
            return true;
        }
    }
    // The hit test uses the lid's first child, the picture placed in "guan", and not the node
    // itself; an empty lid can't be tapped.
    Node* closed = findUINode("guan");
    if (closed && !closed->getChildren().empty() &&
        getIsClickNode(closed->getChildren().front().get(), at)) {
        VexoHeadManager::getInstance()->removeClickHead();
        clickSound();
        setClickNode(closed);
        return true;
    }
    return false;
}

void ShowView::biteAt(engine::Touch* touch) {
    // A touch that outlives the turn (it began before the clock ran out) eats nothing.
    if (ended_)
        return;
    const Vec2 at = touch->getLocation();
    VexoEatManager::getInstance()->onClick(touch, VexoEatManager::kBiteRadius);
    VexoEffectLayer::getInstance()->addParticle("canzha.plist", at);
    // Opacity doubles as the eaten mark: 255 is still to eat, 254 is eaten and looks practically
    // the same. A target under the tap is marked, and one that is missed sets left. With two
    // targets remaining and one hit, left becomes true and the turn goes on. Without targets, left
    // stays false and the first bite wins.
    bool left = false;
    if (Node* flag = findUINode("flag")) {
        for (const auto& target : flag->getChildren()) {
            if (target->getOpacity() != kTargetLeft)
                continue;
            if (getIsClickNode(target.get(), at))
                target->setOpacity(kTargetEaten);
            else
                left = true;
        }
    }
    if (left)
        return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    VexoEffectLayer::getInstance()->addParticle("sanhua1.plist",
                                                Vec2(win.width / 2, win.height / 2));
    VexoSoundManager::getInstance()->onPlayEffect("hecai.mp3");
    setShown(findUINode("quan"), false);
    girl_->addXiao();
    onEnd();
}

void ShowView::onTouchEnded(engine::Touch* touch, engine::Event*) {
    Node* clicked = getClickNode();
    // Cleared before acting, so that no picked node outlives its touch.
    setClickNode(nullptr);
    if (!clicked)
        return;
    const std::string& name = clicked->getName();
    if (name == "quan") {
        biteAt(touch);
    } else if (name == "again") {
        VexoEffectManager::getInstance()->playToBigToSmall(clicked);
        onAgain();
    } else if (name == "back") {
        VexoScreenManager::getInstance()->changeScene(SCENE_SELECT, true);
    } else if (name == "zui") {
        // Showing "time" is what opens the donuts to touches; the clock itself waits for the first
        // touch on them.
        clicked->setVisible(false);
        setShown(findUINode("time"), true);
        VexoHeadManager::getInstance()->addClickHead(findUINode("quan"), HEADPOSITION_CENTER, "");
    } else if (name == "guan") {
        setShown(findUINode("zui"), true);
        clicked->setVisible(false);
        setShown(findUINode("kai"), true);
        for (const char* part : {"caidai1", "caidai2", "caidai3", "hudiejie"})
            setShown(findUINode(part), false);
    }
}

void ShowView::onClockTick() {
    ++ticks_;
    Node* time = findUINode("time");
    if (Node* hand = VexoNodeFinder::getChild(time, "zhen")) {
        // Drops what remains of the last step so that two turns never pull at the hand together.
        // The target angle is absolute: tick 1 leads to 40 degrees, tick 2 to 80, each reached
        // about when the next tick comes. The float casts keep the division from giving 0 before
        // the ninth tick.
        hand->stopAllActions();
        hand->runAction(
            engine::RotateTo::create(kTickSeconds, float(ticks_) / float(kLastTick) * 360.0f));
    }
    if (ticks_ >= kLastTick) {
        girl_->addKu();
        onEnd();
    }
}

void ShowView::onEnd() {
    setShown(findUINode("again"), true);
    setShown(findUINode("time"), false);
    if (clock_)
        clock_->unschedule("clock");
    // Makes biteAt() refuse a touch that is still down; timerStarted_ stays set until onAgain()
    // clears it.
    ended_ = true;
}

void ShowView::onAgain() {
    Node* time = findUINode("time");
    if (Node* hand = VexoNodeFinder::getChild(time, "zhen")) {
        hand->stopAllActions();
        hand->setRotation(0);
    }
    // Takes a new copy of the packed picture, since the bites were cut into the previous one.
    putPicture();
    setShown(findUINode("quan"), true);
    if (Node* flag = findUINode("flag")) {
        for (const auto& target : flag->getChildren())
            target->setOpacity(kTargetLeft);
    }
    girl_->addChan();
    // Lets the next touch on the donuts schedule the clock again, which onEnd() had removed. The
    // replay starts at the mouth button, with the lid still open and the ribbon still hidden.
    timerStarted_ = false;
    ended_ = false;
    ticks_ = 0;
    setShown(findUINode("zui"), true);
    setShown(time, false);
    setShown(findUINode("again"), false);
}
