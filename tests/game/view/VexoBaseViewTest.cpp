/*
 * Puts views into a scene, moves time and touches forward by hand, and checks hit tests, shadow
 * lookup, pop-up animation, touch order and the grey layer. Small view classes supply known
 * content: one builds a UI node with scaled children, the others write their touch calls to a log
 * the test owns. Pop-ups go in through addSUINode and out through removeSUINode with the same
 * mode, and their timing is read from node scales and from the moment the call back runs.
 */
#include "game/view/VexoBaseView.h"

#include <functional>
#include <string>
#include <vector>

#include "game/view/SUIView.h"
#include "game/view/VexoUIView.h"
#include "tests/game/GameTest.h"
#include "tests/game/support/GameAssets.h"

namespace {

using engine::Node;
using engine::Vec2;

class VexoBaseViewTest : public GameTest {};

// A pop-up whose UI node holds `children` plain children of 100 × 100.
class PanelView : public VexoBaseView {
  public:
    static PanelView* create(int children) {
        auto* v = new PanelView(children);
        v->init();
        // From here the pool holds the only claim, so the view must get a parent or a RefPtr to
        // outlive it.
        v->autorelease();
        return v;
    }
    // The tests read getUINode() right after addSUINode, so the content has to be in place by
    // then.
    void onRun() override {
        Node* ui = Node::create();
        // Scales other than 1 (1.5 here, 2 for the children) let the tests tell a return to a
        // node's own scale from a return to 1.
        ui->setScale(1.5f);
        for (int i = 0; i < children_; ++i) {
            Node* c = Node::create();
            c->setContentSize(engine::Size(100, 100));
            c->setScale(2);
            ui->addChild(c);
        }
        addChild(ui);
        setUINode(ui);
    }

  private:
    explicit PanelView(int children) : children_(children) {}
    int children_;
};

// A view that records its touch handlers and claims every touch.
class TouchView : public VexoBaseView {
  public:
    static TouchView* create(std::vector<std::string>* log, const std::string& name) {
        auto* v = new TouchView(log, name);
        v->init();
        v->autorelease();
        return v;
    }
    // Claiming the touch is what makes the later ended call arrive here.
    bool onTouchBegan(engine::Touch*, engine::Event*) override {
        log_->push_back(name_ + " began");
        return true;
    }
    void onTouchEnded(engine::Touch*, engine::Event*) override {
        log_->push_back(name_ + " ended");
    }

