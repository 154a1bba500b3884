/*
 * Runs the machine screen as a step machine that makes two donuts, one after the other.
 * MakeTitleView and the station pop-ups drive it through changeStep, which marks the active
 * station, plays the conveyor transition and, at the done step, counts the donut and starts the
 * next order or shows the next button. A tap on the active station opens its pop-up. The step and
 * the donut number are the shared state, while the flavour, shape and toppings come from the game
 * data. After the second donut, addGameOver plays the exit and changes the screen.
 */
#include "game/make/MakeView.h"

#include <cstdlib>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/JumpTo.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Sequence.h"
#include "engine/frame/Director.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/achievement/AchievementManager.h"
#include "game/achievement/AchievementTitleView.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/make/MakeStationViews.h"
#include "game/make/MakeStepTable.h"
#include "game/make/MakeTitleView.h"
#include "game/state/VexoData.h"
#include "game/view/VexoHeadManager.h"
#include "game/view/VexoNodeFinder.h"
#include "game/view/VexoReaderManager.h"
#include "game/view/VexoSoundManager.h"
#include "game/view/ViewCreate.h"

using engine::Node;
using engine::Vec2;

MakeView* MakeView::create() {
    return initView(new MakeView());
}

void MakeView::onRun() {
    setName("make_view");
    Node* background =
        VexoReaderManager::getNodeFromStudio("jiqi_bj.csb", ALIGN_CENTER, SCALE_BIG, 680, 1024);
    setUIBgNode(background);
    addChild(background);
    Node* ui =
        VexoReaderManager::getActionNodeFromStudio("jiqi.csb", ALIGN_CENTER, SCALE_SMALL, true);
    setUINode(ui);
    addChild(ui);

    AchievementTitleView* achievements = AchievementTitleView::create();
    addChild(achievements);
    titleView_ = MakeTitleView::create();
    addChild(titleView_, kTitleZOrder);

    // Below a notch both sit lower by the top inset of the window.
    const engine::Director* director = engine::Director::getInstance();
    const engine::Rect& safe = director->getSafeAreaRect();
    // The inset is what remains above the safe area: a window 1500 high with a safe area 1400 high
    // starting at 40 gives 1500 - 1400 - 40 = 60. Without a notch it is 0.
    const float inset = director->getWinSize().height - safe.size.height - safe.origin.y;
    for (Node* view : {static_cast<Node*>(achievements), static_cast<Node*>(titleView_)})
        view->setPositionY(view->getPositionY() - inset);

    VexoButtonLayer::getInstance()->onNextVisible(false);
    // The order step has to be entered before addXuQiu: when making freely, addXuQiu calls
    // changeStep(MAKE_STEP_DOUGH) before it returns, and a later change to the order step would
    // undo that.
    changeStep(MAKE_STEP_ORDER);
    titleView_->addXuQiu();
    changeLock();
}

// Null for the order and done steps, which have no station; callers must allow for it.
Node* MakeView::stationNode(int step) const {
    const std::string name = MakeStepTable::stationName(step);
    return name.empty() ? nullptr : VexoNodeFinder::getChild(getUINode(), name);
}

void MakeView::changeStep(MAKE_STEP step) {
    // Entering the current step again must do nothing, or a repeated done step would count the
    // donut twice.
    if (step == step_)
        return;
    // Set before the calls below, because selectMap and addJiQiAnimate read step_ rather than a
    // parameter.
    step_ = step;
    selectMap();
    addJiQiAnimate();
    if (step >= MAKE_STEP_DOUGH && step <= MAKE_STEP_DECORATE) {
        VexoHeadManager::getInstance()->addClickHead(stationNode(step), HEADPOSITION_CENTER, "");
    } else if (step == MAKE_STEP_DONE) {
        changeLock();
        // Counted only after addJiQiAnimate has loaded the finished donut under its own number. A
        // count of 1 becomes 2 and leads to the next order; 2 becomes 3 and brings up the next
        // button.
        ++donutNumber_;
        if (donutNumber_ > 2) {
            VexoButtonLayer::getInstance()->onNextVisible(true);
            titleView_->setVisible(false);
        } else {
            // Calls itself, and addXuQiu may go straight on to the dough step, so step_ can
            // already be past the order step afterwards. Code added below this must not rely on
            // `step` still being current.
            changeStep(MAKE_STEP_ORDER);
            titleView_->addXuQiu();
        }
    }
}

void MakeView::selectMap() {
    Node* ui = getUINode();
    // Removed before the station is looked up, so the order and done steps are left without a
    // sparkle.
    ui->removeChildByName("select_map", true);
    Node* station = stationNode(step_);
    if (!station)
        return;
    // rand() % 4 + 1 gives 1 to 4, the range of the sparkle files.
    engine::ParticleSystem* sparkle =
        engine::ParticleSystem::create(MakeStepTable::sparkleFile(std::rand() % 4 + 1));
    ui->addChild(sparkle, kSparkleZOrder, "select_map");
    sparkle->setPosition(station->getPosition());
}

