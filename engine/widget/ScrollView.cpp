/*
 * Scrolls by moving a container child inside a fixed view rectangle. Finger drags, direct calls
 * and animated glides all end in applyOffset, which positions the container and then reports the
 * change. A touch records its starting point and offset in onTouchBegan, onTouchMoved works from
 * those values, and endTouch may start a glide back into bounds. Glides run as a scheduled step
 * under one key, and a new touch or a direct offset cancels them.
 */
#include "engine/widget/ScrollView.h"

#include <algorithm>

#include "engine/frame/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Renderer.h"
#include "engine/widget/ShownOnScreen.h"

namespace engine {

namespace {

const char* const kAnimationKey = "scroll_view_offset_animation";

}  // namespace

ScrollView* ScrollView::create() {
    return create(Size());
}

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new ScrollView();
    view->initWithViewSize(viewSize, container);
    view->autorelease();
    return view;
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    init();
    setAnchorPoint(Vec2(0, 0));
    setContainer(container ? container : Layer::create());
    setViewSize(viewSize);
    return true;
}

void ScrollView::setViewSize(const Size& size) {
    viewSize_ = size;
    // The Node version is named explicitly because this class's own setContentSize would resize
    // the container instead.
    Node::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size) {
    if (container_)
        container_->setContentSize(size);
}

const Size& ScrollView::getContentSize() const {
    return container_ ? container_->getContentSize() : Node::getContentSize();
}

void ScrollView::setContainer(Node* container) {
    // Setting the current container again must do nothing, or it would be removed with clean-up
    // just before being added back.
    if (!container || container == container_)
        return;
    if (container_)
        removeChild(container_, true);
    container->setAnchorPoint(Vec2(0, 0));
    container->setPosition(0, 0);
    addChild(container);
    container_ = container;
}

void ScrollView::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    // Off stage only the flag is stored; onEnter reads it and registers the listener then.
    if (!isRunning())
        return;
    if (enabled && !listener_)
        registerListener();
    else if (!enabled)
        unregisterListener();
}

void ScrollView::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (listener_)
        listener_->setSwallowTouches(swallow);
}

// --- offsets ---

Vec2 ScrollView::minContainerOffset() const {
    if (!container_)
        return Vec2(0, 0);
    // For example, a view 200 high over content 500 high gives a minimum y of -300 at scale 1, and
    // 200 - 250 = -50 at scale 0.5.
    const Size& content = container_->getContentSize();
    return Vec2(viewSize_.width - content.width * container_->getScaleX(),
                viewSize_.height - content.height * container_->getScaleY());
}

Vec2 ScrollView::clampedOffset(const Vec2& offset) const {
    // Content smaller than the view puts the minimum above the maximum, a range std::clamp does
    // not allow, so that case is handled separately. With a view of 200 and content of 150 on both
    // axes, lo is 50 and hi is 0: x becomes 0 and y becomes 50.
    const Vec2 lo = minContainerOffset();
    const Vec2 hi = maxContainerOffset();
    Vec2 out = offset;
    // Content narrower than the view stays at the left, lower than the view at the top.
    out.x = lo.x > hi.x ? hi.x : std::clamp(offset.x, lo.x, hi.x);
    out.y = lo.y > hi.y ? lo.y : std::clamp(offset.y, lo.y, hi.y);
    return out;
}

Vec2 ScrollView::getContentOffset() const {
    return container_ ? container_->getPosition() : Vec2();
}

void ScrollView::applyOffset(const Vec2& offset) {
    if (!container_)
        return;
    container_->setPosition(offset);
    // The hook or the delegate may drop the last other reference to this view. The container has
    // already moved, so both read the new offset.
    RefPtr<ScrollView> keep(this);
    onContentOffsetChanged();
    if (delegate_)
        delegate_->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimatedOffsetSeconds);
        return;
    }
    // A glide left running would overwrite this offset at its next step.
    stopAnimatedOffset();
    applyOffset(bounceable_ ? offset : clampedOffset(offset));
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    // Written as a negation so that a NaN duration also takes the immediate path.
    if (!(seconds > 0)) {
        setContentOffset(offset, false);
        return;
    }
    // Starting from the current offset lets a glide be redirected halfway without a jump. The
    // target is bounded once, here, so content resized during the glide does not change it.
    animationFrom_ = getContentOffset();
    animationTo_ = bounceable_ ? offset : clampedOffset(offset);
    animationSeconds_ = seconds;
    animationElapsed_ = 0;
    schedule([this](float dt) { stepAnimation(dt); }, kAnimationKey);
}

bool ScrollView::isAnimatingOffset() const {
    return isScheduled(kAnimationKey);
}

void ScrollView::stopAnimatedOffset() {
    unschedule(kAnimationKey);
}

