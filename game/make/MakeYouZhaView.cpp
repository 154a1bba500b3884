/*
 * Runs the fryer pop-up as a state machine: step_ decides which node a touch may use, changeStep
 * shows the guide for it, and the touch handlers start animations whose callbacks bring the next
 * step. Time in the oil comes from a repeating action on the bar's frame that calls tick, which
 * compares two results of MakeYouZhaTable::side and acts where they differ. Node opacity is state
 * as well: the touch handlers read it to tell a full place from an empty one and a resting switch
 * from a turning one.
 */
#include "game/make/MakeYouZhaView.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeTo.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateTo.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/frame/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/widget/LoadingBar.h"
#include "game/make/MakeStation.h"
#include "game/make/MakeView.h"
#include "game/make/MakeYouZhaTable.h"
#include "game/state/VexoData.h"
#include "game/view/VexoEffectManager.h"
#include "game/view/VexoHeadManager.h"
#include "game/view/VexoNodeFinder.h"
#include "game/view/VexoSoundManager.h"
#include "game/view/ViewCreate.h"

using engine::Node;
using engine::Vec2;

namespace {

constexpr const char* kPlace = "tiantianquan_zha";
constexpr const char* kBubbles = "tiantianquan_zha_par";
constexpr const char* kOverlay = "tiantianquan_zha_quan";
constexpr const char* kFrying = "youzha.mp3";

VexoSoundManager* sound() {
    return VexoSoundManager::getInstance();
}

VexoHeadManager* hands() {
    return VexoHeadManager::getInstance();
}

// Shape and flavour are read from VexoData at each call, so callers only choose the look.
std::string ringPicture(int look) {
    const VexoData* data = VexoData::getInstance();
    return MakeYouZhaTable::ringPicture(look, data->getTianQuanYangShi(), data->getTianQuanYanSe());
}

}  // namespace

MakeYouZhaView* MakeYouZhaView::create() {
    return initView(new MakeYouZhaView());
}

Node* MakeYouZhaView::ui(const std::string& name) const {
    return MakeStation::part(this, name);
}

// Looks at direct children of the panel's root only and gives an empty list when there is no
// panel, so loops over it simply do nothing. The pointers are not owned.
std::vector<Node*> MakeYouZhaView::all(const std::string& name, int tag) const {
    std::vector<Node*> out;
    if (!getUINode())
        return out;
    for (const auto& child : getUINode()->getChildren()) {
        if (child->getName() == name && (tag == -1 || child->getTag() == tag))
            out.push_back(child.get());
    }
    return out;
}

void MakeYouZhaView::onRun() {
    MakeStation::loadPanel(this, "youzha_view", "jiqi_youzha.csb");

    for (const char* hidden : {"jindutiao", "tiantianquan", "you_par"}) {
        if (Node* n = ui(hidden))
            n->setVisible(false);
    }
    if (auto* raw = dynamic_cast<engine::Sprite*>(ui("tiantianquan")))
        raw->setTexture(ringPicture(YOUZHA_TYPE_RAW));
    // Opacity 1 marks a place as empty; the touch code takes 255 to mean that it holds the ring.
    for (Node* place : all(kPlace))
        place->setOpacity(1);
    for (Node* bubbles : all(kBubbles))
        bubbles->setVisible(false);

    // The first guide waits half a second, and the ring is set up before the step changes, so the
    // switch takes no tap until then because step_ is still idle.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                       engine::CallFunc::create([this] {
                                           addTianTianQuan();
                                           changeYouZhaTianTianQuan(YOUZHA_TYPE_RAW);
                                           changeStep(YOUZHA_STEP_FIRE_ON);
                                       }),
                                       nullptr));
}

