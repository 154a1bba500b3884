/*
 * Gives screens and pop-ups their shared life cycle, touch wiring, hit tests and pop animations.
 * init() builds the content through onRun(), onEnter() then registers a touch listener and starts
 * the tick, and onExit() stops the tick. The tick feeds the counter that onPlayEffect() checks
 * before it plays a sound. addSUINode() and removeSUINode() animate the UI node that the child
 * supplies through getUINode(), and the closing flag on the child keeps a removal from starting
 * twice.
 */
#include "game/view/VexoBaseView.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseBackIn.h"
#include "engine/action/EaseBackOut.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/frame/Director.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Sprite.h"
#include "game/frame/VexoScreenManager.h"
#include "game/view/VexoNodeFinder.h"
#include "game/view/VexoSoundManager.h"

using engine::Node;
using engine::Vec2;

namespace {
constexpr const char* kEffectTick = "updateEffect";
}

VexoBaseView* VexoBaseView::create() {
    auto* v = new VexoBaseView();
    if (v->init()) {
        v->autorelease();
        return v;
    }
    delete v;
    return nullptr;
}

bool VexoBaseView::init() {
    if (!Node::init())
        return false;
    // Called from init() and not from the constructor, so that the virtual call reaches a
    // subclass's onRun().
    onRun();
    return true;
}

// The handlers capture a raw this and make virtual calls, so subclass overrides are reached. The
// listener must be unregistered before the view is destroyed.
engine::EventListenerTouchOneByOne* VexoBaseView::makeTouchListener() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        return onTouchBegan(t, e);
    };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) {
        onTouchCancelled(t, e);
    };
    return listener;
}

void VexoBaseView::onEnter() {
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        makeTouchListener(), this);
    schedule([this](float dt) { updateEffect(dt); }, kEffectTick, 0.05f);
    Node::onEnter();
}

void VexoBaseView::onExit() {
    unschedule(kEffectTick);
    Node::onExit();
}

void VexoBaseView::updateEffect(float) {
    ++effectTick_;
}
void VexoBaseView::onRun() {}
bool VexoBaseView::onTouchBegan(engine::Touch*, engine::Event*) {
    return false;
}
void VexoBaseView::onTouchMoved(engine::Touch*, engine::Event*) {}
void VexoBaseView::onTouchEnded(engine::Touch*, engine::Event*) {}
void VexoBaseView::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    onTouchEnded(touch, event);
}

// The counter starts at 0 and belongs to the view, not to a name: the first effect needs 10 ticks
// on stage, and one effect holds back a different one too. A refused request is dropped, not
// queued.
void VexoBaseView::onPlayEffect(std::string name) {
    if (effectTick_ < 10)
        return;
    effectTick_ = 0;
    VexoSoundManager::getInstance()->onPlayEffect(name.c_str());
}

namespace {

// The guards shared by both hit tests; the point converted into the node's parent space.
bool hittable(const Node* node, const Vec2& point, Vec2* local) {
    if (!node || !node->isVisible() || node->getOpacity() == 0)
        return false;
    if (!VexoScreenManager::getInstance()->getScreenNodeVisible(node))
        return false;
    *local = node->getParent() ? node->getParent()->convertToNodeSpace(point) : point;
    return true;
}

}  // namespace

bool VexoBaseView::getIsClickNode(Node* node, const Vec2& point) const {
    Vec2 local;
    if (!hittable(node, point, &local))
        return false;
    return node->getBoundingBox().containsPoint(local);
}

bool VexoBaseView::getIsClickNodeRect(Node* node, const Vec2& point, float size) const {
    Vec2 local;
    if (!hittable(node, point, &local))
        return false;
    // The square is centred on the converted point: (100, 50) with size 20 covers x 90 to 110 and
    // y 40 to 60. It is measured in the parent's space, so a scaled parent changes its size on
    // screen.
    const engine::Rect square(local.x - size / 2, local.y - size / 2, size, size);
    return node->getBoundingBox().intersectsRect(square);
}

Node* VexoBaseView::getYingZi(Node* node) const {
    if (!node || !node->getParent())
        return nullptr;
    for (const auto& child : node->getParent()->getChildren()) {
        if (child->getName() == "yingzi" && child->getTag() == node->getTag())
            return child.get();
    }
    return nullptr;
}

Node* VexoBaseView::findNode(Node* root, const std::string& name) {
    return VexoNodeFinder::findNode(root, name);
}

