#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/input/Touch.h"
#include "engine/render/MotionStreak.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/drag/DROP_NODE_VISIBLE.h"
#include "game/view/VexoBaseView.h"

// The drag machinery of every dragging screen. A drag of the drop node (a node of the view's own
// tree) builds a floating copy named "drop_view" on the effect layer, moves it with the finger,
// may trail a light streak behind it, and at the end lets the subclass decide what the drop did
// or flies the copy back to the drop node.
class VexoDropView : public VexoBaseView {
  public:
    static VexoDropView* create();
    ~VexoDropView() override;
    const char* getClassName() const override { return "VexoDropView"; }
    // A view that leaves the stage mid-drag takes its copy and streak with it, so that the
    // effect layer does not keep blocking touches.
    void onExit() override;

    // Starts a drag of the drop node at the touch. `file` is a picture path (the copy shows that
    // picture), "reader" (a copy of the drop node and two levels of its children) or empty (a
    // sprite with the drop node's picture). The drop node's visibility becomes
    // `dropNodeVisible` (its shadows are hidden with it); `withStreak` trails a streak.
    void onDropBegin(engine::Touch* touch, const std::string& file, bool dropNodeVisible,
                     bool withStreak);
    // Moves the copy, and the streak, under the finger.
    void onDropMove(engine::Touch* touch);
    // What the drop did (onDropEndCallBack), then the streak goes.
    void onDropEnd(engine::Touch* touch);
    // The base flies the copy back and shows the drop node again; subclasses test their targets.
    virtual void onDropEndCallBack(engine::Touch* touch);
    // Flies the copy back to the drop node in 0.3 s, removes it, treats the drop node as
    // `visible` (a DROP_NODE_VISIBLE value) says and forgets the drop node.
    void onRemoveDropView(int visible);
    // Ends a fly-back that is under way at once, as if the copy had arrived: the copy goes and
    // the node it flew back to is treated by that fly-back's own rule. Nothing without one.
    void finishFlyBack();
    // Whether a copy is flying back.
    bool isFlyingBack() const { return flyBack_.pending; }
    // A stand-alone copy of one studio node (autoreleased): a sprite keeps its picture, a render
    // texture becomes a sprite of a snapshot of its picture, anything else an empty node.
    engine::Node* addReaderDropView(engine::Node* node);

    virtual engine::Node* getDropNode() const { return dropNode_.get(); }
    virtual void setDropNode(engine::Node* node) { dropNode_ = node; }
    virtual engine::Sprite* getDropingView() const { return dropingView_.get(); }
    virtual void setDropingView(engine::Sprite* view) { dropingView_ = view; }

    // The streak behind the copy, or null.
    engine::MotionStreak* getStreak() const { return streak_.get(); }

    static constexpr int kDropViewZOrder = 100;
    static constexpr float kFlyBackSeconds = 0.3f;

  protected:
    VexoDropView() = default;

    // Shows or hides every shadow of `node` (its siblings named "yingzi" with its tag).
    static void setShadowsVisible(engine::Node* node, bool visible);
    void removeStreak();

    // Held, so that a copy flying back to a node its owner has let go of finds it still there.
    engine::RefPtr<engine::Node> dropNode_;
    // The copy and the streak are the effect layer's children; held here as well, so that an
    // effect layer emptied under a drag leaves nothing dangling.
    engine::RefPtr<engine::Sprite> dropingView_;
    engine::RefPtr<engine::MotionStreak> streak_;

  private:
    // The fly-back under way: the copy, the node it flies back to and what then happens to it.
    struct FlyBack {
        bool pending = false;
        engine::RefPtr<engine::Sprite> copy;
        engine::RefPtr<engine::Node> node;
        int visible = 0;
    };
    FlyBack flyBack_;
};
