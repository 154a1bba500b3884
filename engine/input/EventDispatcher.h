#pragma once

#include <map>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/input/EventListener.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Touch.h"

namespace engine {

class Node;

// Delivers touches and keys to listeners in one documented order:
//   1. fixed-priority listeners with a negative priority, lowest value first;
//   2. scene-graph listeners, the node drawn last (topmost) first;
//   3. fixed-priority listeners with a positive priority, lowest value first.
// Ties keep the order of registration. On touch-began each listener is asked in that order; one
// whose began handler returns true claims the touch and, alone with any other claimers, receives
// its moved, ended and cancelled events; if it swallows, nobody after it is asked.
// A scene-graph listener is skipped while its node is off stage or paused; a hidden or
// transparent node does not make it skip. Listeners added or removed while an event is being
// delivered take effect safely: a new listener is first asked at the next touch-began; a
// removed one is asked nothing more. The node and listener of a running handler stay alive
// until the handler returns.
class EventDispatcher {
  public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // `priority` must not be 0.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    // Removes every listener bound to `node` (done by the node's clean-up).
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();

    // Delivers one raw event at once.
    void dispatch(const InputEvent& event);
    // Ends every touch in progress with a cancel to its claimers.
    void cancelAllTouches();

    size_t listenerCount() const;
    bool hasTouch(int id) const { return touches_.count(id) != 0; }

  private:
    struct TouchRecord {
        RefPtr<Touch> touch;
        std::vector<RefPtr<EventListenerTouchOneByOne>> claimers;
    };

    void add(EventListener* listener, Node* node, int priority);
    void touchBegan(const InputEvent& event);
    void touchFollowUp(const InputEvent& event);
    void key(const InputEvent& event);
    // Listeners of one kind in delivery order.
    void ordered(EventListener::Kind kind, std::vector<RefPtr<EventListener>>* out);
    static bool skipped(const EventListener* l);
    void compact();

    std::vector<RefPtr<EventListener>> listeners_;
    std::map<int, TouchRecord> touches_;
    unsigned nextOrder_ = 0;
    int dispatchDepth_ = 0;
    bool dirty_ = false;
    std::vector<RefPtr<EventListener>> scratch_;
};

}  // namespace engine
