/*
 * Runs a drag from pick-up to landing. onDropBegin builds a copy on the shared effect layer,
 * onDropMove keeps it under the finger, and onDropEnd hands over to a callback whose base version
 * starts a fly-back. The fly-back's state sits in flyBack_, apart from the current drag, and every
 * way of ending it goes through finishFlyBack. The copy's name on the effect layer is what keeps
 * two views from dragging at once.
 */
#include "game/drag/VexoDropView.h"

#include "engine/action/CallFunc.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Sequence.h"
#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Texture.h"
#include "game/frame/VexoScreenManager.h"
#include "game/view/VexoEffectLayer.h"
#include "game/view/VexoEffectManager.h"
#include "game/view/VexoSoundManager.h"

using engine::Node;
using engine::Sprite;
using engine::Vec2;

namespace {

float smallScale() {
    return VexoScreenManager::getInstance()->getScreenSmallScale(680, 1024);
}

// A sprite with the picture of `node` when it is a sprite with one, else an empty sprite.
Sprite* spriteLike(Node* node) {
    auto* sprite = dynamic_cast<Sprite*>(node);
    if (sprite && sprite->getTexture())
        return Sprite::createWithTexture(sprite->getTexture());
    return Sprite::create();
}

}  // namespace

VexoDropView* VexoDropView::create() {
    auto* v = new VexoDropView();
    // If init fails nothing else owns the object, so it is deleted here; otherwise the autorelease
    // pool takes it and a caller that wants to keep it must retain it.
    if (v->init()) {
        v->autorelease();
        return v;
    }
    delete v;
    return nullptr;
}

VexoDropView::~VexoDropView() {
    // A copy still flying back must not call into a view that is gone.
    if (flyBack_.copy)
        flyBack_.copy->removeFromParent();
}

void VexoDropView::onExit() {
    // A fly-back is settled first so that its node still gets its final visibility. That also
    // clears dropingView_ when it is the same copy, which leaves the block below for a drag still
    // under the finger.
    finishFlyBack();
    removeStreak();
    if (dropingView_) {
        dropingView_->removeFromParent();
        dropingView_ = nullptr;
    }
    VexoBaseView::onExit();
}

void VexoDropView::setShadowsVisible(Node* node, bool visible) {
    if (!node || !node->getParent())
        return;
    // Shadows are found among the siblings, so a node without a parent has none to switch.
    for (const auto& sibling : node->getParent()->getChildren()) {
        if (sibling->getName() == "yingzi" && sibling->getTag() == node->getTag())
            sibling->setVisible(visible);
    }
}

void VexoDropView::removeStreak() {
    if (streak_) {
        streak_->removeFromParent();
        streak_ = nullptr;
    }
}

bool VexoDropView::canDropBegin() const {
    // This view's own copies do not count: onDropBegin clears them itself. Another view's copy
    // blocks even while it is only flying back.
    for (const auto& child : VexoEffectLayer::getInstance()->getChildren()) {
        Node* other = child.get();
        if (other->getName() == "drop_view" && other != dropingView_.get() &&
            other != flyBack_.copy.get())
            return false;
    }
    return true;
}

void VexoDropView::onDropBegin(engine::Touch* touch, const std::string& file, bool dropNodeVisible,
                               bool withStreak) {
    // One drag at a time: a second finger that got onto another dragging view before this copy
    // was made starts nothing while it is on the effect layer.
    if (!canDropBegin()) {
        setDropNode(nullptr);
        return;
    }
    VexoSoundManager::getInstance()->onPlayEffect("anniuA.mp3");
    const float scale = smallScale();
    // A copy still flying back from the last drag lands at once, so that its node ends as its
    // own rule says (that fly-back forgets the drop node: keep the new one).
    engine::RefPtr<Node> dropHeld(getDropNode());
    finishFlyBack();
    setDropNode(dropHeld.get());
    Node* drop = dropHeld.get();

    Sprite* copy = nullptr;
    if (!file.empty() && file != "reader") {
        copy = Sprite::create(file);
    } else if (file == "reader") {
        copy = spriteLike(drop);
        if (drop) {
            // The children's copies keep positions measured in the drop node's space, so the root
            // copy needs the same size.
            copy->setContentSize(drop->getContentSize());
            for (const auto& child : drop->getChildren()) {
                Node* childCopy = addReaderDropView(child.get());
                copy->addChild(childCopy);
                // The copy of a render texture already shows its whole texture, so its children
                // are not copied on top.
                if (dynamic_cast<engine::RenderTexture*>(child.get()))
                    continue;
                for (const auto& grandchild : child->getChildren())
                    childCopy->addChild(addReaderDropView(grandchild.get()));
            }
        }
    } else {
        if (drop && !dynamic_cast<Sprite*>(drop))
            ENGINE_LOG_DEBUG("drag: \"%s\" is no sprite; its copy is empty",
                             drop->getName().c_str());
        copy = spriteLike(drop);
    }
    copy->setScale(scale);

    // A copy left over from an unfinished drag would block every touch for good.
    if (dropingView_)
        dropingView_->removeFromParent();

    VexoEffectLayer* layer = VexoEffectLayer::getInstance();
    // canDropBegin looks for exactly this name in every dragging view; a copy under another name
    // would not block a second drag.
    layer->addChild(copy, kDropViewZOrder, "drop_view");
    copy->setPosition(layer->convertToNodeSpace(touch->getLocation()));
    setDropingView(copy);
    VexoEffectManager::getInstance()->playToBigToSmall(copy);

    removeStreak();
    if (withStreak) {
        // The streak's width follows the screen scale: at a scale of 0.5 it is 5 instead of 10.
        engine::MotionStreak* streak = engine::MotionStreak::create(
            1, 1, 10 * scale, engine::Color3B(255, 255, 255), "streak.png");
        streak->setPosition(copy->getPosition());
        layer->addChild(streak);
        streak_ = streak;
    }

    if (drop) {
        drop->setVisible(dropNodeVisible);
        // Shadows are only ever hidden here; when the node stays visible they are left as they
        // are.
        if (!dropNodeVisible)
            setShadowsVisible(drop, false);
    }
}