  private:
    TouchView(std::vector<std::string>* log, std::string name)
        : log_(log), name_(std::move(name)) {}
    std::vector<std::string>* log_;
    std::string name_;
};

Node* box(Node* parent, float x, float y, float w, float h) {
    Node* n = Node::create();
    n->setPosition(x, y);
    n->setContentSize(engine::Size(w, h));
    parent->addChild(n);
    return n;
}

TEST_F(VexoBaseViewTest, HitTestRejectsTransparentHiddenAndHiddenAncestors) {
    VexoBaseView* view = VexoBaseView::create();
    scene->addChild(view);
    // The parent's scale counts for both offset and size: the target starts at 100 + 2 × 10 = 120
    // and is 2 × 50 = 100 wide, so x = 230 lies 10 pixels past its edge.
    Node* parent = box(view, 100, 100, 0, 0);
    parent->setScale(2);
    Node* target = box(parent, 10, 10, 50, 50);  // covers window (120..220, 120..220)
    EXPECT_TRUE(view->getIsClickNode(target, Vec2(150, 150)));
    EXPECT_FALSE(view->getIsClickNode(target, Vec2(230, 150)));
    target->setOpacity(1);  // looks empty but stays hittable
    EXPECT_TRUE(view->getIsClickNode(target, Vec2(150, 150)));
    target->setOpacity(0);
    EXPECT_FALSE(view->getIsClickNode(target, Vec2(150, 150)));
    target->setOpacity(255);
    target->setVisible(false);
    EXPECT_FALSE(view->getIsClickNode(target, Vec2(150, 150)));
    target->setVisible(true);
    // The target itself is visible and opaque again, so only the hidden parent can cause the
    // refusal.
    parent->setVisible(false);
    EXPECT_FALSE(view->getIsClickNode(target, Vec2(150, 150)));
    EXPECT_FALSE(view->getIsClickNode(nullptr, Vec2(150, 150)));
}

TEST_F(VexoBaseViewTest, RectHitTestAcceptsAFingerTouchingTheEdge) {
    VexoBaseView* view = VexoBaseView::create();
    scene->addChild(view);
    Node* target = box(view, 100, 100, 20, 20);
    // The results fit a square with a side of 30 centred on the point. At x = 130 it spans 115 to
    // 145 and meets the target's 100 to 120; at x = 140 it begins at 125 and misses.
    EXPECT_FALSE(view->getIsClickNode(target, Vec2(130, 110)));
    EXPECT_TRUE(view->getIsClickNodeRect(target, Vec2(130, 110), 30));
    EXPECT_FALSE(view->getIsClickNodeRect(target, Vec2(140, 110), 30));
}

TEST_F(VexoBaseViewTest, TheShadowIsTheSiblingNamedYingziWithTheSameTag) {
    VexoBaseView* view = VexoBaseView::create();
    Node* item = box(view, 0, 0, 1, 1);
    item->setTag(3);
    // A decoy with the right name but another tag, added first, so a lookup by name alone would
    // return it.
    Node* wrong = box(view, 0, 0, 1, 1);
    wrong->setName("yingzi");
    wrong->setTag(2);
    Node* shadow = box(view, 0, 0, 1, 1);
    shadow->setName("yingzi");
    shadow->setTag(3);
    EXPECT_EQ(view->getYingZi(item), shadow);
    // A node without a parent has no siblings to search, and the answer is null.
    EXPECT_EQ(view->getYingZi(Node::create()), nullptr);
}

TEST_F(VexoBaseViewTest, AWholePopUpGrowsBackToItsOwnScale) {
    VexoBaseView* screen = VexoBaseView::create();
    scene->addChild(screen);
    PanelView* panel = PanelView::create(1);
    screen->addSUINode(panel, ADD_UI_WHOLE);
    EXPECT_EQ(panel->getParent(), screen);
    EXPECT_EQ(panel->getUINode()->getScale(), 0);
    advance(0.35);
    EXPECT_GT(panel->getUINode()->getScale(), 1.5f);  // the elastic overshoot
    // 0.35 + 0.15 = 0.5 s after the start the growth has settled.
    advance(0.15);
    EXPECT_FLOAT_EQ(panel->getUINode()->getScale(), 1.5f);
}

TEST_F(VexoBaseViewTest, RemovingTwiceAnimatesAndCallsBackOnce) {
    VexoBaseView* screen = VexoBaseView::create();
    scene->addChild(screen);
    PanelView* panel = PanelView::create(1);
    screen->addSUINode(panel, ADD_UI_WHOLE);
    // Lets the opening finish, so that only the closing is timed below.
    advance(1);
    int calls = 0;
    screen->removeSUINode(panel, ADD_UI_WHOLE, [&] { ++calls; });
    advance(0.2);
    // Adding 100 instead of 1 makes it plain in the count if this second call back ever runs.
    screen->removeSUINode(panel, ADD_UI_WHOLE, [&] { calls += 100; });
    // Now 0.2 + 0.25 = 0.45 s after the first request. The panel goes at 0.5 s; had the second
    // request restarted the animation, it would still be there until about 0.7 s.
    advance(0.25);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(screen->getChildrenCount(), 1u);
    advance(0.05);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(screen->getChildrenCount(), 0u);
}

struct ChildrenCase {
    int children;
    double lastChildClosed;  // seconds until the last child has shrunk to 0
    double callBack;         // seconds until the call back
};

TEST_F(VexoBaseViewTest, ChildrenPopUpsFoldFromTheLastChildWithTheseTimings) {
    // From one child on, each further child delays the call back by 0.15 s: 0.65 s for one, 0.65 +
    // 2 × 0.15 = 0.95 s for three. An empty UI node takes 0.5 s.
    const ChildrenCase cases[] = {{1, 0.3, 0.65}, {0, 0, 0.5}, {3, 0.3, 0.95}};
    for (const ChildrenCase& c : cases) {
        VexoBaseView* screen = VexoBaseView::create();
        scene->addChild(screen);
        PanelView* panel = PanelView::create(c.children);
        screen->addSUINode(panel, ADD_UI_CHILDREN);
        advance(2);
        int calls = 0;
        screen->removeSUINode(panel, ADD_UI_CHILDREN, [&] { ++calls; });
        if (c.children > 0) {
            Node* last = panel->getUINode()->getChildren().back().get();
            // Stopping one frame short and then taking that frame pins the end from both sides:
            // too early fails the first check, too late the second.
            advance(c.lastChildClosed - 1.0 / 60);
            EXPECT_NE(last->getScale(), 0) << c.children;
            advance(1.0 / 60);
            EXPECT_FLOAT_EQ(last->getScale(), 0) << c.children;
            // The clock stands at lastChildClosed, so this wait leads to one frame before the call
            // back; with three children it is 0.95 - 0.3 s less a frame.
            advance(c.callBack - c.lastChildClosed - 1.0 / 60);
        } else {
            advance(c.callBack - 1.0 / 60);
        }
        EXPECT_EQ(calls, 0) << c.children;
        advance(1.0 / 60);
        EXPECT_EQ(calls, 1) << c.children;
        screen->removeFromParent();
    }
}

TEST_F(VexoBaseViewTest, ChildrenPopInOneAfterAnother) {
    VexoBaseView* screen = VexoBaseView::create();
    scene->addChild(screen);
    PanelView* panel = PanelView::create(3);
    screen->addSUINode(panel, ADD_UI_CHILDREN);
    const auto& children = panel->getUINode()->getChildren();
    advance(0.5);
    EXPECT_FLOAT_EQ(children[0]->getScale(), 2);
    EXPECT_NEAR(children[1]->getScale(), 0, 1e-3);  // waits 0.5 s, then grows for 0.3 s
    EXPECT_EQ(children[2]->getScale(), 0);
    advance(0.3);
    EXPECT_FLOAT_EQ(children[1]->getScale(), 2);
    EXPECT_GT(children[2]->getScale(), 2);  // started 0.15 s after child 1: still overshooting
    // Now at 0.5 + 0.3 + 0.15 = 0.95 s: child 2 began at 0.65 s and needs 0.3 s, like child 1.
    advance(0.15);
    EXPECT_FLOAT_EQ(children[2]->getScale(), 2);
}

TEST_F(VexoBaseViewTest, TouchCancelledActsLikeTouchEnded) {
    std::vector<std::string> log;
    // TouchView overrides no cancel handler, so the "ended" entry can only come from the base
    // class passing the cancel on.
    scene->addChild(TouchView::create(&log, "view"));
    touch(engine::InputEvent::Type::TouchDown, 5, 5);
    touch(engine::InputEvent::Type::TouchCancel, 5, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"view began", "view ended"}));
}

