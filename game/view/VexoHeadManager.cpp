/*
 * Shows the guiding hands and rings on the effect layer and decides when a hint that was already
 * given may appear again. Each hint is found and removed by its node name, so the names set here
 * must match those in the remove methods and in the idle timer. The add methods convert node
 * positions to world coordinates once, at the call, and the hint does not follow a node that moves
 * later. A keyed hint passes through applyKeyRule(), which shows it at once or hides it until the
 * 5 s idle timer fires.
 */
#include "game/view/VexoHeadManager.h"

#include "engine/action/Animate.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeTo.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Place.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/core/ResetRegistry.h"
#include "engine/frame/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/frame/VexoScreenManager.h"
#include "game/view/VexoEffectLayer.h"

using engine::Node;
using engine::Vec2;

namespace {

VexoHeadManager* gInstance = nullptr;
const engine::ResetRegistry::Entry kReset(engine::ResetStage::State, "VexoHeadManager",
                                          [] { VexoHeadManager::resetInstance(); });
// Above the particles, which the effect layer adds at 0.
constexpr int kHintZ = 101;

float smallScale() {
    return VexoScreenManager::getInstance()->getScreenSmallScale(680, 1024);
}

// The point must be in the space of the node's parent, as getPosition() is, not in the node's own
// space.
Vec2 toWorld(Node* node, const Vec2& inParent) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(inParent) : inParent;
}

}  // namespace

VexoHeadManager* VexoHeadManager::getInstance() {
    if (!gInstance)
        gInstance = new VexoHeadManager();
    return gInstance;
}

void VexoHeadManager::resetInstance() {
    delete gInstance;
    gInstance = nullptr;
}

// Returns the world position of a chosen spot on the node; an unlisted position value means the
// node's anchor point, and a null node gives a default Vec2.
Vec2 VexoHeadManager::getHeadPoint(Node* node, int position) {
    if (!node)
        return Vec2();
    Vec2 f;
    switch (position) {
        case HEADPOSITION_LEFT_BOTTOM:
            f = Vec2(0, 0);
            break;
        case HEADPOSITION_RIGHT_CENTER:
            f = Vec2(1, 0.5f);
            break;
        case HEADPOSITION_CENTER:
            f = Vec2(0.5f, 0.5f);
            break;
        default:
            return toWorld(node, node->getPosition());
    }
    const Vec2& a = node->getAnchorPoint();
    const engine::Size& s = node->getContentSize();
    // Steps from the anchor to the wanted fraction of the size. With anchor (0.5, 0.5), size 100 x
    // 40 and scale 2, the right centre is (1 - 0.5) * 100 * 2 = 100 to the right and 0 up.
    // Rotation is not taken into account.
    const Vec2 p = node->getPosition() + Vec2((f.x - a.x) * s.width * node->getScaleX(),
                                              (f.y - a.y) * s.height * node->getScaleY());
    return toWorld(node, p);
}

// Starts the 5 s wait, or starts it over if it is already running. The timer node is made on first
// need and then reused; without a running scene to hold it, nothing is started.
void VexoHeadManager::addToolTime() {
    if (!idleTimer_) {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene)
            return;
        idleTimer_ = Node::create();
        scene->addChild(idleTimer_.get());
    }
    idleTimer_->stopAllActions();
    idleTimer_->runAction(
        engine::Sequence::create(engine::DelayTime::create(5.0f), engine::CallFunc::create([] {
                                     VexoEffectLayer* layer = VexoEffectLayer::getInstance();
                                     // The moving hand is only marked here, with opacity 1. Shown
                                     // at once, it could appear in the middle of its way; the
                                     // callback in its lap sees the mark and shows it back at the
                                     // start.
                                     if (Node* move = layer->getChildByName("move_head"))
                                         move->setOpacity(1);
                                     if (Node* click = layer->getChildByName("click_head"))
                                         click->setVisible(true);
                                 }),
                                 nullptr));
}

void VexoHeadManager::removeToolTime() {
    if (idleTimer_)
        idleTimer_->stopAllActions();
}

// An empty key shows the hint and leaves lastKey_ alone. A key that differs from the last one
// shows it and is remembered; the same key again hides it for 5 s. For the keys "a", "a", "b" the
// hint is shown, delayed, shown.
void VexoHeadManager::applyKeyRule(Node* hint, const std::string& key) {
    if (key.empty()) {
        hint->setVisible(true);
        return;
    }
    if (key != lastKey_) {
        lastKey_ = key;
        hint->setVisible(true);
        return;
    }
    hint->setVisible(false);
    addToolTime();
}