void VexoDropView::onDropMove(engine::Touch* touch) {
    Sprite* copy = getDropingView();
    if (!copy)
        return;
    copy->setPosition(copy->getParent()
                          ? copy->getParent()->convertToNodeSpace(touch->getLocation())
                          : touch->getLocation());
    if (streak_)
        streak_->setPosition(copy->getPosition());
}

void VexoDropView::onDropEnd(engine::Touch* touch) {
    // The callback runs first, so the streak is removed whatever a subclass did with the drop.
    onDropEndCallBack(touch);
    removeStreak();
}

void VexoDropView::onDropEndCallBack(engine::Touch*) {
    onRemoveDropView(DROP_NODE_SHOW);
}

void VexoDropView::onRemoveDropView(int visible) {
    finishFlyBack();
    // The whole state is recorded before any action starts, so finishFlyBack can complete it at
    // any moment, from the action or from another call.
    flyBack_.pending = true;
    flyBack_.copy = getDropingView();
    flyBack_.node = getDropNode();
    flyBack_.visible = visible;
    Sprite* copy = flyBack_.copy.get();
    // With no copy to move, the fly-back ends at once; the drop node still gets its visibility and
    // is forgotten.
    if (!copy) {
        finishFlyBack();
        return;
    }
    // Without a drop node the copy stays where it is for the 0.3 s and then goes.
    Vec2 target = copy->getPosition();
    if (Node* drop = flyBack_.node.get()) {
        // The two nodes have different parents, so the position goes from the drop node's parent
        // space to world space and then into the space of the copy's parent.
        const Vec2 world = drop->getParent()
                               ? drop->getParent()->convertToWorldSpace(drop->getPosition())
                               : drop->getPosition();
        target = copy->getParent() ? copy->getParent()->convertToNodeSpace(world) : world;
    }
    copy->runAction(engine::Sequence::create(engine::MoveTo::create(kFlyBackSeconds, target),
                                             engine::CallFunc::create([this] { finishFlyBack(); }),
                                             nullptr));
}

void VexoDropView::finishFlyBack() {
    if (!flyBack_.pending)
        return;
    // The state is moved out and reset before anything is touched, so a nested call finds nothing
    // pending. The local also keeps the copy and the node alive until the end, even when the
    // copy's own action made this call.
    FlyBack done = std::move(flyBack_);
    flyBack_ = FlyBack();
    if (done.copy) {
        done.copy->removeFromParent();
        // Only the copy that flew back is forgotten; a different one in dropingView_ stays.
        if (dropingView_ == done.copy)
            dropingView_ = nullptr;
    }
    if (Node* drop = done.node.get()) {
        if (done.visible == DROP_NODE_SHOW) {
            drop->setVisible(true);
            // DROP_NODE_SHOW also brings the shadows back, while DROP_NODE_HIDE changes the node
            // alone.
            setShadowsVisible(drop, true);
        } else if (done.visible == DROP_NODE_HIDE) {
            drop->setVisible(false);
        }
    }
    setDropNode(nullptr);
}

Node* VexoDropView::addReaderDropView(Node* node) {
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        Sprite* copy = spriteLike(sprite);
        copy->setAnchorPoint(sprite->getAnchorPoint());
        copy->setPosition(sprite->getPosition());
        return copy;
    }
    if (auto* rt = dynamic_cast<engine::RenderTexture*>(node)) {
        // The dragged pictures are never drawn into again: the copy shows the same texture.
        Sprite* copy =
            rt->getTexture() ? Sprite::createWithTexture(rt->getTexture()) : Sprite::create();
        // The anchor comes from the render texture's inner sprite, while scale and position come
        // from the node itself.
        if (rt->getSprite())
            copy->setAnchorPoint(rt->getSprite()->getAnchorPoint());
        copy->setScale(rt->getScaleX(), rt->getScaleY());
        copy->setPosition(rt->getPosition());
        return copy;
    }
    // The empty node still carries position, anchor and size, because onDropBegin hangs the copies
    // of the node's children on it. A null node gives a plain default one.
    Node* copy = Node::create();
    if (node) {
        copy->setPosition(node->getPosition());
        copy->setAnchorPoint(node->getAnchorPoint());
        copy->setContentSize(node->getContentSize());
    }
    return copy;
}
