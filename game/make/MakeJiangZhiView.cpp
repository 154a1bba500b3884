/*
 * Runs the station where a ring is glazed, topped and then finished or thrown away, all by
 * dragging. onTouchBegan() picks the drag that step_ allows, onTouchMoved() pours a topping as
 * soon as it reaches the ring, and onTouchEnded() decides where a released ring goes. The chosen
 * tags are stored in VexoData before the animations that draw them start, and the call-backs of
 * those animations move step_ on. ringAtRest() keeps the ring from being picked up during motion
 * or a pour, and finished_ ends all input once the ring is on the board.
 */
#include "game/make/MakeJiangZhiView.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeTo.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/RotateTo.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/frame/Director.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/achievement/AchievementManager.h"
#include "game/make/MakeDuiBiView.h"
#include "game/make/MakeJiangZhiTable.h"
#include "game/make/MakeStation.h"
#include "game/make/MakeView.h"
#include "game/state/VexoData.h"
#include "game/view/VexoHeadManager.h"
#include "game/view/VexoNodeFinder.h"
#include "game/view/VexoReaderManager.h"
#include "game/view/VexoSoundManager.h"
#include "game/view/ViewCreate.h"

using engine::Node;
using engine::Vec2;

namespace {

// The name of a running pour's animation on the UI node, and the tag of a layer's fade.
constexpr const char* kPourName = "cailiao_animate";
constexpr int kFadeTag = 5701;

VexoHeadManager* hands() {
    return VexoHeadManager::getInstance();
}

float windowWidth() {
    return engine::Director::getInstance()->getWinSize().width;
}

// `node`'s position in the space of `other`'s parent.
Vec2 positionBeside(Node* node, Node* other) {
    // The detour through world space is needed because the two nodes may have different parents. A
    // node without a parent has its position taken as a world position.
    const Vec2 world = node->getParent()
                           ? node->getParent()->convertToWorldSpace(node->getPosition())
                           : node->getPosition();
    return other->getParent() ? other->getParent()->convertToNodeSpace(world) : world;
}

}  // namespace

MakeJiangZhiView* MakeJiangZhiView::create() {
    return initView(new MakeJiangZhiView());
}

Node* MakeJiangZhiView::ui(const std::string& name) const {
    return MakeStation::part(this, name);
}

void MakeJiangZhiView::onRun() {
    MakeStation::loadPanel(this, "jiangzhi_view", "jiqi_zhuangshi.csb");

    onZhanJiang();
    Node* donut = ring();
    // This overload draws the ring into the node. The one without arguments, run by the timer
    // below, resets the glaze and toppings and slides the ring in.
    SaveFaceView::addTianTianQuan(donut);
    if (donut) {
        donut->setVisible(false);
        // Must be read before the first slide moves the ring, since each fresh ring slides back to
        // this point.
        ringHome_ = donut->getPosition();
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                       engine::CallFunc::create([this] { addTianTianQuan(); }),
                                       nullptr));

    AchievementManager* achievements = AchievementManager::getInstance();
    for (const char* panel : {"jiang", "cailiao"}) {
        if (Node* p = ui(panel)) {
            for (const auto& item : p->getChildren())
                achievements->addAchievementNodeLock(item.get());
        }
    }
}

// Pours are counted apart because their timer runs on the hand and their fade on a layer, so
// neither shows among the ring's own actions.
bool MakeJiangZhiView::ringAtRest() const {
    Node* donut = ring();
    return donut && pours_ == 0 && donut->getNumberOfRunningActions() == 0;
}

void MakeJiangZhiView::addTianTianQuan() {
    VexoData* data = VexoData::getInstance();
    // Cleared before the layers are redrawn below, since those calls are handed nothing but the
    // node.
    data->setTianQuanCaiLiao1(0);
    data->setTianQuanCaiLiao2(0);
    data->setTianQuanJiang(0);
    Node* donut = ring();
    if (!donut)
        return;
    addJiangZhi(donut);
    addCaiLiao1(donut);
    addCaiLiao2(donut);
    donut->setVisible(true);
    donut->setOpacity(255);
    // Just x changes here, so the ring must already stand at its home height. That is why
    // addReng() puts it back before calling.
    donut->setPositionX(MakeJiangZhiTable::kRingInX);
    donut->runAction(engine::Sequence::create(
        engine::MoveTo::create(MakeJiangZhiTable::kRingInSeconds, ringHome_),
        engine::CallFunc::create([this] {
            // Brings the pots back when the previous ring was thrown away during the toppings.
            // addReng() has reset step_ to the start, so the change that follows is not skipped as
            // a repeat, even if that ring was still at the glaze step.
            onZhanJiang();
            changeStep(JIANGZHI_STEP_GLAZE);
        }),
        nullptr));
}

