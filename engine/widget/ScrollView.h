#pragma once

#include <cstdint>

#include "engine/core/RefPtr.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"
#include "engine/widget/ScrollViewDelegate.h"

namespace engine {

// A window onto a larger content: a rectangle of "view size" (its own content rectangle, from
// its bottom-left corner; anchor (0, 0)) through which a container node is seen. The content
// lives in the container (add it with getContainer()->addChild); the container's position in
// the scroll view is the content offset. Drawing is clipped to the view rectangle.
//
// Offsets, per axis: the maximum offset is (0, 0) and the minimum is view size − content size ×
// container scale, so a vertical view at its minimum offset shows the top of its content and at
// its maximum the bottom. When the content is smaller than the view on an axis, keeping it in
// bounds pins it to the top (y at the minimum) or to the left (x at the maximum).
//
// "Content size" means the container's size: setContentSize/getContentSize of a ScrollView set
// and read the container's, while the node's own size (what Node::getContentSize, the bounding
// box and hit tests see) is the view size.
//
// Touch rules. The scroll view has its own touch listener at scene-graph priority (registered
// while on stage and touch is enabled, swallowing unless told otherwise), and its four handlers
// are public so that a view that takes touches itself can forward them by hand; a touch that is
// delivered both ways is handled once (everything is computed from absolute touch locations).
// - Touch began: claimed only when the scroll view and all its ancestors are visible and the
//   touch lies inside the view rectangle. It stops an animated offset. One finger at a time: a
//   new touch replaces the one being followed.
// - Touch moved: once the finger is more than the scroll threshold (window pixels) away from
//   where it went down, the touch has turned into scrolling (isDragging()); from then on the
//   content follows the finger along the scroll direction. Without bounce the offset stays
//   within its bounds; with bounce it may go past them while the finger is down.
// - Touch ended or cancelled: the touch is over; with bounce an offset past the bounds glides
//   back into them.
class ScrollView : public Node {
  public:
    enum class Direction { Horizontal, Vertical, Both };

    // Seconds of `setContentOffset(offset, true)` and of the glide back after a bounce.
    static constexpr float kAnimatedOffsetSeconds = 0.15f;
    // Default distance in window pixels after which a touch scrolls.
    static constexpr float kDefaultScrollThreshold = 10.0f;

    // A scroll view with a zero view size.
    static ScrollView* create();
    // A scroll view of `viewSize` (its own units). Without `container` it makes a full-window
    // one (content size = window size, anchor (0, 0)).
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);

    const char* getClassName() const override { return "ScrollView"; }

    // The visible rectangle's size, in the scroll view's own units.
    virtual void setViewSize(const Size& size);
    const Size& getViewSize() const { return viewSize_; }

    // The content (container) size, in the container's units.
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const;

    // Replaces the container (the old one is removed with clean-up). The new container gets
    // anchor (0, 0) and position (0, 0) and keeps its content size.
    void setContainer(Node* container);
    Node* getContainer() const { return container_; }

    virtual void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    // Bounce on: a finger may pull the content past its bounds and it glides back on release.
    // Bounce off: every offset (by finger, by code, animated) is kept in bounds.
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }

    void setClippingToBounds(bool clipping) { clipping_ = clipping; }
    bool isClippingToBounds() const { return clipping_; }

    // Whether the scroll view's own listener takes touches (hand-forwarded touches always work).
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Whether the own listener swallows the touches it claims (default true).
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }

    // Distance in window pixels that turns a touch into scrolling.
    void setScrollThreshold(float windowPixels) { scrollThreshold_ = windowPixels; }
    float getScrollThreshold() const { return scrollThreshold_; }

    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    // Moves the container to `offset` (scroll view units): at once, or when `animated` over
    // kAnimatedOffsetSeconds. Stops any animated offset in progress.
    void setContentOffset(const Vec2& offset, bool animated = false);
    // Glides the container in a straight line to `offset` over `seconds` of frame time
    // (0 or less: at once). The glide advances with the scroll view's schedules, so it waits
    // while the scroll view is off stage or paused.
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    Vec2 getContentOffset() const;
    bool isAnimatingOffset() const;
    void stopAnimatedOffset();

    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const { return Vec2(0, 0); }

    // True while the current touch has turned into scrolling.
    bool isDragging() const { return dragging_; }
    // True while `touch` is the touch this scroll view follows.
    bool isTrackingTouch(const Touch* touch) const { return touch && touch == touch_.get(); }
    // True when `worldPoint` (window pixels) lies inside the view rectangle.
    bool viewContainsWorldPoint(const Vec2& worldPoint) const;

    // The handlers of the scroll view's listener (see the touch rules above).
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void onEnter() override;
    void onExit() override;
    // Draws the subtree clipped to the view rectangle (as a window rectangle: the axis-aligned
    // box around the transformed view rectangle).
    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity,
               const Color3B& parentColor) override;

  protected:
    ScrollView() = default;
    bool initWithViewSize(const Size& viewSize, Node* container);
    // Called after every change of the content offset, before the delegate hears of it.
    virtual void onContentOffsetChanged() {}
    // `offset` kept in bounds (see the class comment).
    Vec2 clampedOffset(const Vec2& offset) const;

  private:
    void applyOffset(const Vec2& offset);
    void stepAnimation(float dt);
    void endTouch();
    void registerListener();
    void unregisterListener();

    Size viewSize_;
    Node* container_ = nullptr;  // a child of this node
    Direction direction_ = Direction::Vertical;
    bool bounceable_ = true;
    bool clipping_ = true;
    bool touchEnabled_ = true;
    bool swallowTouches_ = true;
    float scrollThreshold_ = kDefaultScrollThreshold;
    ScrollViewDelegate* delegate_ = nullptr;
    RefPtr<EventListenerTouchOneByOne> listener_;

    // The touch being followed.
    RefPtr<Touch> touch_;
    Vec2 touchStartWorld_;
    Vec2 touchStartLocal_;
    Vec2 offsetAtTouchStart_;
    bool dragging_ = false;

    // The animated offset.
    Vec2 animationFrom_;
    Vec2 animationTo_;
    float animationSeconds_ = 0;
    double animationElapsed_ = 0;
};

}  // namespace engine
