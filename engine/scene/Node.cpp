/*
 * Implements the scene tree: child order and ownership, entering and leaving the stage, coordinate
 * conversion, timed actions and callbacks, and drawing. A parent holds counted references to its
 * children, while the link back is a plain pointer. A running node with timed work is registered
 * with the director, and the step functions advance its actions and schedules. Handlers may change
 * these lists while they are walked, so removal during a step only marks an entry, which is erased
 * when the lock count is back at zero.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/action/Action.h"
#include "engine/core/Log.h"
#include "engine/frame/Director.h"
#include "engine/scene/Schedule.h"

namespace engine {

Node::Node() = default;

Node::~Node() {
    // Children are released with the vector; make sure none points back at us.
    for (auto& child : children_)
        child->parent_ = nullptr;
    // The director and its event dispatcher know this node by address, so both must forget it
    // before the memory goes.
    Director* director = Director::getInstance();
    director->unregisterActiveNode(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
    for (auto& entry : actions_) {
        if (!entry.removed)
            dropAction(entry);
    }
}

Node* Node::create() {
    auto* n = new Node();
    n->init();
    n->autorelease();
    return n;
}

bool Node::init() {
    return true;
}

// From the root down, exactly as visit() computes what it draws.
uint8_t Node::getDisplayedOpacity() const {
    return parent_ ? cascadeChannel(opacity_, parent_->getDisplayedOpacity()) : opacity_;
}

Color3B Node::getDisplayedColor() const {
    return parent_ ? cascadeColor(color_, parent_->getDisplayedColor()) : color_;
}

// --- tree ---

void Node::addChild(Node* child) {
    addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child)
        child->tag_ = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child)
        child->name_ = name;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child)
        return;
    if (child->parent_) {
        ENGINE_LOG_ERROR("addChild: node \"%s\" already has a parent", child->name_.c_str());
        return;
    }
    if (child == this)
        return;
    insertChild(child, localZOrder);
    // The list and the parent link must be complete before onEnter(), whose handlers may walk up
    // the tree or remove the child again.
    child->parent_ = this;
    if (running_)
        child->onEnter();
}

// With z-orders -1, 0, 0, 2 a new child of 0 goes to index 3. visit() relies on this sorting and
// does none itself.
void Node::insertChild(Node* child, int z) {
    child->localZOrder_ = z;
    // After every child whose z-order is not greater: equal z-orders keep the order of addition.
    auto at =
        std::upper_bound(children_.begin(), children_.end(), z,
                         [](int value, const RefPtr<Node>& n) { return value < n->localZOrder_; });
    children_.insert(at, RefPtr<Node>(child));
}

// Passing the current value still has an effect: the node moves after its siblings of equal
// z-order and is drawn over them.
void Node::setLocalZOrder(int z) {
    if (!parent_) {
        localZOrder_ = z;
        return;
    }
    // Erasing from the list may drop the last reference, so one is held until the node is inserted
    // again.
    RefPtr<Node> keep(this);
    auto& siblings = parent_->children_;
    auto it = std::find(siblings.begin(), siblings.end(), keep);
    if (it != siblings.end())
        siblings.erase(it);
    parent_->insertChild(this, z);
}

Node* Node::getChildByName(const std::string& name) const {
    for (const auto& c : children_) {
        if (c->name_ == name)
            return c.get();
    }
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (const auto& c : children_) {
        if (c->tag_ == tag)
            return c.get();
    }
    return nullptr;
}

// The child exits and is cleaned up while still linked to its parent, so its handlers see the tree
// they lived in. Without cleanup its actions, schedules and listeners survive, and the timed ones
// go on when it is added again.
void Node::detachChild(size_t index, bool cleanup) {
    RefPtr<Node> child = children_[index];
    if (child->running_)
        child->onExit();
    if (cleanup)
        child->cleanup();
    // onExit handlers may have changed the list: find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end())
        children_.erase(it);
    child->parent_ = nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this)
        return;
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    removeChild(getChildByName(name), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Detach from the last child to the first; handlers that add children meanwhile keep them.
    std::vector<RefPtr<Node>> old = children_;
    // The old children leave the stage before this method unlinks the first one, so handlers can
    // still find siblings. The parent test skips children that an earlier handler has already
    // removed.
    for (auto& child : old) {
        if (child->parent_ == this) {
            if (child->running_)
                child->onExit();
            if (cleanup)
                child->cleanup();
        }
    }
    for (auto& child : old) {
        auto it = std::find(children_.begin(), children_.end(), child);
        if (it != children_.end()) {
            children_.erase(it);
            child->parent_ = nullptr;
        }
    }
}

// The parent's reference may be the last one, so the node must not be used after this call unless
// the caller holds another.
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_)
        parent_->removeChild(this, cleanup);
}

// --- transforms ---

AffineTransform Node::getNodeToParentTransform() const {
    const double radians = static_cast<double>(rotation_) * std::numbers::pi / 180.0;
    const float c = static_cast<float>(std::cos(radians));
    const float s = static_cast<float>(std::sin(radians));
    // Clockwise rotation in a y-up space, after scaling, about the anchor point.
    AffineTransform t;
    // A point maps to (a*x + c*y + tx, b*x + d*y + ty). At 90 degrees and scale 1, a and d are
    // about 0, b is -1 and c is 1, so the direction (1, 0) turns to (0, -1).
    t.a = c * scaleX_;
    t.b = -s * scaleX_;
    t.c = s * scaleY_;
    t.d = c * scaleY_;
    const float ax = anchor_.x * contentSize_.width;
    const float ay = anchor_.y * contentSize_.height;
    // Puts the anchor point on position_: size 100 by 50, anchor (0.5, 0.5) and position (200,
    // 300), unrotated and unscaled, give (150, 275).
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Ancestors multiply from the left, so the node's own transform applies first and the root's
    // last. Nothing is cached, so the cost grows with depth.
    for (const Node* p = parent_; p; p = p->parent_)
        t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// Measures from the anchor point: with size 100 by 50 and anchor (0.5, 0.5), the node-space point
// (50, 25) becomes (0, 0).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) -
           Vec2(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(
        nodePoint + Vec2(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height));
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- stage ---

void Node::onEnter() {
    // Set first, so that an action added by a starting action is started by runAction(), and a
    // child added by a handler enters through addChild().
    running_ = true;
    // By index: a start may run game code that adds actions.
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!actions_[i].removed && !actions_[i].started)
            startAction(actions_[i]);
    }
    updateActiveRegistration();
    // Handlers may add or remove children, so a copy is walked; the tests skip those that have
    // left or already entered.
    std::vector<RefPtr<Node>> children = children_;
    for (auto& child : children) {
        if (child->parent_ == this && !child->running_)
            child->onEnter();
    }
}

void Node::onExit() {
    std::vector<RefPtr<Node>> children = children_;
    for (auto& child : children) {
        if (child->parent_ == this && child->running_)
            child->onExit();
    }
    running_ = false;
    updateActiveRegistration();
}

// Ends timed work and listeners in the whole subtree, but leaves the tree links and the running
// state alone.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    std::vector<RefPtr<Node>> children = children_;
    for (auto& child : children)
        child->cleanup();
}

// Must follow a change to running_, the actions or the schedules; otherwise the director keeps an
// idle node or misses a busy one.
void Node::updateActiveRegistration() {
    Director* director = Director::getInstance();
    if (running_ && hasTimedWork()) {
        director->registerActiveNode(this);
    } else {
        director->unregisterActiveNode(this);
    }
}

// --- actions ---

void Node::startAction(RunningAction& entry) {
    entry.started = true;
    entry.heldFrame = Director::getInstance()->getActionPhaseFrame();
    // Starting may run game code that adds actions and moves the vector's storage, so the entry is
    // filled in beforehand and not touched after the start.
    RefPtr<Action> keep = entry.action;
    keep->startWithTarget(this);
}

// Marks the entry and detaches the action; erasing is left to compactActions() once no step is
// running. The flag is set before stop(), so code run by it that stops actions again skips this
// entry.
void Node::dropAction(RunningAction& entry) {
    entry.removed = true;
    actionsDirty_ = true;
    Action* action = entry.action.get();
    if (action->getTarget() == this)
        action->stop();
    if (action->getOwner() == this)
        action->setOwner(nullptr);
}

// The owner link ties an action to one node at a time; an action that has an owner is returned
// unchanged. On a node off stage the action waits unstarted until onEnter().
Action* Node::runAction(Action* action) {
    if (!action)
        return nullptr;
    if (action->getOwner()) {
        ENGINE_LOG_WARN("runAction: the action is already running on a node");
        return action;
    }
    action->setOwner(this);
    actions_.push_back(RunningAction{RefPtr<Action>(action)});
    if (running_)
        startAction(actions_.back());
    updateActiveRegistration();
    return action;
}

void Node::compactActions() {
    std::erase_if(actions_, [](const RunningAction& entry) { return entry.removed; });
    actionsDirty_ = false;
}

void Node::stopAllActions() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!actions_[i].removed)
            dropAction(actions_[i]);
    }
    // During a step the erasing is left to stepActions(), whose loop relies on stable indices.
    if (actionsLock_ == 0 && actionsDirty_) {
        compactActions();
        updateActiveRegistration();
    }
}

void Node::stopAction(Action* action) {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (actions_[i].action.get() == action && !actions_[i].removed)
            dropAction(actions_[i]);
    }
    if (actionsLock_ == 0 && actionsDirty_) {
        compactActions();
        updateActiveRegistration();
    }
}

void Node::stopActionByTag(int tag) {
    for (const auto& entry : actions_) {
        if (!entry.removed && entry.action->getTag() == tag) {
            // stopAction() may compact the list this loop walks, so the loop must end here.
            stopAction(entry.action.get());
            return;
        }
    }
}

void Node::stopAllActionsByTag(int tag) {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!actions_[i].removed && actions_[i].action->getTag() == tag)
            dropAction(actions_[i]);
    }
    if (actionsLock_ == 0 && actionsDirty_) {
        compactActions();
        updateActiveRegistration();
    }
}

Action* Node::getActionByTag(int tag) const {
    for (const auto& entry : actions_) {
        if (!entry.removed && entry.action->getTag() == tag)
            return entry.action.get();
    }
    return nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    return static_cast<size_t>(std::count_if(actions_.begin(), actions_.end(),
                                             [](const auto& entry) { return !entry.removed; }));
}

void Node::stepActions(float dt) {
    if (!running_ || paused_ || actions_.empty())
        return;
    const uint64_t frame = Director::getInstance()->getActionPhaseFrame();
    ++actionsLock_;
    // Entries are only appended while the lock is held, so indices stay valid; actions started
    // during this step (here or on any other node) wait for the next frame.
    const size_t count = actions_.size();
    for (size_t i = 0; i < count; ++i) {
        if (actions_[i].removed || !actions_[i].started ||
            (frame != 0 && actions_[i].heldFrame == frame))
            continue;
        RefPtr<Action> keep = actions_[i].action;
        // The step may append actions and move the storage, so the entry is looked up by index
        // again afterwards.
        keep->step(dt);
        if (keep->isDone() && !actions_[i].removed)
            dropAction(actions_[i]);
        if (!running_ || paused_)
            break;
    }
    --actionsLock_;
    if (actionsLock_ == 0 && actionsDirty_) {
        compactActions();
        updateActiveRegistration();
    }
}

// --- schedules ---

void Node::schedule(std::function<void(float)> callback, const std::string& key, float interval,
                    unsigned repeat, float delay) {
    // A key names at most one live schedule, and a new one replaces it. The old entry is only
    // marked here, since its callback may be the one running now.
    for (auto& s : schedules_) {
        if (!s->removed && s->key == key) {
            s->removed = true;
            schedulesDirty_ = true;
        }
    }
    auto s = std::make_unique<Schedule>();
    s->key = key;
    s->callback = std::move(callback);
    s->interval = interval < 0 ? 0 : interval;
    s->repeat = repeat;
    s->delay = delay < 0 ? 0 : delay;
    s->heldFrame = Director::getInstance()->getSchedulePhaseFrame();
    schedules_.push_back(std::move(s));
    if (schedulesLock_ == 0 && schedulesDirty_) {
        std::erase_if(schedules_, [](const auto& x) { return x->removed; });
        schedulesDirty_ = false;
    }
    updateActiveRegistration();
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    schedule(std::move(callback), key, 0, 0, delay);
}

void Node::unschedule(const std::string& key) {
    for (auto& s : schedules_) {
        if (!s->removed && s->key == key) {
            s->removed = true;
            schedulesDirty_ = true;
        }
    }
    if (schedulesLock_ == 0 && schedulesDirty_) {
        std::erase_if(schedules_, [](const auto& x) { return x->removed; });
        schedulesDirty_ = false;
        updateActiveRegistration();
    }
}

void Node::unscheduleAllCallbacks() {
    for (auto& s : schedules_)
        s->removed = true;
    // Inside a step the entries stay until it ends, so a callback that cancels everything does not
    // destroy the function it is running in.
    schedulesDirty_ = !schedules_.empty();
    if (schedulesLock_ == 0) {
        schedules_.clear();
        schedulesDirty_ = false;
        updateActiveRegistration();
    }
}

bool Node::isScheduled(const std::string& key) const {
    for (const auto& s : schedules_) {
        if (!s->removed && s->key == key)
            return true;
    }
    return false;
}

void Node::stepSchedules(float dt) {
    if (!running_ || paused_ || schedules_.empty())
        return;
    const uint64_t frame = Director::getInstance()->getSchedulePhaseFrame();
    ++schedulesLock_;
    const size_t count = schedules_.size();
    for (size_t i = 0; i < count; ++i) {
        // The vector holds pointers, so s stays valid when a callback adds a schedule and the
        // vector grows.
        Schedule* s = schedules_[i].get();
        if (s->removed || (frame != 0 && s->heldFrame == frame))
            continue;
        s->elapsed += dt;
        const bool first = s->fired == 0;
        // The delay replaces the first interval instead of adding to it: delay 2 and interval 0.5
        // come due at 2, 2.5 and 3.
        const double due = first && s->delay > 0 ? s->delay : s->interval;
        if (s->elapsed + Schedule::kTimeEpsilon < due)
            continue;
        const float passed = static_cast<float>(s->elapsed);
        // Keep the remainder so that the rhythm does not drift, but never fire twice in a frame.
        s->elapsed -= due;
        // With interval 0.5, a firing at 0.6 carries 0.1 over; one at 1.2 would leave 0.7, more
        // than a whole interval, so the rest is dropped.
        if (s->interval <= 0 || s->elapsed + Schedule::kTimeEpsilon >= s->interval)
            s->elapsed = 0;
        // The tolerance lets a schedule fire slightly early, which leaves a tiny negative rest.
        if (s->elapsed < 0)
            s->elapsed = 0;
        ++s->fired;
        // The repeat value counts firings after the first, so 2 gives three in total. Marking
        // before the callback makes isScheduled() false inside the last one, which can then
        // schedule the same key anew.
        if (s->repeat != kRepeatForever && s->fired > s->repeat) {
            s->removed = true;
            schedulesDirty_ = true;
        }
        RefPtr<Node> keep(this);
        s->callback(passed);
        if (!running_ || paused_)
            break;
    }
    --schedulesLock_;
    if (schedulesLock_ == 0 && schedulesDirty_) {
        std::erase_if(schedules_, [](const auto& x) { return x->removed; });
        schedulesDirty_ = false;
        updateActiveRegistration();
    }
}

void Node::pause() {
    // Children are not paused with the node. The step functions return early while this is set, so
    // no time adds up for its actions and schedules.
    paused_ = true;
}
void Node::resume() {
    paused_ = false;
}

// --- drawing ---

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity,
                 const Color3B& parentColor) {
    if (!visible_)
        return;
    const AffineTransform transform = parentTransform * getNodeToParentTransform();
    const uint8_t opacity = cascadeChannel(opacity_, parentOpacity);
    const Color3B color = cascadeColor(color_, parentColor);
    // Children with a negative z-order are drawn behind the node's own content; the second loop
    // goes on from the same index with those in front.
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) {
        children_[i]->visit(renderer, transform, opacity, color);
    }
    draw(renderer, transform, Color4B(color.r, color.g, color.b, opacity));
    for (; i < children_.size(); ++i)
        children_[i]->visit(renderer, transform, opacity, color);
}

void Node::draw(Renderer&, const AffineTransform&, const Color4B&) {}

}  // namespace engine