void ScrollView::stepAnimation(float dt) {
    animationElapsed_ += dt;
    // With 0.15 seconds in total and 0.06 elapsed, t is 0.4, so a glide from -340 to -300 stands
    // at -324.
    const double t = std::min(1.0, animationElapsed_ / static_cast<double>(animationSeconds_));
    if (t >= 1.0) {
        // Unscheduled before the last report, so that a glide started by the hook or the delegate
        // is not cancelled here. Applying the stored target avoids a rounding error at the end.
        unschedule(kAnimationKey);
        applyOffset(animationTo_);
        return;
    }
    const float f = static_cast<float>(t);
    applyOffset(animationFrom_ + (animationTo_ - animationFrom_) * f);
}

// --- touches ---

bool ScrollView::viewContainsWorldPoint(const Vec2& worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(0, 0, viewSize_.width, viewSize_.height).containsPoint(local);
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    if (!touch || !container_)
        return false;
    // Continuing would reset the starting point and the dragging state of a touch already being
    // followed.
    if (isTrackingTouch(touch))
        return true;  // the same touch delivered a second way
    if (!isShownWithAncestors(this) || !viewContainsWorldPoint(touch->getLocation()))
        return false;
    stopAnimatedOffset();
    touch_ = touch;
    touchStartWorld_ = touch->getLocation();
    // The start is kept in two spaces: window pixels for the threshold test, and the view's own
    // units for the distance the content moves.
    touchStartLocal_ = convertToNodeSpace(touchStartWorld_);
    offsetAtTouchStart_ = getContentOffset();
    dragging_ = false;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (!isTrackingTouch(touch))
        return;
    const Vec2 location = touch->getLocation();
    if (!dragging_) {
        // At a threshold of 10, a move of exactly 10 pixels does nothing yet. Once it is passed,
        // the whole distance from the start counts, so the content catches up with the finger.
        if (location.distance(touchStartWorld_) <= scrollThreshold_)
            return;
        dragging_ = true;
    }
    Vec2 delta = convertToNodeSpace(location) - touchStartLocal_;
    if (direction_ == Direction::Horizontal)
        delta.y = 0;
    if (direction_ == Direction::Vertical)
        delta.x = 0;
    // Adding to the offset at touch start, not the current one, keeps clamped distance from piling
    // up. It also gives a repeated delivery the same target, which the comparison below skips.
    const Vec2 offset = offsetAtTouchStart_ + delta;
    const Vec2 target = bounceable_ ? offset : clampedOffset(offset);
    if (!(target == getContentOffset()))
        applyOffset(target);
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    if (isTrackingTouch(touch))
        endTouch();
}

void ScrollView::onTouchCancelled(Touch* touch, Event*) {
    if (isTrackingTouch(touch))
        endTouch();
}

void ScrollView::endTouch() {
    // The touch is cleared first, so isDragging() is already false while the glide runs. Content
    // pulled to y = 20 with bounds -300 to 0 glides back to 0.
    touch_ = nullptr;
    dragging_ = false;
    const Vec2 inBounds = clampedOffset(getContentOffset());
    if (bounceable_ && !(inBounds == getContentOffset()))
        setContentOffsetInDuration(inBounds, kAnimatedOffsetSeconds);
}

// --- stage and drawing ---

void ScrollView::registerListener() {
    // A fresh listener on every entry, so that a view moved inside a touch handler is never
    // registered twice.
    unregisterListener();
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(swallowTouches_);
    // These lambdas hold a plain pointer to the view, which is why onExit unregisters the
    // listener.
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener_.get(), this);
}

void ScrollView::unregisterListener() {
    if (!listener_)
        return;
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    listener_ = nullptr;
}

void ScrollView::onEnter() {
    Node::onEnter();
    if (touchEnabled_)
        registerListener();
}

void ScrollView::onExit() {
    unregisterListener();
    // Cleared directly instead of through endTouch, so that leaving the stage starts no glide.
    touch_ = nullptr;
    dragging_ = false;
    Node::onExit();
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentTransform,
                       uint8_t parentOpacity, const Color3B& parentColor) {
    if (!isVisible())
        return;
    if (!clipping_) {
        Node::visit(renderer, parentTransform, parentOpacity, parentColor);
        return;
    }
    // The clip rectangle is in the view's own units, so it needs this node's transform as well as
    // the parent's. The pop after the visit must match the push, or the clip would also apply to
    // nodes drawn later.
    const AffineTransform transform = parentTransform * getNodeToParentTransform();
    renderer.pushClipRect(transform.apply(Rect(0, 0, viewSize_.width, viewSize_.height)));
    Node::visit(renderer, parentTransform, parentOpacity, parentColor);
    renderer.popClipRect();
}

}  // namespace engine
