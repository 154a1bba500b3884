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
    Director* director = Director::getInstance();
    director->unregisterActiveNode(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
    for (auto& a : actions_) {
        if (a->getTarget() == this)
            a->stop();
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

uint8_t Node::getDisplayedOpacity() const {
    unsigned value = opacity_;
    for (const Node* p = parent_; p; p = p->parent_)
        value = value * p->opacity_ / 255;
    return static_cast<uint8_t>(value);
}

Color3B Node::getDisplayedColor() const {
    unsigned r = color_.r, g = color_.g, b = color_.b;
    for (const Node* p = parent_; p; p = p->parent_) {
        r = r * p->color_.r / 255;
        g = g * p->color_.g / 255;
        b = b * p->color_.b / 255;
    }
    return Color3B(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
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
    child->parent_ = this;
    if (running_)
        child->onEnter();
}

void Node::insertChild(Node* child, int z) {
    child->localZOrder_ = z;
    // After every child whose z-order is not greater: equal z-orders keep the order of addition.
    auto at =
        std::upper_bound(children_.begin(), children_.end(), z,
                         [](int value, const RefPtr<Node>& n) { return value < n->localZOrder_; });
    children_.insert(at, RefPtr<Node>(child));
}

void Node::setLocalZOrder(int z) {
    if (!parent_) {
        localZOrder_ = z;
        return;
    }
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
    t.a = c * scaleX_;
    t.b = -s * scaleX_;
    t.c = s * scaleY_;
    t.d = c * scaleY_;
    const float ax = anchor_.x * contentSize_.width;
    const float ay = anchor_.y * contentSize_.height;
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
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
    running_ = true;
    for (auto& a : actions_) {
        if (!a->isRemoved() && !a->isStarted())
            a->startWithTarget(this);
    }
    updateActiveRegistration();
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

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    std::vector<RefPtr<Node>> children = children_;
    for (auto& child : children)
        child->cleanup();
}

void Node::updateActiveRegistration() {
    Director* director = Director::getInstance();
    if (running_ && hasTimedWork()) {
        director->registerActiveNode(this);
    } else {
        director->unregisterActiveNode(this);
    }
}

// --- actions ---

Action* Node::runAction(Action* action) {
    if (!action)
        return nullptr;
    if (action->isStarted() && action->getTarget() && !action->isDone()) {
        ENGINE_LOG_WARN("runAction: the action is already running on a node");
        return action;
    }
    actions_.emplace_back(action);
    if (running_)
        action->startWithTarget(this);
    updateActiveRegistration();
    return action;
}

void Node::compactActions() {
    std::erase_if(actions_, [](const RefPtr<Action>& a) { return a->isRemoved(); });
    actionsDirty_ = false;
}

void Node::stopAllActions() {
    for (auto& a : actions_) {
        if (a->isRemoved())
            continue;
        a->markRemoved();
        if (a->getTarget() == this)
            a->stop();
    }
    if (actionsLock_ == 0) {
        actions_.clear();
        actionsDirty_ = false;
    } else {
        actionsDirty_ = true;
    }
    if (actionsLock_ == 0)
        updateActiveRegistration();
}

void Node::stopAction(Action* action) {
    for (auto& a : actions_) {
        if (a.get() != action || a->isRemoved())
            continue;
        a->markRemoved();
        if (a->getTarget() == this)
            a->stop();
        actionsDirty_ = true;
    }
    if (actionsLock_ == 0 && actionsDirty_) {
        compactActions();
        updateActiveRegistration();
    }
}

void Node::stopActionByTag(int tag) {
    for (auto& a : actions_) {
        if (!a->isRemoved() && a->getTag() == tag) {
            stopAction(a.get());
            return;
        }
    }
}

void Node::stopAllActionsByTag(int tag) {
    for (auto& a : actions_) {
        if (a->isRemoved() || a->getTag() != tag)
            continue;
        a->markRemoved();
        if (a->getTarget() == this)
            a->stop();
        actionsDirty_ = true;
    }
    if (actionsLock_ == 0 && actionsDirty_) {
        compactActions();
        updateActiveRegistration();
    }
}

Action* Node::getActionByTag(int tag) const {
    for (const auto& a : actions_) {
        if (!a->isRemoved() && a->getTag() == tag)
            return a.get();
    }
    return nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    return static_cast<size_t>(std::count_if(actions_.begin(), actions_.end(),
                                             [](const auto& a) { return !a->isRemoved(); }));
}

void Node::stepActions(float dt) {
    if (!running_ || paused_ || actions_.empty())
        return;
    ++actionsLock_;
    // Actions added by a call-back during this loop start stepping at the next frame.
    const size_t count = actions_.size();
    for (size_t i = 0; i < count; ++i) {
        Action* action = actions_[i].get();
        if (action->isRemoved() || !action->isStarted())
            continue;
        RefPtr<Action> keep(action);
        action->step(dt);
        if (action->isDone() && !action->isRemoved()) {
            action->markRemoved();
            action->stop();
            actionsDirty_ = true;
        }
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
    ++schedulesLock_;
    const size_t count = schedules_.size();
    for (size_t i = 0; i < count; ++i) {
        Schedule* s = schedules_[i].get();
        if (s->removed)
            continue;
        s->elapsed += dt;
        const bool first = s->fired == 0;
        const double due = first && s->delay > 0 ? s->delay : s->interval;
        if (s->elapsed + Schedule::kTimeEpsilon < due)
            continue;
        const float passed = static_cast<float>(s->elapsed);
        // Keep the remainder so that the rhythm does not drift, but never fire twice in a frame.
        s->elapsed -= due;
        if (s->interval <= 0 || s->elapsed + Schedule::kTimeEpsilon >= s->interval)
            s->elapsed = 0;
        if (s->elapsed < 0)
            s->elapsed = 0;
        ++s->fired;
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
    const uint8_t opacity = static_cast<uint8_t>(unsigned(opacity_) * parentOpacity / 255);
    const Color3B color(static_cast<uint8_t>(unsigned(color_.r) * parentColor.r / 255),
                        static_cast<uint8_t>(unsigned(color_.g) * parentColor.g / 255),
                        static_cast<uint8_t>(unsigned(color_.b) * parentColor.b / 255));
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
