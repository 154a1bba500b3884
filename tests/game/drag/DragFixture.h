/*
 * Builds a small tool bar by hand above a screen that counts touches, so drag tests can send input
 * and look at what appears in the effect layer. The bar's hooks count each call; a begun drag
 * names the touched tool as the drop node, and moves and ends are passed to the drag only while a
 * drop node is set. The probe's switches are read when a hook runs, so a test must set them before
 * sending the touch they should affect.
 */
#pragma once

#include <string>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/input/InputEvent.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"
#include "game/drag/VexoToolView.h"
#include "game/view/VexoBaseView.h"
#include "game/view/VexoEffectLayer.h"
#include "tests/game/GameTest.h"
#include "tests/game/support/PlayedEffects.h"

// A tool bar whose hooks drag the touched tool and count what they are asked.
class ProbeToolView : public VexoToolView {
  public:
    // The caller gets no reference of its own, so the view has to be added to a parent to stay
    // alive.
    static ProbeToolView* create() {
        auto* v = new ProbeToolView();
        v->init();
        v->autorelease();
        return v;
    }
    bool onToolDropBegan(engine::Touch* touch) override {
        ++began;
        // The call is counted before the refusal, so a refused touch still raises began but sets
        // no drop node.
        if (refuse)
            return false;
        setDropNode(getClickNode());
        onDropBegin(touch, file, visibleWhileDragged, withStreak);
        return true;
    }
    void onToolDropMoved(engine::Touch* touch) override {
        ++moved;
        if (getDropNode())
            onDropMove(touch);
    }
    // Counts even when there is no drop node, so ended can rise without a drop taking place.
    void onToolDropEnded(engine::Touch* touch) override {
        ++ended;
        if (getDropNode())
            onDropEnd(touch);
    }
    void onToolClick(engine::Touch*) override {
        ++clicks;
        // The name is stored as text, so a test can still read it after the tool is gone; it is
        // empty when no tool was clicked.
        clicked = getClickNode() ? getClickNode()->getName() : "";
    }
    // A handled drop: the copy simply goes, the tool stays as the drag left it.
    void onDropEndCallBack(engine::Touch* touch) override {
        if (!handleDrop) {
            VexoDropView::onDropEndCallBack(touch);
            return;
        }
        // The view is removed before its pointer is cleared, since it is reached through that
        // pointer. Clearing the drop node as well makes later move and end hooks count without
        // dragging.
        getDropingView()->removeFromParent();
        setDropingView(nullptr);
        setDropNode(nullptr);
    }

    std::string file;
    bool refuse = false;
    bool visibleWhileDragged = false;
    bool withStreak = false;
    bool handleDrop = false;
    int began = 0, moved = 0, ended = 0, clicks = 0;
    std::string clicked;
};

// A screen beneath the bar that claims every touch and counts them.
class CountingView : public VexoBaseView {
  public:
    static CountingView* create() {
        auto* v = new CountingView();
        v->init();
        v->autorelease();
        return v;
    }
    bool onTouchBegan(engine::Touch*, engine::Event*) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

// Bar layout, world = local (everything at the origin, scale 1), 100 × 100 pictures:
//   "tool1": shadow "yingzi" (tag 1) at (200, 230), tool "a" (tag 1) at (200, 300),
//            tool "b" (tag 2) at (500, 300) turned 10 degrees, "noclick" over "b";
//   "tool2": tool "c" (tag 1) at (800, 300).
class DragTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::AudioEngine::setCurrent(&audio);
        // Added before the bar, so the counting screen lies beneath it; the effect layer is added
        // last and lies above both.
        below = CountingView::create();
        scene->addChild(below);
        bar = ProbeToolView::create();
        engine::Node* ui = engine::Node::create();
        bar->addChild(ui);
        bar->setUINode(ui);
        engine::Node* tool = engine::Node::create();
        tool->setName("tool");
        ui->addChild(tool);
        group1 = group(tool, "tool1");
        shadow = picture(group1, "yingzi", 1, 200, 230);
        a = picture(group1, "a", 1, 200, 300);
        b = picture(group1, "b", 2, 500, 300);
        b->setRotation(10);
        // Placed exactly over tool "b" and added after it, so it is on top where the two overlap.
        picture(group1, "noclick", 0, 500, 300);
        c = picture(group(tool, "tool2"), "c", 1, 800, 300);
        scene->addChild(bar);
        scene->addChild(VexoEffectLayer::getInstance());
    }

    static engine::Node* group(engine::Node* tool, const char* name) {
        engine::Node* g = engine::Node::create();
        g->setName(name);
        tool->addChild(g);
        return g;
    }
    static engine::Sprite* picture(engine::Node* parent, const char* name, int tag, float x,
                                   float y) {
        // The texture has a size but no picture, which is enough for layout and hit areas.
        engine::Sprite* s = engine::Sprite::createWithTexture(engine::Texture::create(100, 100));
        s->setName(name);
        s->setTag(tag);
        s->setPosition(x, y);
        parent->addChild(s);
        return s;
    }

    // Different ids let a test play several fingers at once; id 0 is the default finger.
    void down(float x, float y, int id = 0) { send(engine::InputEvent::Type::TouchDown, x, y, id); }
    void move(float x, float y, int id = 0) { send(engine::InputEvent::Type::TouchMove, x, y, id); }
    void up(float x, float y, int id = 0) { send(engine::InputEvent::Type::TouchUp, x, y, id); }
    void send(engine::InputEvent::Type type, float x, float y, int id) {
        director->getEventDispatcher()->dispatch(engine::InputEvent::touch(type, x, y, id));
    }

    // Looks the dragged copy up by name on each call, so the answer is null once the copy has left
    // the effect layer.
    engine::Node* copy() const {
        return VexoEffectLayer::getInstance()->getChildByName("drop_view");
    }
    int played(const std::string& file) const { return playedEffects(audio, file); }
    int streaks() const {
        int n = 0;
        for (const auto& child : VexoEffectLayer::getInstance()->getChildren()) {
            if (dynamic_cast<engine::MotionStreak*>(child.get()))
                ++n;
        }
        return n;
    }

    engine::RecordingAudioEngine audio;
    CountingView* below = nullptr;
    ProbeToolView* bar = nullptr;
    engine::Node* group1 = nullptr;
    engine::Sprite* shadow = nullptr;
    engine::Sprite* a = nullptr;
    engine::Sprite* b = nullptr;
    engine::Sprite* c = nullptr;
};