// Shows a guide only when the step really changes. addJinDuTiao and addReng write step_ directly
// instead, as frying and idle have no guide.
void MakeYouZhaView::changeStep(YOUZHA_STEP step) {
    if (step == step_)
        return;
    step_ = step;
    switch (step) {
        case YOUZHA_STEP_FIRE_ON:
        case YOUZHA_STEP_FIRE_OFF:
            hands()->addClickHead(ui("kaiguan"), HEADPOSITION_CENTER, "");
            break;
        case YOUZHA_STEP_PUT_IN:
            hands()->addMoveHead(ui("tiantianquan"), ui("you"), "");
            break;
        case YOUZHA_STEP_DONE:
            for (Node* place : all(kPlace)) {
                if (place->getOpacity() != 255)
                    continue;
                // A golden first side asks for a tap to turn the ring; a golden second side asks
                // for a drag to the basket.
                if (turnedOver_)
                    hands()->addMoveHead(place, ui("kuang"), "");
                else
                    hands()->addClickHead(place, HEADPOSITION_CENTER, "");
            }
            break;
        case YOUZHA_STEP_BURNT:
            for (Node* place : all(kPlace)) {
                if (place->getOpacity() == 255)
                    hands()->addMoveHead(place, ui("reng"), "");
            }
            break;
        default:
            break;
    }
}

// Every place gets the picture, empty ones too, but at opacity 1 those hardly show it.
void MakeYouZhaView::changeYouZhaTianTianQuan(YOUZHA_TYPE type) {
    look_ = type;
    for (Node* place : all(kPlace)) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(place))
            sprite->setTexture(ringPicture(type));
    }
}

// Also used after a ring went into the bin, so it undoes what the last round left: the turned
// flag, the raw ring's opacity 0 from being dropped in, and any full place.
void MakeYouZhaView::addTianTianQuan() {
    turnedOver_ = 0;
    if (Node* ring = ui("tiantianquan")) {
        ring->setVisible(true);
        ring->setOpacity(255);
        // The resting position is read before the ring is moved to its start, because the slide
        // has to end there. The ring must therefore be at rest when this is called.
        const Vec2 home = ring->getPosition();
        ring->setPositionX(MakeYouZhaTable::kRingInX);
        ring->runAction(engine::MoveTo::create(MakeYouZhaTable::kRingInSeconds, home));
    }
    for (Node* place : all(kPlace))
        place->setOpacity(1);
}

void MakeYouZhaView::addKaiAction() {
    sound()->onPlayEffect("dahuo.mp3");
    if (Node* flames = ui("you_par"))
        flames->setVisible(true);
    Node* knob = ui("kaiguan");
    if (!knob)
        return;
    // Anything but 255 makes onTouchBegan refuse the switch, so a second tap cannot start another
    // turn while this one runs. The callback puts 255 back, ready for switching the fire off
    // later.
    knob->setOpacity(254);
    knob->runAction(engine::Sequence::create(engine::RotateTo::create(0.5f, 90),
                                             engine::CallFunc::create([this, knob] {
                                                 knob->setOpacity(255);
                                                 sound()->onPlayLoopEffect(kFrying);
                                                 changeStep(YOUZHA_STEP_PUT_IN);
                                             }),
                                             nullptr));
}

// Ends the frying sound, bar and flames at once, then closes the view when the switch has turned
// back. The machine moves on to decoration through the function handed to MakeStation::close.
void MakeYouZhaView::addGuanAction() {
    sound()->onPlayEffect("dahuo.mp3");
    if (getUINode())
        getUINode()->removeChildByName("tiantianquan_par", true);
    sound()->onStopLoopEffect(kFrying);
    removeJinDuTiao();
    if (Node* flames = ui("you_par"))
        flames->setVisible(false);
    Node* knob = ui("kaiguan");
    if (!knob)
        return;
    // Stays at 254 here, unlike when switching on, so the closing sequence cannot be started
    // twice.
    knob->setOpacity(254);
    knob->runAction(engine::Sequence::create(
        engine::RotateTo::create(0.3f, 0), engine::CallFunc::create([this] {
            MakeStation::close(this,
                               [](MakeView* machine) { machine->changeStep(MAKE_STEP_DECORATE); });
        }),
        nullptr));
}

