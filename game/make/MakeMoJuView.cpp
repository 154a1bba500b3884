/*
 * Drives the mold press by touch and keeps its progress in the nodes themselves: the opacity of
 * the dough on the press, the visibility of the selection mark and that of the lever. A touch
 * marks a node to drag or click, a move lays the dough down, and the release acts on the marked
 * node. The picked shape is stored in VexoData, and the press reads it back from there with the
 * dough colour to choose the ring's picture. The ring's own action sequence ends by closing the
 * view, so the step to the fryer follows that slide.
 */
#include "game/make/MakeMoJuView.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseBackOut.h"
#include "engine/action/MoveTo.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/scene/Sprite.h"
#include "game/achievement/AchievementManager.h"
#include "game/make/MakeMoJuTable.h"
#include "game/make/MakeStation.h"
#include "game/make/MakeView.h"
#include "game/state/VexoData.h"
#include "game/view/VexoEffectLayer.h"
#include "game/view/VexoEffectManager.h"
#include "game/view/VexoHeadManager.h"
#include "game/view/VexoSoundManager.h"
#include "game/view/ViewCreate.h"

using engine::Node;
using engine::Vec2;

MakeMoJuView* MakeMoJuView::create() {
    return initView(new MakeMoJuView());
}

Node* MakeMoJuView::ui(const std::string& name) const {
    return MakeStation::part(this, name);
}

void MakeMoJuView::onRun() {
    Node* root = MakeStation::loadPanel(this, "moju_view", "jiqi_xingzhuang.csb");

    const int yanSe = VexoData::getInstance()->getTianQuanYanSe();
    // Anything below 255 counts as an empty press, both in getPressStep() and in the test that
    // lets a shape be picked.
    if (Node* press = ui("miantuan_ya"))
        press->setOpacity(1);
    // The mark has to start hidden, since a visible "flag" is what getPressStep() reports as step
    // 3 and what lets the lever be tapped. It returns in addSelectFlag(), the other two in
    // addYaAction().
    for (const char* hidden : {"tiantianquan", "kai", "flag"}) {
        if (Node* n = ui(hidden))
            n->setVisible(false);
    }
    for (const char* dough : {"miantuan", "miantuan_ya"}) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(ui(dough)))
            sprite->setTexture(MakeMoJuTable::doughPicture(yanSe));
    }

    // The two nodes are looked up when the half second is over, not when the action is built.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f), engine::CallFunc::create([this] {
            VexoHeadManager::getInstance()->addMoveHead(ui("miantuan"), ui("miantuan_ya"), "");
        }),
        nullptr));

    AchievementManager* achievements = AchievementManager::getInstance();
    // Only the direct children of the panel are registered; the shape buttons among them are asked
    // for their lock again in onTouchBegan().
    for (const auto& child : root->getChildren())
        achievements->addAchievementNodeLock(child.get());
}

int MakeMoJuView::getPressStep() const {
    // The signs are tested from the last step back to the first because earlier ones stay set.
    // After the press the mark is still visible and the pressed dough still has opacity 255, so
    // testing those first would report 3 or 2 instead of 4.
    const Node* lever = ui("guan");
    if (lever && !lever->isVisible())
        return 4;
    const Node* mark = ui("flag");
    if (mark && mark->isVisible())
        return 3;
    const Node* press = ui("miantuan_ya");
    // A missing press node counts as step 1.
    return press && press->getOpacity() == 255 ? 2 : 1;
}

bool MakeMoJuView::reportStep(VexoStepReport* out) const {
    return MakeStation::report(out, getPressStep());
}

bool MakeMoJuView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (getIsClose())
        return true;
    // Forgets the target of an earlier touch, so that a touch which hits nothing leads to no
    // action in onTouchEnded().
    setClickNode(nullptr);
    const Vec2 at = touch->getLocation();
    VexoHeadManager* hands = VexoHeadManager::getInstance();
    // The dough is tested before the shapes and the lever and ends the search, so one touch never
    // both starts a drag and marks a click.
    if (Node* dough = ui("miantuan"); getIsClickNode(dough, at)) {
        hands->removeMoveHead(MOVEHEAD_REMOVE);
        setDropNode(dough);
        onDropBegin(touch, "", false, false);
        return true;
    }
    Node* lever = ui("guan");
    Node* press = ui("miantuan_ya");
    // Hiding the lever in addYaAction() also ends the picking of shapes, which keeps the stored
    // shape in step with the ring already being pressed.
    const bool pickable = lever && lever->isVisible() && press && press->getOpacity() == 255;
    if (pickable) {
        for (const auto& child : getUINode()->getChildren()) {
            // A locked shape is passed over like a miss, and the search goes on to the next child
            // and then to the lever.
            if (child->getName() != "xingzhuang" || !getIsClickNode(child.get(), at) ||
                AchievementManager::getInstance()->getAchievementNodeIsLock(child.get()))
                continue;
            hands->removeClickHead();
            setClickNode(child.get());
            return true;
        }
    }
    // Nothing is pulled yet: the lever is only marked here, and addYaAction() runs when the finger
    // is lifted.
    if (Node* flag = ui("flag"); getIsClickNode(lever, at) && flag && flag->isVisible()) {
        hands->removeClickHead();
        setClickNode(lever);
    }
    return true;
}