// Pop-ups that log every touch-began and claim none.
template <typename Base>
class PassingPopUp : public Base {
  public:
    static PassingPopUp* create(std::vector<std::string>* log, const char* name) {
        auto* v = new PassingPopUp(log, name);
        v->init();
        v->autorelease();
        return v;
    }
    // Refusing the touch lets it travel on to the next listener, so one tap logs the whole order.
    bool onTouchBegan(engine::Touch*, engine::Event*) override {
        log_->push_back(name_);
        return false;
    }

  private:
    PassingPopUp(std::vector<std::string>* log, const char* name) : log_(log), name_(name) {}
    std::vector<std::string>* log_;
    const char* name_;
};

TEST_F(VexoBaseViewTest, PopUpBasesTakeTouchesBeforeScreensWhereverTheyStand) {
    std::vector<std::string> log;
    auto* dialog = PassingPopUp<SUIView>::create(&log, "dialog -4");
    auto* prompt = PassingPopUp<VexoUIView>::create(&log, "prompt -5");
    scene->addChild(prompt);  // drawn lowest, still asked first
    scene->addChild(dialog);
    scene->addChild(TouchView::create(&log, "screen"));
    // Lower priorities are asked first. A listener at -3 shows that both pop-ups come before it
    // and the ordinary screen after it.
    auto* guard = engine::EventListenerTouchOneByOne::create();
    guard->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        log.push_back("guard -3");
        return false;
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(guard, -3);
    tap(5, 5);
    // Only the screen claimed the touch, so it alone has an "ended" entry.
    EXPECT_EQ(log, (std::vector<std::string>{"prompt -5", "dialog -4", "guard -3", "screen began",
                                             "screen ended"}));
    prompt->removeFromParent();
    dialog->removeFromParent();
    // The pop-ups' listeners must go with their views; otherwise the count would be 4.
    EXPECT_EQ(director->getEventDispatcher()->listenerCount(), 2u);  // the guard and the screen
}

// When each of four children starts to move and when it is done, frame by frame.
struct Span {
    // -1 means not seen yet; times count from the start of the trace.
    double start = -1, end = -1;
};

