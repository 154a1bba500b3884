#pragma once

#include "engine/core/Ref.h"

namespace engine {

class Node;

// Something a node runs over time. Time is an input: the owner calls `step(dt)` once a frame and
// the action returns the part of dt it did not use once it has finished, so that a sequence can
// carry the rest into its next part without drift.
class Action : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    // Binds the action to `target` and reads its start values from it (for example the current
    // position of a move-to). Restarting an action calls this again.
    virtual void startWithTarget(Node* target);
    // Advances by dt seconds. Returns the time left over when the action finished during this
    // step, else 0.
    virtual float step(float dt) = 0;
    // Detaches the action from its target; a stopped action does nothing more.
    virtual void stop();
    // Length in seconds; infinity for actions that never end.
    virtual float getDuration() const = 0;

    bool isDone() const { return done_; }
    bool isStarted() const { return started_; }
    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Engine bookkeeping: the node whose list holds the action while it runs or waits to start
    // (null once that node has dropped it, so that it can be run again).
    Node* getOwner() const { return owner_; }
    void setOwner(Node* node) { owner_ = node; }

  protected:
    Action() = default;

    Node* target_ = nullptr;
    bool started_ = false;
    bool done_ = false;

  private:
    int tag_ = kInvalidTag;
    Node* owner_ = nullptr;
};

}  // namespace engine
