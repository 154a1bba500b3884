/*
 * Runs the dough station as a chain of steps, from pouring through mixing and kneading to the
 * dough leaving the machine. changeStep() holds what happens on entering a step, and the end of a
 * pour, an animation or the kneading calls it for the next one. The tray is a child view that
 * calls the pouring methods, while the touches handled here cover the egg, the switch, the
 * kneading handle and the gate. Node visibility and opacity serve as state beside step_: they tell
 * what is in the bowl, whether the switch has been pulled, which way the arm swings and how far
 * the kneading has come.
 */
#include "game/make/MakeRouMianView.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeTo.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Repeat.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateTo.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/scene/Sprite.h"
#include "engine/widget/LoadingBar.h"
#include "game/frame/VexoScreenManager.h"
#include "game/make/MakeRouMianTable.h"
#include "game/make/MakeRouMianToolView.h"
#include "game/make/MakeStation.h"
#include "game/make/MakeView.h"
#include "game/state/VexoData.h"
#include "game/view/VexoEffectManager.h"
#include "game/view/VexoHeadManager.h"
#include "game/view/VexoNodeFinder.h"
#include "game/view/VexoReaderManager.h"
#include "game/view/VexoSoundManager.h"
#include "game/view/ViewCreate.h"

using engine::Node;
using engine::Vec2;

namespace {

void setPicture(Node* node, const std::string& picture) {
    // A null node or one that is not a sprite fails the cast and is left alone.
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node))
        sprite->setTexture(picture);
}

void show(Node* node, bool visible = true) {
    if (node)
        node->setVisible(visible);
}

// Five full turns anticlockwise in 2 s.
engine::Action* fiveTurns(Node* node) {
    // The targets are absolute angles, so the rotation is set back to 0 after each turn; otherwise
    // the next turn would start at -360 and head back to -180. One turn takes 0.2 + 0.2 s, and
    // five make the 2 s that addJiaoBanAction() waits for. The action must run on the same node
    // that is passed in.
    return engine::Repeat::create(
        engine::Sequence::create(
            engine::RotateTo::create(0.2f, -180), engine::RotateTo::create(0.2f, -360),
            engine::CallFunc::create([node] { node->setRotation(0); }), nullptr),
        5);
}

VexoHeadManager* hands() {
    return VexoHeadManager::getInstance();
}

VexoSoundManager* sounds() {
    return VexoSoundManager::getInstance();
}

}  // namespace

MakeRouMianView* MakeRouMianView::create() {
    return initView(new MakeRouMianView());
}

Node* MakeRouMianView::part(const std::string& name) const {
    Node* ui = getUINode();
    if (!ui)
        return nullptr;
    // The prefix separates nodes of the same name: "wan/mianhu" is the batter inside the bowl,
    // plain "mianhu" the one in the machine. The four characters of "wan/" are cut off before the
    // search in the bowl.
    if (name.rfind("wan/", 0) == 0) {
        return VexoNodeFinder::getChild(VexoNodeFinder::getChild(ui, "wan"), name.substr(4));
    }
    return VexoNodeFinder::getChild(ui, name);
}

void MakeRouMianView::onRun() {
    setName("roumian_view");
    addGrayLayer();
    Node* ui = VexoReaderManager::getNodeFromStudio("jiqi_hemian.csb", ALIGN_CENTER, SCALE_SMALL,
                                                    680, 1024);
    setUINode(ui);
    addChild(ui);
    // The hidden bowl children are more than decoration: a visible one counts as poured, both for
    // the tray and for decodeJiaoBan().
    for (const char* hidden : {"wan/mianfen", "wan/niunai", "wan/jidan", "wan/huangyou", "wan/tang",
                               "wan/qiaokeli", "wan/jiaobanmian", "wan/mianhu", "jidan", "miantuan",
                               "mianhu", "lvdeng", "mianliu", "zhamen_kai", "jindutiao"})
        show(part(hidden), false);

    const RouMianPictures pictures =
        MakeRouMianTable::pictures(VexoData::getInstance()->getTianQuanYanSe());
    setPicture(part("miantuan"), pictures.miantuan);
    setPicture(part("mianhu"), pictures.mianhu);
    setPicture(part("wan/mianhu"), pictures.mianhu);
    setPicture(part("wan/jiaobanmian"), pictures.jiaobanmian);
    setPicture(part("mianliu"), pictures.mianliu);

    // The tray must be a child of this view, because it reaches the station through its parent.
    tray_ = MakeRouMianToolView::create();
    if (tray_)
        addChild(tray_);

    // The first page waits one second after the panel is built.
    ui->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                           engine::CallFunc::create([this] {
                                               if (step_ != ROUMIAN_STEP_FLOUR)
                                                   changeStep(ROUMIAN_STEP_FLOUR);
                                           }),
                                           nullptr));
}