engine::Sprite* VexoHeadManager::makeHand(const char* picture, const char* name,
                                          const Vec2& anchor) {
    engine::Sprite* hand = engine::Sprite::create(picture);
    hand->setName(name);
    hand->setAnchorPoint(anchor);
    hand->setScale(smallScale());
    return hand;
}

// Replaces any click or moving hand, so only one of the two is on the layer afterwards.
void VexoHeadManager::addClickHead(Node* node, int position, const std::string& key) {
    removeToolTime();
    removeClickHead();
    removeMoveHead(MOVEHEAD_REMOVE);
    engine::Sprite* hand = makeHand("head_click1.png", "click_head", Vec2(0.25f, 0.7f));
    VexoEffectLayer::getInstance()->addChild(hand, kHintZ);
    hand->setPosition(getHeadPoint(node, position));
    hand->runAction(engine::RepeatForever::create(
        engine::Animate::create({"head_click1.png", "head_click2.png"}, 0.3f)));
    // Has to stay last: the key rule may start the idle timer, which the removals at the top would
    // stop again.
    applyKeyRule(hand, key);
}

void VexoHeadManager::removeClickHead() {
    VexoEffectLayer::getInstance()->removeChildByName("click_head", true);
}

void VexoHeadManager::addMoveHead(const Vec2& from, const Vec2& to, const std::string& key) {
    removeToolTime();
    removeClickHead();
    removeMoveHead(MOVEHEAD_REMOVE);
    engine::Sprite* hand = makeHand("head_move.png", "move_head", Vec2(0, 1));
    hand->setPosition(from);
    engine::Sprite* raw = hand;
    // One lap is a 1 s glide, a jump back to the start and the check for the idle timer's mark.
    // The laps go on while the hand is hidden, which is what lets it come back. The raw pointer is
    // valid because the action runs on the hand itself.
    hand->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveTo::create(1.0f, to), engine::Place::create(from),
                                 engine::CallFunc::create([raw] {
                                     // The idle timer's mark: the hand shows itself at the start of
                                     // its next lap.
                                     if (raw->getOpacity() == 1) {
                                         raw->setOpacity(255);
                                         raw->setVisible(true);
                                     }
                                 }),
                                 nullptr)));
    VexoEffectLayer::getInstance()->addChild(hand, kHintZ);
    applyKeyRule(hand, key);
}

void VexoHeadManager::addMoveHead(Node* from, const Vec2& to, const std::string& key) {
    addMoveHead(getHeadPoint(from, HEADPOSITION_CENTER), to, key);
}

void VexoHeadManager::addMoveHead(Node* from, Node* to, const std::string& key) {
    addMoveHead(getHeadPoint(from, HEADPOSITION_CENTER), getHeadPoint(to, HEADPOSITION_CENTER),
                key);
}

// Leads the hand along the points without a key, so it is visible from the start. An empty path
// leaves the present hand as it is.
void VexoHeadManager::addMoveHead(const std::vector<Vec2>& path) {
    if (path.empty())
        return;
    removeMoveHead(MOVEHEAD_REMOVE);
    engine::Sprite* hand = makeHand("head_move.png", "move_head", Vec2(0, 1));
    hand->setPosition(path.front());
    VexoEffectLayer::getInstance()->addChild(hand, kHintZ);
    engine::Sprite* raw = hand;
    // Each lap starts a fresh chain of moves on the hand and waits as long as the chain takes: 4
    // points give 4 * 0.3 = 1.2 s. Changing one duration without the other would make laps overlap
    // or pause. The path is captured by copy because the laps outlive this call.
    hand->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::CallFunc::create([raw, path] {
            std::vector<engine::Action*> moves;
            // The first point is a move as well: the hand rests there for 0.3 s on the first lap
            // and glides back to it from the last point on later ones.
            for (const Vec2& p : path)
                moves.push_back(engine::MoveTo::create(0.3f, p));
            raw->runAction(engine::Sequence::create(moves));
        }),
        engine::DelayTime::create(static_cast<float>(path.size()) * 0.3f), nullptr)));
}