void MakeJiangZhiView::guide(const std::string& panel, const std::string& name, int orderedTag,
                             bool toRing) {
    Node* p = ui(panel);
    // A panel that slides in while the ring goes onto the board brings no hand any more.
    if (!p || finished_)
        return;
    // Mode 2 is making to an order, the same test that makes addHao() open the comparison.
    const bool toOrder = VexoData::getInstance()->getSelectModel() == 2;
    for (const auto& item : p->getChildren()) {
        // With an order for drizzle 3, the "cailiao1" item tagged 3 gets a hand and the others are
        // passed over. Without an order the first item of that name is enough, and the loop
        // returns after it.
        if (item->getName() != name || (toOrder && item->getTag() != orderedTag))
            continue;
        if (toRing)
            hands()->addMoveHead(item.get(), ring(), "");
        else
            hands()->addMoveHead(ring(), item.get(), "");
        if (!toOrder)
            return;
    }
}

void MakeJiangZhiView::changeStep(JIANGZHI_STEP step) {
    if (step == step_)
        return;
    // Set before the switch, so that whatever the guides start already sees the new step.
    step_ = step;
    const VexoData* data = VexoData::getInstance();
    switch (step) {
        case JIANGZHI_STEP_GLAZE:
            guide("jiang", "jiang", data->getXuQiuTianQuanJiang(), false);
            break;
        case JIANGZHI_STEP_TOPPING1:
            // No hand is asked for here: onCaiLiao() does that once the topping panel has arrived.
            onCaiLiao();
            break;
        case JIANGZHI_STEP_TOPPING2:
            guide("cailiao", "cailiao2", data->getXuQiuTianQuanCaiLiao2(), true);
            break;
        case JIANGZHI_STEP_FINISH:
            if (!finished_)
                hands()->addMoveHead(ring(), ui("ban"), "");
            break;
        default:
            break;
    }
}

void MakeJiangZhiView::onZhanJiang() {
    if (Node* pots = ui("jiang"))
        pots->setVisible(true);
    if (Node* toppings = ui("cailiao"))
        toppings->setVisible(false);
}

// Swaps the panels by sliding both one window width to the left. With a window 640 wide and both
// panels at x = 100, the pots travel to -540 while the toppings start at 740 and end at 100.
void MakeJiangZhiView::onCaiLiao() {
    const float w = windowWidth();
    if (Node* pots = ui("jiang")) {
        const Vec2 at = pots->getPosition();
        pots->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, Vec2(at.x - w, at.y)),
                                                 engine::CallFunc::create([pots, at] {
                                                     // Put back in place while being hidden, so that
                                                     // onZhanJiang() has to do no more than make the
                                                     // panel visible for the next ring.
                                                     pots->setPosition(at);
                                                     pots->setVisible(false);
                                                 }),
                                                 nullptr));
    }
    Node* toppings = ui("cailiao");
    if (!toppings)
        return;
    toppings->setVisible(true);
    const Vec2 q = toppings->getPosition();
    toppings->setPositionX(q.x + w);
    toppings->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.5f, q), engine::CallFunc::create([this, toppings] {
            // The toppings give a short wiggle and the hand appears now, when the panel has come
            // to rest and the items are where the hand should point.
            for (const auto& item : toppings->getChildren()) {
                item->runAction(engine::Sequence::create(engine::RotateTo::create(0.2f, -15),
                                                         engine::RotateTo::create(0.2f, 0),
                                                         nullptr));
            }
            guide("cailiao", "cailiao1", VexoData::getInstance()->getXuQiuTianQuanCaiLiao1(), true);
        }),
        nullptr));
}