void MakeRouMianView::changeStep(MAKE_ROUMIAN_STEP step) {
    // Entering the current step again does nothing. This matters when two pours end after the bowl
    // is complete: both ask for ROUMIAN_STEP_SWITCH, but the tray page is removed once.
    if (step == step_)
        return;
    step_ = step;
    switch (step) {
        case ROUMIAN_STEP_FLOUR:
            if (tray_)
                tray_->addTool1();
            break;
        case ROUMIAN_STEP_MILK:
            // The old page's slide brings in the next page by itself, so the steps for milk and
            // for the other ingredients only need to remove one.
            if (tray_)
                tray_->removeTool1();
            break;
        case ROUMIAN_STEP_OTHERS:
            if (tray_)
                tray_->removeTool2();
            break;
        case ROUMIAN_STEP_SWITCH:
            if (tray_)
                tray_->removeTool3();
            hands()->addMoveHead(part("kaiguan"), part("kai"), "");
            break;
        case ROUMIAN_STEP_KNEAD:
            if (Node* bar = part("jindutiao")) {
                bar->setVisible(true);
                if (auto* loading = VexoNodeFinder::getChild<engine::LoadingBar>(bar, "loading"))
                    loading->setPercent(0);
                VexoEffectManager::getInstance()->playToBigToSmall(bar);
            }
            if (Node* dough = part("miantuan")) {
                dough->setVisible(true);
                // Kneading is measured by this opacity, which addRouMianAction() raises from 0 to
                // 255.
                dough->setOpacity(0);
            }
            hands()->addCircleHead(part("xuanzhuan"));
            break;
        case ROUMIAN_STEP_GATE:
            // The gate that can be opened is a separate node and takes the closed one's place;
            // onTouchBegan() listens for the new one.
            show(part("zhamen_kai"));
            show(part("zhamen"), false);
            hands()->addClickHead(part("zhamen_kai"), HEADPOSITION_CENTER, "");
            break;
        case ROUMIAN_STEP_DONE: {
            auto* parent = dynamic_cast<VexoBaseView*>(getParent());
            if (!parent)
                break;
            // The callback captures the parent and not this view, so it doesn't rely on the view
            // still existing when it runs.
            parent->removeSUINode(this, ADD_UI_WHOLE, [parent] {
                if (auto* machine = dynamic_cast<MakeView*>(parent))
                    machine->changeStep(MAKE_STEP_MOLD);
            });
            break;
        }
        default:
            break;
    }
}