void MakeMoJuView::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (getIsClose())
        return;
    Node* dough = ui("miantuan");
    // Moves count only while the dough itself is being dragged.
    if (!getDropNode() || getDropNode() != dough)
        return;
    Node* press = ui("miantuan_ya");
    engine::Sprite* copy = getDropingView();
    // The visible copy works as a one-time switch: laying the dough down hides it, so later moves
    // of the same drag don't repeat the effects.
    if (copy && copy->isVisible() && getIsClickNode(press, touch->getLocation())) {
        press->setOpacity(255);
        VexoEffectManager::getInstance()->addDressUpPar(press);
        VexoEffectManager::getInstance()->playToBigToSmall(press);
        copy->setVisible(false);
        // Stays invisible when the drag ends and the ball is shown again.
        dough->setOpacity(0);
    }
    onDropMove(touch);
}

Node* MakeMoJuView::shapeToPick() const {
    const VexoData* data = VexoData::getInstance();
    // In select model 2 only the shape whose tag equals the ordered one will do, and the result is
    // null if there is none. In the other models the first "xingzhuang" child is returned.
    const bool toOrder = data->getSelectModel() == 2;
    for (const auto& child : getUINode()->getChildren()) {
        if (child->getName() != "xingzhuang")
            continue;
        if (!toOrder || child->getTag() == data->getXuQiuTianQuanYangShi())
            return child.get();
    }
    return nullptr;
}

void MakeMoJuView::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (getIsClose())
        return;
    if (Node* drop = getDropNode()) {
        engine::Sprite* copy = getDropingView();
        // A hidden copy is the trace onTouchMoved() leaves when the dough was laid on the press
        // during this drag. It is read before onDropEnd() finishes the drag; a drag that missed
        // the press gives no hint at a shape.
        if (drop == ui("miantuan") && copy && !copy->isVisible()) {
            if (Node* shape = shapeToPick())
                VexoHeadManager::getInstance()->addClickHead(shape, HEADPOSITION_CENTER, "");
        }
        onDropEnd(touch);
    }
    // The mark is taken and cleared before acting on it, so each touch triggers its click at most
    // once.
    Node* clicked = getClickNode();
    setClickNode(nullptr);
    if (!clicked)
        return;
    if (clicked->getName() == "xingzhuang") {
        addSelectFlag(clicked);
        VexoHeadManager::getInstance()->addClickHead(ui("guan"), HEADPOSITION_CENTER, "");
    } else if (clicked->getName() == "guan") {
        addYaAction();
    }
}

void MakeMoJuView::addSelectFlag(Node* node) {
    if (!node)
        return;
    // The tag is stored before the mark is looked up, so the pick counts even without a "flag"
    // node.
    VexoData::getInstance()->setTianQuanYangShi(node->getTag());
    Node* flag = ui("flag");
    if (!flag)
        return;
    flag->setVisible(true);
    // The mark goes half the shape's height below the shape's position: for a shape at y 300 with
    // height 80 it lands at y 260.
    flag->setPosition(node->getPositionX(),
                      node->getPositionY() - 0.5f * node->getContentSize().height);
    flag->setScale(0);
    // A second pick may come while the mark is still growing from the first; stopping that action
    // keeps two scalings from running on the mark together.
    flag->stopAllActions();
    flag->runAction(
        engine::EaseBackOut::create(engine::ScaleTo::create(MakeMoJuTable::kFlagSeconds, 1)));
}

void MakeMoJuView::addYaAction() {
    VexoSoundManager::getInstance()->onPlayEffect("yamian.mp3");
    const VexoData* data = VexoData::getInstance();
    Node* ring = ui("tiantianquan");
    if (auto* sprite = dynamic_cast<engine::Sprite*>(ring)) {
        // The picture is set while the ring is still hidden; the callback at the bottom of the
        // stroke reveals it.
        sprite->setTexture(MakeMoJuTable::pressedRingPicture(data->getTianQuanYangShi(),
                                                             data->getTianQuanYanSe()));
    }
    // Hiding the lever is also what makes getPressStep() report 4.
    if (Node* lever = ui("guan"))
        lever->setVisible(false);
    if (Node* pulled = ui("kai"))
        pulled->setVisible(true);

    if (Node* head = ui("yazuo")) {
        // The resting place is kept so that the second move brings the head back to exactly where
        // it started.
        const Vec2 start = head->getPosition();
        head->runAction(engine::Sequence::create(
            engine::MoveTo::create(MakeMoJuTable::kPressSeconds,
                                   Vec2(start.x, MakeMoJuTable::kPressY)),
            engine::CallFunc::create([this, ring] {
                // Runs at the lowest point of the stroke, where the flat dough is exchanged for
                // the ring.
                VexoSoundManager::getInstance()->onPlayEffect("paiqi.mp3");
                if (ring)
                    VexoEffectLayer::getInstance()->addParticle("qi.plist", ring);
                if (Node* press = ui("miantuan_ya"))
                    press->setVisible(false);
                if (ring)
                    ring->setVisible(true);
            }),
            engine::MoveTo::create(MakeMoJuTable::kPressSeconds, start), nullptr));
    }
    if (!ring)
        return;
    // The ring has its own sequence, running alongside the head's. The two are tied together only
    // by the table's times, so a change to kPressSeconds has to be weighed against
    // kRingWaitSeconds, or the ring may slide off before it is shown.
    ring->runAction(engine::Sequence::create(
        engine::DelayTime::create(MakeMoJuTable::kRingWaitSeconds),
        engine::MoveTo::create(MakeMoJuTable::kRingOutSeconds,
                               Vec2(MakeMoJuTable::kRingOutX, ring->getPositionY())),
        engine::CallFunc::create([this] {
            MakeStation::close(this, [](MakeView* machine) { machine->changeStep(MAKE_STEP_FRY); });
        }),
        nullptr));
}
