#pragma once

#include <functional>
#include <string>

#include "engine/input/Event.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "game/view/ADD_UI_TYPE.h"
#include "game/view/VexoStepReport.h"

// The base of every screen and pop-up. Its content is built once, at creation, by onRun(); on
// stage it receives touches through a swallowing one-by-one listener at scene-graph priority
// (views drawn on top are asked first) and ticks updateEffect every 0.05 s.
class VexoBaseView : public engine::Node {
  public:
    static VexoBaseView* create();
    // Runs onRun(); a view therefore builds its whole content before it is added anywhere.
    bool init() override;
    void onEnter() override;
    void onExit() override;
    const char* getClassName() const override { return "VexoBaseView"; }

    // Counts 0.05 s ticks for the effect throttle.
    virtual void updateEffect(float dt);
    virtual void onRun();
    // The base view claims no touch.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // Behaves exactly like onTouchEnded unless a subclass overrides it.
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    virtual engine::Node* getClickNode() const { return clickNode_; }
    virtual void setClickNode(engine::Node* n) { clickNode_ = n; }
    virtual engine::Node* getUINode() const { return uiNode_; }
    virtual void setUINode(engine::Node* n) { uiNode_ = n; }
    virtual engine::Node* getUIBgNode() const { return uiBgNode_; }
    virtual void setUIBgNode(engine::Node* n) { uiBgNode_ = n; }
    virtual engine::Node* getCallbackNode() const { return callbackNode_; }
    virtual void setCallbackNode(engine::Node* n) { callbackNode_ = n; }
    virtual bool getIsClose() const { return isClose_; }
    virtual void setIsClose(bool v) { isClose_ = v; }

    // Fills `out` and returns true when the view is a step of the donut machine (the machine
    // screen, a station or the comparison; see VexoStepReport); other views report nothing.
    virtual bool reportStep(VexoStepReport* /*out*/) const { return false; }

    // Plays the effect once, at most once per 10 ticks (0.5 s) however often it is asked.
    void onPlayEffect(std::string name);

    // Whether a touch at `point` (window pixels) hits `node`: false for a null, hidden or fully
    // transparent node or one under a hidden ancestor; else the point, converted into the
    // node's parent space, must lie in the node's bounding box.
    bool getIsClickNode(engine::Node* node, const engine::Vec2& point) const;
    // The same with a square of side `size` around the point that must touch the box.
    bool getIsClickNodeRect(engine::Node* node, const engine::Vec2& point, float size) const;
    // The sibling named "yingzi" with the node's tag (its shadow), or null.
    engine::Node* getYingZi(engine::Node* node) const;

    // The first node named `name` under `root` (depth first, in drawing order), or null with one
    // log line (VexoNodeFinder::findNode).
    static engine::Node* findNode(engine::Node* root, const std::string& name);

    // Adds `node` (a view with a UI node) to this view and pops it in.
    void addSUINode(engine::Node* node, ADD_UI_TYPE type);
    // Pops `node` out, then calls `callback` (when set) and removes `node`. A view that is
    // already closing is left alone.
    void removeSUINode(engine::Node* node, ADD_UI_TYPE type, const std::function<void()>& callback);
    // Dims the window behind this view with "common/hui.png" stretched over it.
    void addGrayLayer();

  protected:
    VexoBaseView() = default;

    // The touch listener bound to the four handlers; used by the pop-up bases too.
    engine::EventListenerTouchOneByOne* makeTouchListener();

    int effectTick_ = 0;
    engine::Node* clickNode_ = nullptr;
    engine::Node* uiNode_ = nullptr;
    engine::Node* uiBgNode_ = nullptr;
    engine::Node* callbackNode_ = nullptr;
    bool isClose_ = false;
};