void MakeRouMianView::pour(const RouMianIngredient& ingredient) {
    Node* inBowl = part("wan/" + ingredient.bowlChild);
    // Without the bowl child nothing is poured, and the step doesn't move on either.
    if (!inBowl)
        return;
    if (!ingredient.trayTick.empty() && tray_)
        tray_->showTick(ingredient.trayTick);
    if (!ingredient.onceSound.empty())
        sounds()->onPlayEffect(ingredient.onceSound.c_str());
    if (!ingredient.loopSound.empty())
        sounds()->onPlayLoopEffect(ingredient.loopSound);
    // Made visible at the start of the pour, not at its end, so the ingredient counts as being in
    // the bowl while it is still fading in.
    inBowl->setVisible(true);
    inBowl->setOpacity(0);
    inBowl->runAction(engine::FadeTo::create(ingredient.seconds, 255));

    Node* animation = VexoReaderManager::getActionNodeFromStudio(ingredient.animation, ALIGN_NONE,
                                                                 SCALE_NONE, false);
    getUINode()->addChild(animation);
    // Copied because the callback runs long after the call: the rows passed in here are
    // temporaries that are gone by then, and a captured reference would dangle.
    const std::string loop = ingredient.loopSound;
    const int next = ingredient.nextStep;
    animation->runAction(
        engine::Sequence::create(engine::DelayTime::create(ingredient.seconds),
                                 engine::CallFunc::create([this, animation, loop, next] {
                                     animation->removeFromParent();
                                     if (!loop.empty())
                                         sounds()->onStopLoopEffect(loop);
                                     // Flour and milk name their next step. The ingredients of
                                     // page 3 come in any order, so each of them ends with a check
                                     // of the whole bowl instead.
                                     if (next != 0)
                                         changeStep(static_cast<MAKE_ROUMIAN_STEP>(next));
                                     else
                                         decodeJiaoBan();
                                 }),
                                 nullptr));
}

void MakeRouMianView::addMianFenAction(int kind) {
    pour(MakeRouMianTable::ingredient("mianfen", kind));
}
void MakeRouMianView::addNiuNaiAction(int kind) {
    pour(MakeRouMianTable::ingredient("niunai", kind));
}
void MakeRouMianView::addHuangYouAction() {
    pour(MakeRouMianTable::ingredient("huangyou", 0));
}
void MakeRouMianView::addTangAction() {
    pour(MakeRouMianTable::ingredient("tang", 0));
}
void MakeRouMianView::addQiaoKeLiAction() {
    pour(MakeRouMianTable::ingredient("qiaokeli", 0));
}

// The egg takes two stages: dropping it over the bowl only sets it out with a hand pointing at it,
// and tapping it leads to addJiDanAction(), which pours it.
void MakeRouMianView::addJiDan() {
    Node* egg = part("jidan");
    if (!egg)
        return;
    egg->setVisible(true);
    VexoEffectManager::getInstance()->addDressUpPar(egg);
    VexoEffectManager::getInstance()->playToBigToSmall(egg);
    hands()->addClickHead(egg, HEADPOSITION_CENTER, "");
    if (tray_)
        tray_->showTick("jidan");
}

void MakeRouMianView::addJiDanAction() {
    // The whole egg disappears as its cracking animation starts.
    show(part("jidan"), false);
    pour(MakeRouMianTable::ingredient("jidan", 0));
}

void MakeRouMianView::decodeJiaoBan() {
    auto in = [this](const char* name) {
        Node* node = part(std::string("wan/") + name);
        return node && node->isVisible();
    };
    const VexoData* data = VexoData::getInstance();
    // Chocolate is required only when an order asks for dough colour 2; otherwise egg, butter and
    // sugar are enough.
    const bool chocolate = data->getSelectModel() == 2 && data->getXuQiuTianQuanYanSe() == 2;
    // The test looks at visibility, so a pour still running counts. If butter (0.5 s) is added
    // just after sugar (2 s) as the last ingredient, the end of the butter already moves the
    // station on, and the end of the sugar then changes nothing.
    if (in("jidan") && in("huangyou") && in("tang") && (!chocolate || in("qiaokeli")))
        changeStep(ROUMIAN_STEP_SWITCH);
}