void MakeYouZhaView::addJinDuTiao() {
    Node* frame = ui("jindutiao");
    if (!frame)
        return;
    // Drops a tick loop that may still run; two loops on the frame would fill the bar at double
    // speed.
    frame->stopAllActions();
    frame->setVisible(true);
    VexoEffectManager::getInstance()->playToBigToSmall(frame);
    ticks_ = 0;
    for (const char* name : {"loading1", "loading2", "loading3"}) {
        if (auto* bar = VexoNodeFinder::getChild<engine::LoadingBar>(frame, name)) {
            bar->setVisible(true);
            bar->setPercent(0);
        }
    }
    // Leaving the done step here matters for the second side: changeStep ignores the current step,
    // so without this the second golden mark would bring no guide to the basket.
    step_ = YOUZHA_STEP_FRYING;
    // At 0.1 s a tick, a side turns golden after about 5 s, burns after 8.5 s and fills the bar
    // after 10 s, not counting pauses.
    frame->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(MakeYouZhaTable::kTickSeconds),
                                 engine::CallFunc::create([this] { tick(); }), nullptr)));
}

// Adds a loop without stopping an earlier one, so the light must be still beforehand;
// removeJinDuTiao sees to that between sides.
void MakeYouZhaView::blink(Node* light) {
    if (!light)
        return;
    light->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeTo::create(MakeYouZhaTable::kBlinkSeconds, MakeYouZhaTable::kBlinkOpacity),
        engine::FadeTo::create(MakeYouZhaTable::kBlinkSeconds, 255), nullptr)));
}

// Restores full opacity as well, since the blink may be stopped anywhere between 100 and 255.
void MakeYouZhaView::still(Node* light) {
    if (!light)
        return;
    light->stopAllActions();
    light->setOpacity(255);
}

// Compares the side before and after the tick, so each change happens once, on the tick that
// crosses its mark. Returning early while paused leaves ticks_ unchanged: a ring lifted at 70 goes
// on from 70.
void MakeYouZhaView::tick() {
    if (paused_)
        return;
    Node* frame = ui("jindutiao");
    const YouZhaSide before = MakeYouZhaTable::side(ticks_);
    const YouZhaSide now = MakeYouZhaTable::side(++ticks_);
    for (const char* name : {"loading1", "loading2", "loading3"}) {
        if (auto* bar = VexoNodeFinder::getChild<engine::LoadingBar>(frame, name))
            bar->setPercent(static_cast<float>(now.percent));
    }
    // True only on the step from 49 to 50. At 51 both sides have lost the first bar, so the sound
    // and the blinking are not started again.
    if (before.bar1Shown && !now.bar1Shown) {
        if (Node* bar = VexoNodeFinder::getChild(frame, "loading1"))
            bar->setVisible(false);
        changeYouZhaTianTianQuan(YOUZHA_TYPE_FRIED);
        changeStep(YOUZHA_STEP_DONE);
        sound()->onPlayLoopEffect("lvdeng.mp3");
        blink(ui("lvdeng"));
    }
    // Reached on the step from 84 to 85. The green light and its sound end before the red ones
    // begin, so only one warning runs at a time.
    if (before.bar2Shown && !now.bar2Shown) {
        if (Node* bar = VexoNodeFinder::getChild(frame, "loading2"))
            bar->setVisible(false);
        changeYouZhaTianTianQuan(YOUZHA_TYPE_BURNT);
        changeStep(YOUZHA_STEP_BURNT);
        sound()->onStopLoopEffect("lvdeng.mp3");
        still(ui("lvdeng"));
        sound()->onPlayLoopEffect("hongdeng.mp3");
        blink(ui("hongdeng"));
    }
    // On the step from 99 to 100 only the light changes; the red sound loops until removeJinDuTiao
    // stops it.
    if (before.red == YouZhaLight::Blinking && now.red == YouZhaLight::Still)
        still(ui("hongdeng"));
}

// Stops both warnings whichever was running, so callers need not know how far the side got. ticks_
// keeps its last value until addJinDuTiao sets it to 0.
void MakeYouZhaView::removeJinDuTiao() {
    sound()->onStopLoopEffect("lvdeng.mp3");
    sound()->onStopLoopEffect("hongdeng.mp3");
    if (Node* frame = ui("jindutiao")) {
        frame->setVisible(false);
        frame->stopAllActions();
    }
    still(ui("lvdeng"));
    still(ui("hongdeng"));
}