// Shows the ring at half size over the pot, squeezes its width to zero, opens it again with the
// new glaze and sends it home: three parts of 0.3 s, 0.9 s in all. The glaze tag must be stored
// before this is called.
void MakeJiangZhiView::addZhanJiangAction(Node* pot) {
    Node* donut = ring();
    if (!donut || !pot)
        return;
    donut->setVisible(true);
    donut->setScale(0.5f);
    // Read before the ring jumps to the pot, as the last part of the dip returns here. It is the
    // true home because a drag starts only from a ring at rest.
    const Vec2 home = donut->getPosition();
    donut->setPosition(positionBeside(pot, donut));
    const float part = MakeJiangZhiTable::kDipPartSeconds;
    donut->runAction(engine::Sequence::create(
        engine::ScaleTo::create(part, 0, 0.5f),
        engine::CallFunc::create([this, donut] { addJiangZhi(donut); }),
        engine::ScaleTo::create(part, 0.5f), engine::MoveTo::create(part, home),
        engine::CallFunc::create([this, donut] {
            donut->setScale(1);
            // A further dip during the first topping step changes the glaze alone. Sliding the
            // panels again would bring the toppings in a second time.
            if (step_ != JIANGZHI_STEP_TOPPING1) {
                step_ = JIANGZHI_STEP_TOPPING1;
                onCaiLiao();
            }
        }),
        nullptr));
}

void MakeJiangZhiView::addCaiLiaoAction() {
    Node* topping = getDropNode();
    Node* donut = ring();
    if (!topping || !donut)
        return;
    // The ring's own name matches no row, so a dragged ring ends here without a pour.
    const JiangZhiPour pour = MakeJiangZhiTable::pourOf(topping->getName());
    if (pour.layer.empty())
        return;
    // Each start of the looping sound needs one stop, given by the call-back at the end of the
    // pour or by cancelPours().
    VexoSoundManager::getInstance()->onPlayLoopEffect(pour.sound);
    // The layer is drawn complete from the stored tag, then made transparent and faded in over the
    // length of the pour.
    if (pour.step == JIANGZHI_STEP_TOPPING1)
        addCaiLiao1(donut);
    else
        addCaiLiao2(donut);
    if (Node* layer = VexoNodeFinder::getChild(donut, pour.layer)) {
        // A second pour of the same row starts the fade again.
        layer->stopActionByTag(kFadeTag);
        layer->setOpacity(0);
        engine::Action* fade = engine::FadeTo::create(MakeJiangZhiTable::kPourSeconds, 255);
        fade->setTag(kFadeTag);
        layer->runAction(fade);
    }

    Node* hand =
        VexoReaderManager::getActionNodeFromStudio(pour.animation, ALIGN_NONE, SCALE_NONE, true);
    // cancelPours() finds running pours by this name among the UI node's children, so the hand has
    // to be added there and keep it.
    hand->setName(kPourName);
    getUINode()->addChild(hand);
    if (auto* held = VexoNodeFinder::getChild<engine::Sprite>(hand, "cailiao")) {
        // The hand shows the topping being dragged by taking the texture of the drag's copy, so
        // the pour has to start while that copy exists.
        if (engine::Sprite* copy = getDropingView())
            held->setTexture(copy->getTexture());
        if (pour.step == JIANGZHI_STEP_TOPPING2) {
            if (auto* par = VexoNodeFinder::getChild<engine::ParticleSystem>(held, "par"))
                par->initWithFile(MakeJiangZhiTable::sprinkleParticle(topping->getTag()));
        }
    }
    // From here until the call-back the ring cannot be picked up. Pours may overlap, hence a count
    // and not a flag.
    ++pours_;
    // Only the pour of the step still running moves the station on: a second drizzle poured
    // before the first has finished must not skip the sprinkles.
    hand->runAction(
        engine::Sequence::create(engine::DelayTime::create(MakeJiangZhiTable::kPourSeconds),
                                 engine::CallFunc::create([this, pour] {
                                     VexoSoundManager::getInstance()->onStopLoopEffect(pour.sound);
                                     // Lowered before the step moves on, so the last pour leaves
                                     // the count at zero when the next guide appears.
                                     --pours_;
                                     if (step_ == pour.step)
                                         changeStep(pour.next);
                                 }),
                                 engine::RemoveSelf::create(), nullptr));
}

