#pragma once

#include <string>
#include <vector>

#include "engine/math/Vec2.h"
#include "game/drag/TOOLPOSITION.h"
#include "game/drag/TOOL_DROP_TYPE.h"
#include "game/drag/VexoDropView.h"

// A tool bar: the UI node's child "tool" holds groups, each child of a group is a tool (a child
// named "noclick" is never hit, one named "yingzi" is the shadow of the sibling with its tag).
// The bar hit-tests touches against the tools, starts drags through the onToolDrop hooks, tells
// taps from drags and puts every tool back in its remembered place after a drag.
class VexoToolView : public VexoDropView {
  public:
    static VexoToolView* create();
    const char* getClassName() const override { return "VexoToolView"; }
    // Remembers where every child of every group stands (once).
    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // True when the subclass has set the drop node and called onDropBegin; the click node is the
    // touched tool. The base starts no drag.
    virtual bool onToolDropBegan(engine::Touch* touch);
    virtual void onToolDropMoved(engine::Touch* touch);
    virtual void onToolDropEnded(engine::Touch* touch);
    // A tap on a tool (the click node) that did not turn into a drag.
    virtual void onToolClick(engine::Touch* touch);
    virtual void onCloseHeZi(const std::string& name);
    virtual bool getIsVertical() const { return vertical_; }
    virtual void setIsVertical(bool vertical) { vertical_ = vertical; }
    virtual int getDropType() const { return dropType_; }
    virtual void setDropType(int type) { dropType_ = type; }

    // The dragged tool (the drop node) lifts by 30 units and wobbles between -20 and +20 degrees.
    void onToolClickDropMove();
    // The dragged tool goes back to its remembered place, with its shadows if it is visible;
    // without a drop node every tool goes back (onInitTool).
    void onToolClickDropMoveEnd();
    // Every tool back in place, visible and white; every box closed.
    void onInitTool();
    // Every box closed: tools named "...kai" (open) hidden, "...guan" (closed) shown, each
    // shadow as visible as its tool. With a node, only the tools of that node's group.
    void onDecodeHeZiState(engine::Node* node = nullptr);

    const std::vector<TOOLPOSITION>& getToolPositions() const { return toolPositions_; }
    // The remembered place of a tool (same name and tag), or null.
    const TOOLPOSITION* findToolPosition(const engine::Node* tool) const;
    // The UI node's child "tool", or null.
    engine::Node* getToolRoot() const;

    // How far (design units, times the small scale) a tool is pulled before its drag starts.
    static constexpr float kPullDistance = 60;
    // How far (window pixels, each axis) a tap may wander and still be a click.
    static constexpr int kClickSlop = 50;

  protected:
    VexoToolView() = default;

    // The top-most tool under `location` (world space), or null.
    engine::Node* toolAt(const engine::Vec2& location);

    std::vector<TOOLPOSITION> toolPositions_;
    // The touch the bar follows, from the touch-began that claimed it to its end.
    engine::RefPtr<engine::Touch> followed_;
    engine::Vec2 touchStart_;
    bool vertical_ = false;
    int dropType_ = TOOL_DROP_PULL;
};