void MakeView::addJiQiAnimate() {
    Node* ui = getUINode();
    // Only the half-made donut's node bears exactly this name. Finished donuts end in "_1" or
    // "_2", so they stay on the machine until addGameOver looks them up.
    ui->removeChildByName(MakeStepTable::kTransitionName, true);
    const VexoData* data = VexoData::getInstance();
    const MakeTransition t = MakeStepTable::transition(
        step_, donutNumber_, data->getTianQuanYanSe(), data->getTianQuanYangShi());
    // The order and dough steps have no transition; for them the call only clears the old one.
    if (t.file.empty())
        return;
    Node* transition =
        VexoReaderManager::getActionNodeFromStudio(t.file, ALIGN_NONE, SCALE_NONE, false);
    Node* ring = VexoNodeFinder::getChild(transition, "tiantianquan");
    // A half-made donut is a single ready picture. The done step leaves the picture empty, and the
    // finished donut is painted from the player's choices.
    if (!t.picture.empty()) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(ring))
            sprite->setTexture(t.picture);
    } else {
        addTianTianQuan(ring);
        addJiangZhi(ring);
        addCaiLiao1(ring);
        addCaiLiao2(ring);
    }
    transition->setName(t.nodeName);
    ui->addChild(transition);
    if (!t.conveyorSound)
        return;
    VexoSoundManager::getInstance()->onPlayLoopEffect(MakeStepTable::kConveyorSound);
    // The sound loops until it is stopped, so this timer is what ends it after 1 s.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(MakeStepTable::kConveyorSeconds), engine::CallFunc::create([] {
            VexoSoundManager::getInstance()->onStopLoopEffect(MakeStepTable::kConveyorSound);
        }),
        nullptr));
}

// Runs when the screen opens and again after each finished donut, so that items opened by that
// donut show on the machine.
void MakeView::changeLock() {
    Node* ui = getUINode();
    AchievementManager* achievements = AchievementManager::getInstance();
    if (Node* shapes = VexoNodeFinder::getChild(ui, "xingzhuang")) {
        for (const auto& marker : shapes->getChildren()) {
            // The markers bear the same name as the node that holds them; its other children are
            // left alone.
            if (marker->getName() != "xingzhuang")
                continue;
            achievements->addAchievementOpenAction(marker.get());
            marker->setVisible(achievements->getAchievementNodeIsLock(marker.get()));
        }
    }
    if (Node* decorations = VexoNodeFinder::getChild(ui, "zhuangshi")) {
        for (const auto& marker : decorations->getChildren()) {
            const std::string& name = marker->getName();
            if (name != "jiang" && name != "cailiao1" && name != "cailiao2")
                continue;
            achievements->addAchievementOpenAction(marker.get());
            const bool locked = achievements->getAchievementNodeIsLock(marker.get());
            // The two kinds of marker work in opposite ways: "jiang" shows while its item is
            // locked, the "cailiao" ones once theirs is open.
            marker->setVisible(name == "jiang" ? locked : !locked);
        }
    }
}

bool MakeView::reportStep(VexoStepReport* out) const {
    out->kind = VexoStepReport::Kind::Machine;
    out->step = step_;
    // Past 2 once both donuts are done, since changeStep counts on after the second.
    out->donut = donutNumber_;
    out->values.clear();
    return true;
}

bool MakeView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    setClickNode(nullptr);
    for (int step = MAKE_STEP_DOUGH; step <= MAKE_STEP_DECORATE; ++step) {
        Node* station = stationNode(step);
        // Only the current step's station reacts; a tap on another one is not claimed.
        if (step_ == step && getIsClickNode(station, touch->getLocation())) {
            setClickNode(station);
            VexoHeadManager::getInstance()->removeClickHead();
            return true;
        }
    }
    return false;
}

void MakeView::onTouchEnded(engine::Touch*, engine::Event*) {
    Node* station = getClickNode();
    // Cleared before the pop-up opens, so one touch cannot open it twice.
    setClickNode(nullptr);
    if (!station)
        return;
    if (Node* view = MakeStationViews::create(station->getName()))
        addSUINode(view, ADD_UI_WHOLE);
}

void MakeView::addGameOver() {
    Node* ui = getUINode();
    // The first donut rolls up to the second, both jump off the end of the machine.
    if (Node* first = ui->getChildByName("jiqi_animte_1")) {
        if (Node* ring = VexoNodeFinder::getChild(first, "tiantianquan")) {
            const float y = ring->getPositionY();
            // Both rings start together. The first takes 0.3 + 0.2 + 0.5 = 1 s, as it rolls to x =
            // 226 before its jump; the second jumps at once and takes 0.7 s. They stop at 530 and
            // 613, so the second stays ahead.
            ring->runAction(
                engine::Sequence::create(engine::MoveTo::create(0.3f, Vec2(226, y)),
                                         engine::JumpTo::create(0.2f, Vec2(360, y), 50, 1),
                                         engine::MoveTo::create(0.5f, Vec2(530, y)), nullptr));
        }
    }
    if (Node* second = ui->getChildByName("jiqi_animte_2")) {
        if (Node* ring = VexoNodeFinder::getChild(second, "tiantianquan")) {
            const float y = ring->getPositionY();
            ring->runAction(
                engine::Sequence::create(engine::JumpTo::create(0.2f, Vec2(360, y), 50, 1),
                                         engine::MoveTo::create(0.5f, Vec2(613, y)), nullptr));
        }
    }
    // Nothing on the bar can be pressed while the donuts roll off; and should another screen
    // have been asked for meanwhile, that request stands.
    VexoButtonLayer::getInstance()->setVisible(false);
    // kGameOverSeconds has to cover the longer of the two moves, 1 s, for the donuts to finish
    // before the screen changes.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kGameOverSeconds), engine::CallFunc::create([this] {
            VexoScreenManager* screens = VexoScreenManager::getInstance();
            // Checks both the current scene and that this very view is still the one shown, so a
            // machine screen that has been replaced changes nothing.
            if (screens->getCurrentScene() == SCENE_MAKE &&
                VexoMainLayer::getInstance()->getUINode() == this)
                screens->changeScene(SCENE_DRESSUP, true);
        }),
        nullptr));
}