// Removing a hand also ends its timer, so the call-back that would stop the sound, lower pours_
// and change the step no longer comes. Sound and count are therefore put right here, and step_
// stays as it is.
void MakeJiangZhiView::cancelPours() {
    Node* root = getUINode();
    // Overlapping pours share one name, so the search repeats until it finds none.
    while (Node* hand = root ? root->getChildByName(kPourName) : nullptr)
        root->removeChild(hand, true);
    // pours_ does not tell which row each pour belongs to, so both sounds are stopped once per
    // pour: two pours give two stops of each.
    for (int n = 0; n < pours_; ++n) {
        // The pours of both rows may run; each stops its own looping sound.
        VexoSoundManager::getInstance()->onStopLoopEffect("jijiang.mp3");
        VexoSoundManager::getInstance()->onStopLoopEffect("satang.mp3");
    }
    pours_ = 0;
    if (Node* donut = ring()) {
        for (const char* layer : {"cailiao1", "cailiao2"}) {
            if (Node* l = VexoNodeFinder::getChild(donut, layer)) {
                // A fade cut short would leave the topping half transparent, so the layer is set
                // to full opacity before the ring is captured.
                l->stopActionByTag(kFadeTag);
                l->setOpacity(255);
            }
        }
    }
}

void MakeJiangZhiView::addReng() {
    hands()->removeMoveHead(MOVEHEAD_REMOVE);
    Node* donut = ring();
    Node* bin = ui("reng");
    if (!donut || !bin)
        return;
    // Until the clean ring is in, neither toppings nor the bin's guide belong to this ring.
    step_ = JIANGZHI_STEP_START;
    donut->setVisible(true);
    donut->setOpacity(255);
    // Kept so that the ring can return to it after sliding off to the left from the bin.
    const Vec2 home = donut->getPosition();
    const Vec2 at = positionBeside(bin, donut);
    donut->setPosition(at);
    donut->runAction(
        engine::Sequence::create(engine::MoveTo::create(MakeJiangZhiTable::kOutSeconds,
                                                        Vec2(at.x - windowWidth() / 2, at.y)),
                                 engine::CallFunc::create([this, donut, home] {
                                     // Goes home hidden before the fresh ring is set up:
                                     // addTianTianQuan() sets x alone and would otherwise keep the
                                     // height of the bin.
                                     donut->setPosition(home);
                                     donut->setVisible(false);
                                     addTianTianQuan();
                                 }),
                                 nullptr));
}

// Finishes the ring in a fixed order: hands and pours are cleared first, then the ring is shown on
// the board and saved, and after that it slides out and the view closes. Saving earlier could
// catch a topping still fading in.
void MakeJiangZhiView::addHao() {
    hands()->removeMoveHead(MOVEHEAD_REMOVE);
    cancelPours();
    // Set ahead of the slide, so touches and late guides are already ignored while the ring
    // leaves.
    finished_ = true;
    Node* donut = ring();
    Node* board = ui("ban");
    if (!donut || !board)
        return;
    donut->setVisible(true);
    donut->setPosition(MakeJiangZhiTable::kBoardX, positionBeside(board, donut).y);
    auto* machine = dynamic_cast<MakeView*>(getParent());
    // Donut number 1, or a parent that is not a MakeView, takes onSaveTianTianQuan1(); numbers
    // from 2 on take the other.
    if (machine && machine->getDonutNumber() > 1)
        onSaveTianTianQuan2();
    else
        onSaveTianTianQuan1();
    donut->runAction(engine::Sequence::create(
        engine::MoveTo::create(MakeJiangZhiTable::kOutSeconds,
                               Vec2(MakeJiangZhiTable::kBoardOutX, donut->getPositionY())),
        engine::CallFunc::create([this] {
            MakeStation::close(this, [](MakeView* machine) {
                // To an order the machine is not told it is done yet: the comparison view sends
                // MAKE_STEP_DONE when it closes. Otherwise that step is set here.
                if (VexoData::getInstance()->getSelectModel() == 2) {
                    if (MakeDuiBiView* compare = MakeDuiBiView::create())
                        machine->addSUINode(compare, ADD_UI_WHOLE);
                } else {
                    machine->changeStep(MAKE_STEP_DONE);
                }
            });
        }),
        nullptr));
}