void MakeRouMianView::addJiaoBanAction() {
    if (Node* light = part("lvdeng")) {
        light->setVisible(true);
        light->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::FadeTo::create(0.3f, 100), engine::FadeTo::create(0.3f, 255), nullptr)));
    }
    if (Node* bowl = part("wan")) {
        for (const auto& child : bowl->getChildren()) {
            // The two batter nodes are left out because the sequences below control when they
            // appear.
            if (child->getName() != "jiaobanmian" && child->getName() != "mianhu")
                child->setVisible(false);
        }
    }
    Node* knob = part("kaiguan");
    Node* on = part("kai");
    // The knob slides to the place of "kai", which serves as the marker of the switched-on
    // position.
    if (knob && on)
        knob->runAction(engine::MoveTo::create(0.5f, on->getPosition()));
    if (Node* blade = part("jiaobanjiqi"))
        blade->runAction(fiveTurns(blade));
    Node* mixing = part("wan/jiaobanmian");
    if (mixing) {
        mixing->setVisible(true);
        mixing->runAction(fiveTurns(mixing));
    }
    sounds()->onPlayLoopEffect("jiaobanji.mp3");

    if (Node* mixed = part("wan/mianhu")) {
        // At 2 s the turning mixture gives way to the finished batter, which then shrinks to
        // nothing within a second as it runs out of the bowl.
        mixed->runAction(engine::Sequence::create(engine::DelayTime::create(2.0f),
                                                  engine::CallFunc::create([mixed, mixing] {
                                                      sounds()->onStopLoopEffect("jiaobanji.mp3");
                                                      show(mixing, false);
                                                      mixed->setVisible(true);
                                                  }),
                                                  engine::ScaleTo::create(1.0f, 0), nullptr));
    }
    Node* batter = part("mianhu");
    Node* stream = part("mianliu");
    if (batter) {
        // Keeps time with the bowl's sequence: both wait 2 s, then the batter in the machine grows
        // from 0 to full size during the same second in which the bowl empties. At 3 s the stream
        // is hidden and kneading begins, so the two delays have to be changed together.
        batter->runAction(engine::Sequence::create(
            engine::DelayTime::create(2.0f), engine::CallFunc::create([batter, stream] {
                batter->setScale(0);
                batter->setVisible(true);
                show(stream);
            }),
            engine::ScaleTo::create(1.0f, 1), engine::CallFunc::create([this, stream] {
                show(stream, false);
                changeStep(ROUMIAN_STEP_KNEAD);
            }),
            nullptr));
    }
}

void MakeRouMianView::addRouMianAction() {
    // The finger may keep moving on the handle after the dough is done; this check stops those
    // moves from kneading on in the gate step.
    if (step_ != ROUMIAN_STEP_KNEAD)
        return;
    // Progress goes by touch moves and not by time: every call turns the handle 5 degrees and
    // advances the arm, the batter and the dough by one notch.
    if (Node* handle = part("xuanzhuan"))
        handle->setRotation(handle->getRotation() - 5);
    if (Node* arm = part("roumianqi")) {
        // The arm's opacity doubles as its direction: 255 means turning towards -8 degrees, 254
        // back towards 30. Starting at 0 with opacity 255, four calls reach -8 and flip it, and 19
        // more reach 30 and flip it again. Fading this node for any other reason would upset the
        // swing.
        if (arm->getOpacity() == 255) {
            arm->setRotation(arm->getRotation() - 2);
            if (arm->getRotation() <= -8)
                arm->setOpacity(254);
        } else {
            arm->setRotation(arm->getRotation() + 2);
            if (arm->getRotation() >= 30)
                arm->setOpacity(255);
        }
    }
    if (Node* batter = part("mianhu")) {
        const int o = batter->getOpacity();
        // Stops at 0; a plain subtraction at opacity 1 would wrap round to 255 in the unsigned
        // byte and bring the batter back.
        batter->setOpacity(static_cast<uint8_t>(o <= 2 ? 0 : o - 2));
    }
    Node* dough = part("miantuan");
    if (!dough)
        return;
    const int o = dough->getOpacity();
    // Capped for the same reason, as 254 + 2 would wrap to 0. From 0 the values run 2, 4 and so on
    // to 254, then 255, so 128 calls finish the kneading.
    dough->setOpacity(static_cast<uint8_t>(o < 253 ? o + 2 : 255));
    Node* bar = part("jindutiao");
    if (bar) {
        // The bar shows the dough's opacity as a percentage: 51 of 255 gives 20.
        if (auto* loading = VexoNodeFinder::getChild<engine::LoadingBar>(bar, "loading"))
            loading->setPercent(static_cast<float>(dough->getOpacity()) / 255.0f * 100.0f);
    }
    // Needs exactly 255, which the cap above guarantees will be reached.
    if (dough->getOpacity() == 255) {
        show(bar, false);
        changeStep(ROUMIAN_STEP_GATE);
    }
}

