/*
 * Turns queued input events into handler calls on registered listeners. A touch going down is
 * offered to the touch listeners in priority order, and those that claim it are recorded under the
 * touch's id; its moves and its end then go to these claimers alone. Key events are offered to the
 * keyboard listeners in the same order and cannot be claimed. Handlers may remove listeners or
 * nodes in the middle of a delivery, so removal only clears a registration, and the list is
 * compacted once no dispatch is under way.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/frame/Director.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// Numbers every node of the tree in drawing order (children with z < 0, the node, the rest).
void numberInDrawingOrder(Node* node, int* counter) {
    // Relies on the children being sorted by z: the first loop stops at the first child that is
    // not negative. A node with children at z -1 and 2 gives them 0 and 2 and takes 1 itself.
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        numberInDrawingOrder(children[i].get(), counter);
    }
    node->setDrawOrderIndex((*counter)++);
    for (; i < children.size(); ++i)
        numberInDrawingOrder(children[i].get(), counter);
}

}  // namespace

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node)
        return;
    add(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener)
        return;
    if (priority == 0) {
        ENGINE_LOG_WARN("fixed listener priority 0 is reserved for the scene graph; using 1");
        priority = 1;
    }
    add(listener, nullptr, priority);
}

void EventDispatcher::add(EventListener* listener, Node* node, int priority) {
    if (listener->isRegistered()) {
        ENGINE_LOG_WARN("an event listener can only be registered once");
        return;
    }
    // The running number settles ties in ordered(): of two equal listeners, the one registered
    // first is called first.
    listener->setRegistration(node, priority, nextOrder_++);
    listeners_.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->isRegistered())
        return;
    listener->clearRegistration();
    dirty_ = true;
    compact();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    if (!node)
        return;
    // Only clears registrations here; erasing is left to compact(), so the loop's iterators stay
    // valid.
    for (auto& l : listeners_) {
        if (l->isRegistered() && l->getSceneGraphNode() == node) {
            l->clearRegistration();
            dirty_ = true;
        }
    }
    compact();
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& l : listeners_)
        l->clearRegistration();
    dirty_ = true;
    compact();
    // During a dispatch the touch records stay, but their claimers are no longer registered and so
    // are skipped.
    if (dispatchDepth_ == 0)
        touches_.clear();
}

size_t EventDispatcher::listenerCount() const {
    return static_cast<size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                             [](const auto& l) { return l->isRegistered(); }));
}

void EventDispatcher::compact() {
    // Inside a dispatch this does nothing and leaves dirty_ set; the outermost dispatch() calls it
    // again when its depth is back at 0.
    if (dispatchDepth_ > 0 || !dirty_)
        return;
    dirty_ = false;
    std::erase_if(listeners_, [](const RefPtr<EventListener>& l) { return !l->isRegistered(); });
}

// Asked right before each handler call rather than when the order is built, because an earlier
// handler may have removed, disabled or paused this one. Fixed listeners have no node and depend
// on their own flags only.
bool EventDispatcher::skipped(const EventListener* l) {
    if (!l->isRegistered() || !l->isEnabled())
        return true;
    const Node* node = l->getSceneGraphNode();
    return node && (!node->isRunning() || node->isPaused());
}

void EventDispatcher::ordered(EventListener::Kind kind, std::vector<RefPtr<EventListener>>* out) {
    out->clear();
    bool anySceneGraph = false;
    for (auto& l : listeners_) {
        if (l->getKind() != kind || !l->isRegistered())
            continue;
        out->push_back(l);
        anySceneGraph = anySceneGraph || l->getSceneGraphNode();
    }
    if (anySceneGraph) {
        // The tree may have changed since the last event, so it is numbered afresh, but only when
        // some listener needs it.
        if (Scene* scene = Director::getInstance()->getRunningScene()) {
            int counter = 0;
            numberInDrawingOrder(scene, &counter);
        }
    }
    // Rank: 0 negative fixed, 1 scene graph, 2 positive fixed.
    auto rank = [](const EventListener* l) {
        if (l->getSceneGraphNode())
            return 1;
        return l->getFixedPriority() < 0 ? 0 : 2;
    };
    // For example, fixed -1, nodes drawn at 7 and 3, and fixed 2 are called in just that order:
    // the node drawn later lies on top and hears first, while among fixed listeners the lower
    // number does.
    std::stable_sort(out->begin(), out->end(), [&](const auto& a, const auto& b) {
        const int ra = rank(a.get()), rb = rank(b.get());
        if (ra != rb)
            return ra < rb;
        if (ra == 1) {
            const int da = a->getSceneGraphNode()->drawOrderIndex();
            const int db = b->getSceneGraphNode()->drawOrderIndex();
            if (da != db)
                return da > db;
        } else if (a->getFixedPriority() != b->getFixedPriority()) {
            return a->getFixedPriority() < b->getFixedPriority();
        }
        return a->getOrder() < b->getOrder();
    });
}

void EventDispatcher::dispatch(const InputEvent& event) {
    // A counter rather than a flag, since a handler may cause a nested dispatch, for instance
    // through cancelAllTouches().
    ++dispatchDepth_;
    switch (event.type) {
        case InputEvent::Type::TouchDown:
            touchBegan(event);
            break;
        case InputEvent::Type::TouchMove:
        case InputEvent::Type::TouchUp:
        case InputEvent::Type::TouchCancel:
            touchFollowUp(event);
            break;
        case InputEvent::Type::KeyDown:
        case InputEvent::Type::KeyUp:
            key(event);
            break;
    }
    --dispatchDepth_;
    compact();
}

void EventDispatcher::touchBegan(const InputEvent& event) {
    if (touches_.count(event.touchId)) {
        // A finger that goes down twice without coming up: end the old touch first.
        InputEvent cancel = event;
        cancel.type = InputEvent::Type::TouchCancel;
        touchFollowUp(cancel);
    }
    TouchRecord record;
    record.touch = makeRef<Touch>(event.touchId, Vec2(event.x, event.y));
    std::vector<RefPtr<EventListener>> order;
    ordered(EventListener::Kind::TouchOneByOne, &order);
    Event ev(Event::Type::TouchBegan);
    for (auto& l : order) {
        if (skipped(l.get()))
            continue;
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(l.get());
        if (!touchListener->onTouchBegan)
            continue;
        // Holds the node through the call, as the handler may drop the last other reference to it.
        RefPtr<Node> keepNode(l->getSceneGraphNode());
        const bool claimed = touchListener->onTouchBegan(record.touch.get(), &ev);
        if (!claimed)
            continue;
        // Without swallowing, the walk goes on and several listeners can claim the same touch.
        record.claimers.emplace_back(touchListener);
        if (touchListener->isSwallowTouches())
            break;
    }
    // A touch nobody claimed leaves no record, so touchFollowUp() ignores its later events.
    if (!record.claimers.empty())
        touches_[event.touchId] = std::move(record);
}

void EventDispatcher::touchFollowUp(const InputEvent& event) {
    auto it = touches_.find(event.touchId);
    if (it == touches_.end())
        return;
    RefPtr<Touch> touch = it->second.touch;
    // Works on copies, because a handler may change touches_ and so invalidate the iterator.
    std::vector<RefPtr<EventListenerTouchOneByOne>> claimers = it->second.claimers;
    const bool ends = event.type != InputEvent::Type::TouchMove;
    if (ends) {
        // Erased before the handlers run, so a nested cancelAllTouches() does not end this touch a
        // second time.
        touches_.erase(it);
    }
    touch->moveTo(Vec2(event.x, event.y));
    Event::Type type = Event::Type::TouchMoved;
    if (event.type == InputEvent::Type::TouchUp)
        type = Event::Type::TouchEnded;
    if (event.type == InputEvent::Type::TouchCancel)
        type = Event::Type::TouchCancelled;
    Event ev(type);
    for (auto& l : claimers) {
        // A claimer paused or disabled now misses this move but keeps its claim, and hears later
        // ones once it is active again.
        if (skipped(l.get()))
            continue;
        RefPtr<Node> keepNode(l->getSceneGraphNode());
        switch (type) {
            case Event::Type::TouchMoved:
                if (l->onTouchMoved)
                    l->onTouchMoved(touch.get(), &ev);
                break;
            case Event::Type::TouchEnded:
                if (l->onTouchEnded)
                    l->onTouchEnded(touch.get(), &ev);
                break;
            default:
                if (l->onTouchCancelled)
                    l->onTouchCancelled(touch.get(), &ev);
                break;
        }
    }
}

void EventDispatcher::key(const InputEvent& event) {
    std::vector<RefPtr<EventListener>> order;
    ordered(EventListener::Kind::Keyboard, &order);
    const bool pressed = event.type == InputEvent::Type::KeyDown;
    Event ev(pressed ? Event::Type::KeyPressed : Event::Type::KeyReleased);
    for (auto& l : order) {
        if (skipped(l.get()))
            continue;
        auto* keyboard = static_cast<EventListenerKeyboard*>(l.get());
        RefPtr<Node> keepNode(l->getSceneGraphNode());
        auto& handler = pressed ? keyboard->onKeyPressed : keyboard->onKeyReleased;
        if (handler)
            handler(event.key, &ev);
    }
}

void EventDispatcher::cancelAllTouches() {
    // The ids are collected first because each dispatch erases from touches_; a handler may also
    // end other touches, hence the new lookup for each id.
    std::vector<int> ids;
    for (auto& [id, record] : touches_)
        ids.push_back(id);
    for (int id : ids) {
        auto it = touches_.find(id);
        if (it == touches_.end())
            continue;
        // Cancels at the touch's last known place, so the claimers see no jump.
        InputEvent cancel =
            InputEvent::touch(InputEvent::Type::TouchCancel, it->second.touch->getLocation().x,
                              it->second.touch->getLocation().y, id);
        dispatch(cancel);
    }
}

}  // namespace engine