// MOVEHEAD_REMOVE deletes the hand and stops the idle timer. Any other style only hides the hand
// and starts the timer, which lets it return after 5 s.
void VexoHeadManager::removeMoveHead(int style) {
    VexoEffectLayer* layer = VexoEffectLayer::getInstance();
    if (style == MOVEHEAD_REMOVE) {
        layer->removeChildByName("move_head", true);
        removeToolTime();
        return;
    }
    if (Node* hand = layer->getChildByName("move_head"))
        hand->setVisible(false);
    addToolTime();
}

void VexoHeadManager::addGuideHead(Node* node, int position) {
    removeGuideHead();
    VexoEffectLayer* layer = VexoEffectLayer::getInstance();
    Node* guide = Node::create();
    guide->setName("guide_head");
    guide->setScale(smallScale());
    guide->setPosition(getHeadPoint(node, position));
    layer->addChild(guide, kHintZ);
    for (int ring = 0; ring < 3; ++ring) {
        engine::Sprite* r = engine::Sprite::create("head_guide.png");
        guide->addChild(r);
        engine::Sprite* raw = r;
        std::vector<engine::Action*> steps;
        // Each lap ends with the ring at scale 2 and opacity 0, so the scale has to be reset
        // before it can grow again.
        steps.push_back(engine::CallFunc::create([raw] {
            raw->setScale(0);
            raw->setOpacity(0);
        }));
        // Staggers the rings: ring 1 starts to grow 0.3 s into its lap and ring 2 after 0.6 s.
        if (ring > 0)
            steps.push_back(engine::DelayTime::create(0.3f * static_cast<float>(ring)));
        steps.push_back(engine::Spawn::create(engine::ScaleTo::create(0.3f, 1),
                                              engine::FadeTo::create(0.3f, 255), nullptr));
        steps.push_back(engine::Spawn::create(engine::ScaleTo::create(0.3f, 2),
                                              engine::FadeTo::create(0.3f, 0), nullptr));
        // With this pause a lap lasts 0.9 s for ring 0 and 1.2 s for ring 1; ring 2 needs no pause
        // to reach 1.2 s.
        if (ring < 2)
            steps.push_back(engine::DelayTime::create(0.3f));
        r->runAction(engine::RepeatForever::create(engine::Sequence::create(steps)));
    }
}

void VexoHeadManager::removeGuideHead() {
    VexoEffectLayer::getInstance()->removeChildByName("guide_head", true);
}

void VexoHeadManager::addCircleHead(Node* node) {
    if (!node)
        return;
    removeCircleHead();  // one circling hand at a time
    engine::Sprite* hand = makeHand("head_move.png", "circle_head", Vec2(0, 1));
    // The position is taken as the middle of the node and the size is used without the node's
    // scale, so the lap fits a node with a centred anchor at scale 1.
    const float x = node->getPositionX(), y = node->getPositionY();
    const float w = node->getContentSize().width, h = node->getContentSize().height;
    const Vec2 top = toWorld(node, Vec2(x, y + h / 2));
    // Eight points, counter-clockwise from the top, 0.1 s each, so 0.8 s a lap. The quarter points
    // lie on the straight lines between the outer ones, which makes the path a diamond: for 100 x
    // 100 it runs (0, 50), (-25, 25), (-50, 0) from the middle. The lap ends at the top, where the
    // hand starts, so it repeats without a jump.
    const Vec2 lap[] = {
        toWorld(node, Vec2(x - w / 4, y + h / 4)), toWorld(node, Vec2(x - w / 2, y)),
        toWorld(node, Vec2(x - w / 4, y - h / 4)), toWorld(node, Vec2(x, y - h / 2)),
        toWorld(node, Vec2(x + w / 4, y - h / 4)), toWorld(node, Vec2(x + w / 2, y)),
        toWorld(node, Vec2(x + w / 4, y + h / 4)), top,
    };
    hand->setPosition(top);
    std::vector<engine::Action*> moves;
    for (const Vec2& p : lap)
        moves.push_back(engine::MoveTo::create(0.1f, p));
    hand->runAction(engine::RepeatForever::create(engine::Sequence::create(moves)));
    VexoEffectLayer::getInstance()->addChild(hand, kHintZ);
}

void VexoHeadManager::removeCircleHead() {
    VexoEffectLayer::getInstance()->removeChildByName("circle_head", true);
}
