#pragma once

#include "engine/core/Ref.h"

namespace engine {

class Node;

// Base of the listeners the event dispatcher asks. A listener has either a fixed priority (lower
// asked first; negative before every scene-graph listener, positive after) or a scene-graph
// priority bound to a node (the node drawn last is asked first).
class EventListener : public Ref {
  public:
    enum class Kind { TouchOneByOne, Keyboard };

    Kind getKind() const { return kind_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }

    // Engine bookkeeping, set by the dispatcher.
    Node* getSceneGraphNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    bool isRegistered() const { return registered_; }
    unsigned getOrder() const { return order_; }
    void setRegistration(Node* node, int fixedPriority, unsigned order) {
        node_ = node;
        fixedPriority_ = fixedPriority;
        order_ = order;
        registered_ = true;
    }
    void clearRegistration() {
        registered_ = false;
        node_ = nullptr;
    }

  protected:
    explicit EventListener(Kind kind) : kind_(kind) {}

  private:
    Kind kind_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    unsigned order_ = 0;
};

}  // namespace engine
