#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/math/AffineTransform.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine {

class Action;
class Renderer;
struct Schedule;

// A scene-graph node. Coordinates: the position is in the parent's space (window pixels at the
// top), y grows upwards, the anchor point is normalised over the content size (0..1), rotation is
// in degrees and positive turns clockwise on screen.
//
// Children are ordered by local z-order, ties by the order they were added; that is also the
// drawing order: children with z < 0, then the node itself, then the rest. A parent owns its
// children (one reference each); every other pointer to a node is plain and non-owning.
//
// A node is "running" (on stage) while it is in the tree of the frame driver's running scene.
// Actions and schedules only advance while the node is running and not paused.
class Node : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    // Creates an initialised, autoreleased plain node.
    static Node* create();
    // Initialisation step of create → init → autorelease; true on success.
    virtual bool init();

    // The class name shown in scene dumps (views report the game's class name).
    virtual const char* getClassName() const { return "Node"; }

    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // The file this tree was loaded from, on the root the studio loader made; empty elsewhere.
    const std::string& getSourceFile() const { return sourceFile_; }
    void setSourceFile(const std::string& file) { sourceFile_ = file; }

    const Vec2& getPosition() const { return position_; }
    void setPosition(const Vec2& p) { position_ = p; }
    void setPosition(float x, float y) { position_ = Vec2(x, y); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }

    const Vec2& getAnchorPoint() const { return anchor_; }
    void setAnchorPoint(const Vec2& a) { anchor_ = a; }
    const Size& getContentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& s) { contentSize_ = s; }

    // getScale() is the X scale; setScale(s) sets both axes.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
    }
    void setScaleX(float sx) { scaleX_ = sx; }
    void setScaleY(float sy) { scaleY_ = sy; }

    float getRotation() const { return rotation_; }
    void setRotation(float degrees) { rotation_ = degrees; }

    int getLocalZOrder() const { return localZOrder_; }
    // Re-sorts the node among its siblings: it goes after every sibling of the same z-order.
    void setLocalZOrder(int z);

    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v) { visible_ = v; }

    // The node's own opacity (0..255) and colour; what is drawn is the product with every
    // ancestor's (see getDisplayedOpacity / getDisplayedColor).
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    const Color3B& getColor() const { return color_; }
    virtual void setColor(const Color3B& c) { color_ = c; }
    uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;

    // --- tree ---
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getParent() const { return parent_; }
    // Children in drawing order (z-order, then order of addition).
    const std::vector<RefPtr<Node>>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    // First direct child with that name / tag, or null.
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;
    // Removing with clean-up also stops the child's actions, schedules and listeners (and those
    // of its descendants). The child is released; a caller that still uses it must hold it.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);

    // --- transforms (window pixels at the top of the tree) ---
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    // World (window) point to this node's space, measured from its bottom-left content corner.
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, measured from the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The content rectangle moved by the anchor, scaled, rotated and placed in the parent's
    // space, as the axis-aligned box around it.
    Rect getBoundingBox() const;

    // --- stage ---
    bool isRunning() const { return running_; }
    // Called when the node enters the stage: the node's own step, then its children's.
    // Overrides must call the base.
    virtual void onEnter();
    // Called when the node leaves the stage. Overrides must call the base.
    virtual void onExit();
    // Stops actions, schedules and touch listeners of this node and its descendants.
    virtual void cleanup();

    // --- actions ---
    // Runs `action` on this node (the node keeps a reference). On stage it starts at once
    // (reading its start values now); off stage it waits until the node enters. An action that
    // has finished or was stopped starts afresh when it is run again; one that is still running
    // or waiting on a node is left alone (one log line). An action started by an action's
    // call-back first advances in the next frame; one started by input or a schedule advances in
    // the same frame, on every node alike (see Director::step).
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- schedules ---
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    // Calls `callback(elapsed)` under `key`: first after `delay` seconds when it is above zero,
    // else after `interval` seconds (0 = every frame), then every `interval` seconds; `repeat`
    // more times after the first, or forever. A frame longer than the interval fires once.
    // Scheduling an existing key replaces it.
    void schedule(std::function<void(float)> callback, const std::string& key, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // Pausing stops the node's own actions, schedules and touch listeners (not its children's).
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // --- drawing ---
    // Draws the subtree in drawing order; hidden nodes draw neither themselves nor children.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform,
                       uint8_t parentOpacity, const Color3B& parentColor);
    // Draws this node alone with its world transform and cascaded colour; plain nodes draw
    // nothing.
    virtual void draw(Renderer& renderer, const AffineTransform& transform, const Color4B& color);

    // Engine bookkeeping, not for game code.
    int drawOrderIndex() const { return drawOrderIndex_; }
    void setDrawOrderIndex(int i) { drawOrderIndex_ = i; }
    int activeIndex() const { return activeIndex_; }
    void setActiveIndex(int i) { activeIndex_ = i; }
    // Advances schedules (`stepSchedules`) or actions (`stepActions`) by dt seconds.
    void stepSchedules(float dt);
    void stepActions(float dt);
    bool hasTimedWork() const { return !actions_.empty() || !schedules_.empty(); }

  protected:
    Node();
    ~Node() override;

  private:
    void insertChild(Node* child, int z);
    void detachChild(size_t index, bool cleanup);
    void updateActiveRegistration();
    void compactActions();

    std::string name_;
    std::string sourceFile_;
    int tag_ = kInvalidTag;
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    int localZOrder_ = 0;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;

    Node* parent_ = nullptr;
    std::vector<RefPtr<Node>> children_;

    bool running_ = false;
    bool paused_ = false;

    // One entry per run of an action; a dropped entry is only marked while the list is being
    // stepped and erased afterwards.
    struct RunningAction {
        RefPtr<Action> action;
        bool started = false;
        bool removed = false;
        uint64_t heldFrame = 0;  // the frame whose actions were being stepped when it started
    };
    void startAction(RunningAction& entry);
    void dropAction(RunningAction& entry);

    std::vector<RunningAction> actions_;
    int actionsLock_ = 0;  // > 0 while actions are being stepped: removals only mark
    bool actionsDirty_ = false;
    std::vector<std::unique_ptr<Schedule>> schedules_;
    int schedulesLock_ = 0;
    bool schedulesDirty_ = false;

    int drawOrderIndex_ = -1;
    int activeIndex_ = -1;
};

}  // namespace engine