bool MakeJiangZhiView::reportStep(VexoStepReport* out) const {
    return MakeStation::report(out, step_);
}

bool MakeJiangZhiView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    setClickNode(nullptr);
    if (getIsClose() || finished_)
        return true;
    const Vec2 at = touch->getLocation();
    // The ring is tested before the toppings. A touch on a ring that is moving or being poured
    // onto is claimed but starts no drag, nor does it fall through to a topping beneath.
    if (getIsClickNode(ring(), at)) {
        if (ringAtRest()) {
            hands()->removeMoveHead(MOVEHEAD_REMOVE);
            setDropNode(ring());
            onDropBegin(touch, "reader", false, false);
        }
        return true;
    }
    Node* toppings = ui("cailiao");
    // Outside the two topping steps the row is empty and no topping can be picked up. At the first
    // topping step it is "cailiao1", so sprinkles stay put.
    const std::string row = MakeJiangZhiTable::pourAt(step_).layer;
    if (!toppings || row.empty())
        return true;
    for (const auto& item : toppings->getChildren()) {
        // Locked toppings are passed over, and the first unlocked one under the finger takes the
        // drag.
        if (item->getName() != row || !getIsClickNode(item.get(), at) ||
            AchievementManager::getInstance()->getAchievementNodeIsLock(item.get()))
            continue;
        hands()->removeMoveHead(MOVEHEAD_REMOVE);
        setDropNode(item.get());
        onDropBegin(touch, "", false, false);
        break;
    }
    return true;
}

void MakeJiangZhiView::onTouchMoved(engine::Touch* touch, engine::Event*) {
    Node* drop = getDropNode();
    engine::Sprite* copy = getDropingView();
    if (!drop || !copy)
        return;
    // A topping pours only during its own row's step.
    const JiangZhiPour pour = MakeJiangZhiTable::pourOf(drop->getName());
    // A dragged ring has an empty layer and simply follows the finger. The test for a visible copy
    // limits a drag to one pour, since the copy is hidden as soon as the pour starts.
    if (!pour.layer.empty() && pour.step == step_ && copy->isVisible() && !finished_ &&
        getIsClickNode(ring(), touch->getLocation())) {
        VexoData* data = VexoData::getInstance();
        // The tag is stored first because addCaiLiaoAction() draws the layer from the stored
        // value.
        if (pour.step == JIANGZHI_STEP_TOPPING1)
            data->setTianQuanCaiLiao1(drop->getTag());
        else
            data->setTianQuanCaiLiao2(drop->getTag());
        addCaiLiaoAction();
        copy->setVisible(false);
        return;
    }
    onDropMove(touch);
}

void MakeJiangZhiView::onTouchEnded(engine::Touch* touch, engine::Event*) {
    Node* drop = getDropNode();
    if (!drop)
        return;
    engine::Sprite* copy = getDropingView();
    // A released topping has no target here, as it pours while moving; it goes straight to
    // onDropEnd().
    if (drop == ring() && copy && copy->isVisible()) {
        const Vec2 at = touch->getLocation();
        Node* pot = nullptr;
        if (Node* pots = ui("jiang")) {
            for (const auto& item : pots->getChildren()) {
                // A locked pot does not take the ring, so the search goes on to the next pot and,
                // failing that, to the bin and the board.
                if (item->getName() == "jiang" && getIsClickNode(item.get(), at) &&
                    !AchievementManager::getInstance()->getAchievementNodeIsLock(item.get())) {
                    pot = item.get();
                    break;
                }
            }
        }
        // One place takes the ring: the first pot under the finger, else the bin, else the
        // board.
        if (pot) {
            // Stored before the dip, whose middle part redraws the glaze layer.
            VexoData::getInstance()->setTianQuanJiang(pot->getTag());
            addZhanJiangAction(pot);
            copy->setVisible(false);
        } else if (getIsClickNode(ui("reng"), at)) {
            copy->setVisible(false);
            addReng();
        } else if (getIsClickNode(ui("ban"), at)) {
            copy->setVisible(false);
            addHao();
        }
    }
    // Runs after each outcome, including a ring dropped on nothing, so that the drag is closed in
    // one place.
    onDropEnd(touch);
}