// Removing the bar first silences the first side's green light and sound; starting it again sets
// the count to 0 and the step to frying. The turned flag makes the next golden mark lead to the
// basket.
void MakeYouZhaView::addDiaoGe() {
    turnedOver_ = 1;
    removeJinDuTiao();
    addJinDuTiao();
    for (Node* place : all(kPlace)) {
        if (place->getOpacity() != 255)
            continue;
        // Overlays with the place's tag get the same two 0.2 s halves, so they stay in time with
        // the ring.
        for (Node* overlay : all(kOverlay, place->getTag())) {
            overlay->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 0, 1),
                                                        engine::ScaleTo::create(0.2f, 1), nullptr));
        }
        // The flip squeezes the width to 0 and back. The picture changes to raw at the halfway
        // point, when the ring has no width and the swap cannot be seen.
        place->runAction(engine::Sequence::create(
            engine::ScaleTo::create(0.2f, 0, 1),
            engine::CallFunc::create([this] { changeYouZhaTianTianQuan(YOUZHA_TYPE_RAW); }),
            engine::ScaleTo::create(0.2f, 1), nullptr));
        break;
    }
}

// Throws the dragged ring away and brings a fresh one. The idle step blocks the switch and both
// rings in onTouchBegan until the sequence below asks for the new ring to be put in.
void MakeYouZhaView::addReng() {
    step_ = YOUZHA_STEP_IDLE;
    removeJinDuTiao();
    Node* bin = ui("reng");
    engine::Sprite* copy = getDropingView();
    if (!bin || !copy)
        return;
    // The thrown ring is a new sprite with the dragged copy's texture, because the caller hides
    // that copy straight after this call.
    engine::Sprite* thrown = engine::Sprite::createWithTexture(copy->getTexture());
    bin->addChild(thrown);
    const engine::Size& size = bin->getContentSize();
    thrown->setPosition(size.width / 2, size.height / 2);
    const float halfWindow = engine::Director::getInstance()->getWinSize().width / 2;
    // The slide out takes 0.5 s, then the fresh ring starts its own 0.5 s slide, and the equal
    // delay holds back the put-in step until it has arrived. Removal comes last because this
    // sprite runs the whole sequence.
    thrown->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.5f,
                               Vec2(thrown->getPositionX() - halfWindow, thrown->getPositionY())),
        engine::CallFunc::create([this] {
            changeYouZhaTianTianQuan(YOUZHA_TYPE_RAW);
            addTianTianQuan();
        }),
        engine::DelayTime::create(0.5f),
        engine::CallFunc::create([this] { changeStep(YOUZHA_STEP_PUT_IN); }),
        engine::RemoveSelf::create(), nullptr));
}

void MakeYouZhaView::addHao() {
    // The bar must stop before the step changes: a tick reaching 85 would otherwise turn the
    // finished ring burnt and replace the fire-off step.
    removeJinDuTiao();
    changeStep(YOUZHA_STEP_FIRE_OFF);
    Node* basket = ui("kuang");
    engine::Sprite* copy = getDropingView();
    if (!basket || !copy)
        return;
    // This sprite is left in the basket, sliding from x 86 to 290, while the player is led to the
    // switch.
    engine::Sprite* fried = engine::Sprite::createWithTexture(copy->getTexture());
    basket->addChild(fried);
    fried->setPosition(86, basket->getContentSize().height / 2);
    fried->runAction(engine::MoveTo::create(0.5f, Vec2(290, fried->getPositionY())));
}

bool MakeYouZhaView::reportStep(VexoStepReport* out) const {
    return MakeStation::report(out, step_,
                               {{"type", look_, false},
                                {"turned", turnedOver_, false},
                                {"paused", paused_ ? 1 : 0, true}});
}