void MakeRouMianView::addChuMianAction() {
    sounds()->onPlayEffect("kaizhamen.mp3");
    if (Node* gate = part("zhamen_kai")) {
        gate->runAction(engine::Spawn::create(
            engine::ScaleTo::create(0.5f, 1.4f),
            engine::MoveTo::create(0.5f, Vec2(gate->getPositionX(), 487.4f)), nullptr));
    }
    Node* dough = part("miantuan");
    if (!dough)
        return;
    // The half-second wait matches the opening of the gate. The dough then moves to height 410,
    // across to x 540, and the station is done 1.5 s after the tap.
    dough->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f),
        engine::MoveTo::create(0.5f, Vec2(dough->getPositionX(), 410)),
        engine::MoveTo::create(0.5f, Vec2(540, 410)),
        engine::CallFunc::create([this] { changeStep(ROUMIAN_STEP_DONE); }), nullptr));
}

bool MakeRouMianView::reportStep(VexoStepReport* out) const {
    return MakeStation::report(out, step_);
}

bool MakeRouMianView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Cleared even when the view is closing, so no old target survives into the later touch
    // events.
    setClickNode(nullptr);
    if (getIsClose())
        return true;
    const Vec2 at = touch->getLocation();
    Node* knob = part("kaiguan");
    // The egg is tested without regard to the step and ahead of the other targets.
    if (getIsClickNode(part("jidan"), at)) {
        hands()->removeClickHead();
        setClickNode(part("jidan"));
    } else if (step_ == ROUMIAN_STEP_SWITCH && getIsClickNode(knob, at) &&
               knob->getOpacity() == 255) {
        // The starting point is kept so that the release can measure how far the finger has
        // travelled.
        switchStart_ = at;
        hands()->removeMoveHead(MOVEHEAD_REMOVE);
        setClickNode(knob);
    } else if (step_ == ROUMIAN_STEP_GATE && getIsClickNode(part("zhamen_kai"), at)) {
        hands()->removeClickHead();
        setClickNode(part("zhamen_kai"));
    } else if (step_ == ROUMIAN_STEP_KNEAD && getIsClickNode(part("xuanzhuan"), at)) {
        hands()->removeCircleHead();
        setClickNode(part("xuanzhuan"));
    }
    return true;
}

void MakeRouMianView::onTouchMoved(engine::Touch*, engine::Event*) {
    if (getIsClose())
        return;
    // Once the handle has been grabbed, each move kneads, wherever the finger goes; its position
    // isn't tested again.
    if (getClickNode() && getClickNode()->getName() == "xuanzhuan")
        addRouMianAction();
}

void MakeRouMianView::onTouchEnded(engine::Touch* touch, engine::Event*) {
    Node* clicked = getClickNode();
    setClickNode(nullptr);
    if (getIsClose() || !clicked)
        return;
    const std::string& name = clicked->getName();
    if (name == "jidan") {
        addJiDanAction();
    } else if (name == "kaiguan") {
        // The distance is given in design units and scaled to the screen: at a scale of 0.5 the
        // finger has to travel half as many screen units.
        const float swipe =
            kSwipeUnits * VexoScreenManager::getInstance()->getScreenSmallScale(680, 1024);
        // Only a swipe to the right counts, measured from touch to release. A shorter one leaves
        // the knob at opacity 255, so the player can try again.
        if (touch->getLocation().x - switchStart_.x >= swipe) {
            clicked->setOpacity(254);
            addJiaoBanAction();
        }
    } else if (name == "zhamen_kai") {
        addChuMianAction();
    }
}