void VexoBaseView::addSUINode(Node* node, ADD_UI_TYPE type) {
    auto* view = dynamic_cast<VexoBaseView*>(node);
    if (!view)
        return;
    addChild(view, 0);
    Node* ui = view->getUINode();
    if (!ui)
        return;
    if (type == ADD_UI_WHOLE) {
        // Read before the scale is set to 0, since these are the values the pop has to end at.
        const float sx = ui->getScaleX(), sy = ui->getScaleY();
        ui->setScale(0);
        ui->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, sx, sy)));
    } else if (type == ADD_UI_CHILDREN) {
        int k = 0;
        for (const auto& child : ui->getChildren()) {
            const float sx = child->getScaleX(), sy = child->getScaleY();
            child->setScale(0);
            if (k == 0) {
                child->runAction(
                    engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, sx, sy)));
            } else {
                // The second child starts when the first has finished at 0.5 s, and the others
                // follow 0.15 s apart: k = 1 at 0.5 s, k = 2 at 0.65 s, k = 3 at 0.8 s.
                child->runAction(engine::Sequence::create(
                    engine::DelayTime::create(static_cast<float>(k - 1) * 0.15f + 0.5f),
                    engine::EaseBackOut::create(engine::ScaleTo::create(0.3f, sx, sy)), nullptr));
            }
            ++k;
        }
    }
}

void VexoBaseView::removeSUINode(Node* node, ADD_UI_TYPE type,
                                 const std::function<void()>& callback) {
    auto* view = dynamic_cast<VexoBaseView*>(node);
    if (!view || view->getIsClose())
        return;
    // Set before any animation starts, so a second call during the pop-out returns early and the
    // callback runs only once.
    view->setIsClose(true);
    // The callback is captured by copy because an animated pop-out ends after this function has
    // returned. It runs while the view is still attached to its parent.
    auto finish = [view, callback] {
        if (callback)
            callback();
        view->removeFromParent();
    };
    Node* ui = view->getUINode();
    if (type == ADD_UI_WHOLE) {
        if (!ui) {
            finish();
            return;
        }
        ui->runAction(
            engine::Sequence::create(engine::EaseBackIn::create(engine::ScaleTo::create(0.5f, 0)),
                                     engine::CallFunc::create(finish), nullptr));
    } else if (type == ADD_UI_CHILDREN) {
        // c counts down from n - 1, so the children leave in the reverse of their entry order: the
        // last one (c = 0) at once, the first one at the end. A single child takes the c == 0
        // branch.
        const int n = ui ? static_cast<int>(ui->getChildrenCount()) : 0;
        if (ui) {
            int c = n - 1;
            for (const auto& child : ui->getChildren()) {
                if (c == 0) {
                    child->runAction(engine::EaseBackIn::create(engine::ScaleTo::create(0.3f, 0)));
                } else if (c == n - 1) {
                    child->runAction(engine::Sequence::create(
                        engine::DelayTime::create(static_cast<float>(n - 2) * 0.15f + 0.3f),
                        engine::EaseBackIn::create(engine::ScaleTo::create(0.5f, 0)), nullptr));
                } else {
                    child->runAction(engine::Sequence::create(
                        engine::DelayTime::create(static_cast<float>(c) * 0.15f),
                        engine::EaseBackIn::create(engine::ScaleTo::create(0.3f, 0)), nullptr));
                }
                --c;
            }
        }
        // The wait matches the end of the first child's shrink: with n = 4 that child starts at
        // 0.6 s and ends at 1.1 s, and 2 * 0.15 + 0.8 is 1.1 s too. The sequence runs on the view,
        // so a view without a UI node is also removed, after 0.5 s (n = 0).
        view->runAction(engine::Sequence::create(
            engine::DelayTime::create(static_cast<float>(n - 2) * 0.15f + 0.8f),
            engine::CallFunc::create(finish), nullptr));
    }
}

void VexoBaseView::addGrayLayer() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* gray = engine::Sprite::create("common/hui.png");
    addChild(gray, 0);
    gray->setPosition(win.width / 2, win.height / 2);
    const engine::Size size = gray->getContentSize();
    // Guards the division for a picture without a size. Each axis has its own factor, so the
    // picture's proportions are not kept: 100 x 200 in a 680 x 1024 window is scaled by 6.8 and
    // 5.12.
    if (size.width > 0 && size.height > 0) {
        gray->setScale(win.width / size.width, win.height / size.height);
    }
}