// Steps the director one frame at a time. A start is the first frame whose scale differs from
// `from`, which needs one entry per child; an end is the first frame whose scale equals `to`
// exactly, so merely passing it in an overshoot does not count.
std::vector<Span> trace(const std::vector<Node*>& children, const std::vector<float>& from,
                        float to, engine::Director* director, double seconds,
                        const std::function<void(double)>& each = nullptr) {
    std::vector<Span> spans(children.size());
    for (int f = 1; f <= static_cast<int>(seconds * 60); ++f) {
        director->step(1.0f / 60);
        const double now = f / 60.0;
        for (size_t i = 0; i < children.size(); ++i) {
            const float scale = children[i]->getScaleX();
            if (spans[i].start < 0 && scale != from[i])
                spans[i].start = now;
            if (spans[i].end < 0 && scale == to)
                spans[i].end = now;
        }
        if (each)
            each(now);
    }
    return spans;
}

TEST_F(VexoBaseViewTest, FourChildrenPopInOneAfterAnotherAndFoldAwayFromTheLast) {
    VexoBaseView* screen = VexoBaseView::create();
    scene->addChild(screen);
    PanelView* panel = PanelView::create(4);
    // Keeps the panel alive after its removal, since its parent is asked for at the end.
    engine::RefPtr<PanelView> held(panel);
    screen->addSUINode(panel, ADD_UI_CHILDREN);
    std::vector<Node*> children;
    std::vector<engine::RefPtr<Node>> keep;  // they outlive the panel's removal here
    for (const auto& c : panel->getUINode()->getChildren()) {
        children.push_back(c.get());
        keep.push_back(c);
    }
    const double frame = 1.5 / 60;  // a start shows in the frame after it
    const std::vector<Span> opening = trace(children, {0, 0, 0, 0}, 2, director, 2);
    // The first child takes 0.5 s and the second starts when it is done; the later ones follow
    // 0.15 s apart, each taking 0.3 s.
    const Span in[] = {{0, 0.5}, {0.5, 0.8}, {0.65, 0.95}, {0.8, 1.1}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(opening[i].start, in[i].start, frame) << "child " << i << " opening";
        EXPECT_NEAR(opening[i].end, in[i].end, frame) << "child " << i << " opening";
    }

    double calledAt = -1;
    screen->removeSUINode(panel, ADD_UI_CHILDREN, [&] {
        EXPECT_EQ(panel->getParent(), screen) << "called back before the removal";
        calledAt = director->getTotalTime();
    });
    // calledAt is a reading of the director's total time, so the same clock is read here to get
    // the difference.
    const double start = director->getTotalTime();
    const std::vector<Span> closing = trace(children, {2, 2, 2, 2}, 0, director, 1.5);
    // The last child first, the next ones 0.15 s apart, the panel (first child) last and
    // slowest; the call back when the panel is folded.
    const Span out[] = {{0.6, 1.1}, {0.3, 0.6}, {0.15, 0.45}, {0, 0.3}};
    // The panel goes in the frame it is folded: it may be removed before its last step.
    if (closing[0].end < 0) {
        // With no end seen, the first child never showed exactly 0, which is accepted only if the
        // panel has been taken off its parent.
        EXPECT_EQ(panel->getParent(), nullptr);
    }
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(closing[i].start, out[i].start, frame) << "child " << i << " closing";
        // An end of -1 would fail against 1.1; the call back time below still covers that case.
        if (i > 0 || closing[0].end >= 0) {
            EXPECT_NEAR(closing[i].end, out[i].end, frame) << "child " << i << " closing";
        }
    }
    EXPECT_NEAR(calledAt - start, 1.1, frame);
    EXPECT_EQ(screen->getChildrenCount(), 0u);
}

TEST_F(VexoBaseViewTest, TheGreyLayerCoversTheWindowExactly) {
    useGameAssets();
    installTextures();
    VexoBaseView* view = VexoBaseView::create();
    view->addGrayLayer();
    ASSERT_EQ(view->getChildrenCount(), 1u);
    engine::Node* grey = view->getChildren().front().get();
    ASSERT_EQ(std::string(grey->getClassName()), "Sprite");
    const engine::Size picture = grey->getContentSize();
    // A picture with no width would make the scale checks below meaningless.
    ASSERT_GT(picture.width, 0);
    EXPECT_FLOAT_EQ(grey->getScaleX() * picture.width, 1080);
    EXPECT_FLOAT_EQ(grey->getScaleY() * picture.height, 1920);
    // Half of 1080 × 1920, the middle of the window.
    EXPECT_EQ(grey->getPosition(), Vec2(540, 960));
    EXPECT_EQ(grey->getLocalZOrder(), 0);
}

}  // namespace