bool MakeYouZhaView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    setClickNode(nullptr);
    // While the view closes, touches are still claimed but start nothing.
    if (getIsClose())
        return true;
    const Vec2 at = touch->getLocation();
    Node* knob = ui("kaiguan");
    if (getIsClickNode(knob, at) && knob->getOpacity() == 255 &&
        (step_ == YOUZHA_STEP_FIRE_ON || step_ == YOUZHA_STEP_FIRE_OFF)) {
        hands()->removeClickHead();
        setClickNode(knob);
        return true;
    }
    if (Node* raw = ui("tiantianquan"); step_ == YOUZHA_STEP_PUT_IN && getIsClickNode(raw, at)) {
        hands()->removeMoveHead(MOVEHEAD_REMOVE);
        setDropNode(raw);
        onDropBegin(touch, "", false, false);
        return true;
    }
    for (Node* place : all(kPlace)) {
        if (place->getOpacity() != 255 || !getIsClickNode(place, at))
            continue;
        // A golden first side is a tap, handled on release; a burnt ring or a golden second side
        // is a drag. While frying, neither branch applies and the ring stays put.
        if (!turnedOver_ && step_ == YOUZHA_STEP_DONE) {
            hands()->removeClickHead();
            setClickNode(place);
        } else if (step_ == YOUZHA_STEP_DONE || step_ == YOUZHA_STEP_BURNT) {
            // Pausing keeps the step from changing during the drag, so a ring lifted golden cannot
            // burn in the player's hand.
            paused_ = true;
            hands()->removeMoveHead(MOVEHEAD_REMOVE);
            setDropNode(place);
            onDropBegin(touch, "", false, false);
            for (Node* bubbles : all(kBubbles))
                bubbles->setVisible(false);
        }
        break;
    }
    return true;
}

void MakeYouZhaView::onTouchMoved(engine::Touch* touch, engine::Event*) {
    Node* drop = getDropNode();
    engine::Sprite* copy = getDropingView();
    if (!drop || !copy)
        return;
    const Vec2 at = touch->getLocation();
    // The ring drops in as soon as the finger enters a place, not on release. Hiding the copy then
    // marks the drag as spent, so further moves cannot start the bar again.
    if (drop->getName() == "tiantianquan" && copy->isVisible()) {
        for (Node* place : all(kPlace)) {
            if (!getIsClickNode(place, at))
                continue;
            addJinDuTiao();
            place->setOpacity(255);
            VexoEffectManager::getInstance()->addDressUpPar(place);
            VexoEffectManager::getInstance()->playToBigToSmall(place);
            copy->setVisible(false);
            // Only hidden, since addTianTianQuan shows the same node again for a fresh ring.
            drop->setOpacity(0);
            for (Node* bubbles : all(kBubbles, place->getTag()))
                bubbles->setVisible(true);
            return;
        }
    } else if (drop->getName() == kPlace && copy->isVisible()) {
        const bool outOfTheOil =
            step_ == YOUZHA_STEP_BURNT || (step_ == YOUZHA_STEP_DONE && turnedOver_);
        // addReng runs before the copy is hidden and the place emptied, and sets the step to idle.
        // Opacity 1 then tells onTouchEnded that the ring did not return to the oil.
        if (outOfTheOil && getIsClickNode(ui("reng"), at)) {
            addReng();
            copy->setVisible(false);
            drop->setOpacity(1);
            return;
        }
        if (step_ == YOUZHA_STEP_DONE && turnedOver_ && getIsClickNode(ui("kuang"), at)) {
            addHao();
            copy->setVisible(false);
            drop->setOpacity(1);
            return;
        }
    }
    onDropMove(touch);
}

void MakeYouZhaView::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (Node* drop = getDropNode()) {
        if (drop->getName() == kPlace) {
            // Releasing resumes the bar if the ring is still in play. Bubbles come back only when
            // the place is still at 255, which means the ring was let go outside the bin and the
            // basket.
            paused_ = false;
            for (Node* bubbles : all(kBubbles, drop->getTag()))
                bubbles->setVisible(drop->getOpacity() == 255);
        }
        onDropEnd(touch);
    }
    Node* clicked = getClickNode();
    setClickNode(nullptr);
    if (!clicked)
        return;
    // The step is checked again because a tap does not pause the bar: a ring pressed while golden
    // and held past 85 is burnt by release, and turning it over is then refused.
    if (clicked->getName() == kPlace && !turnedOver_ && step_ == YOUZHA_STEP_DONE)
        addDiaoGe();
    else if (clicked->getName() == "kaiguan" && step_ == YOUZHA_STEP_FIRE_ON)
        addKaiAction();
    else if (clicked->getName() == "kaiguan" && step_ == YOUZHA_STEP_FIRE_OFF)
        addGuanAction();
}
