/*
 * Finds the tool under a finger, turns the touch into a drag or a tap, and puts tools back from
 * places recorded on entry. One touch is followed at a time; while it lasts, a set click node
 * means that no drag has started, and a null one that a drag has taken over. Subclasses supply the
 * drag and tap behaviour through the hooks, whose base versions do nothing and refuse every drag.
 * Putting a tool back depends on onEnter having recorded it while it stood in its resting place.
 */
#include "game/drag/VexoToolView.h"

#include <cmath>
#include <cstdlib>

#include "engine/action/MoveTo.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateTo.h"
#include "engine/action/Sequence.h"
#include "game/frame/VexoScreenManager.h"
#include "game/view/VexoNodeFinder.h"
#include "game/view/VexoSoundManager.h"

using engine::Node;
using engine::Vec2;

namespace {

// A node named "bg" passes this test, so it can claim a touch, but the move and end handlers give
// it neither a pull nor a click.
bool isTool(const Node* node) {
    return node->getName() != "noclick" && node->getName() != "yingzi";
}

bool endsWith(const std::string& s, const std::string& suffix) {
    // The length check comes first because the subtraction would wrap round for a name shorter
    // than the suffix.
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

VexoToolView* VexoToolView::create() {
    auto* v = new VexoToolView();
    if (v->init()) {
        v->autorelease();
        return v;
    }
    delete v;
    return nullptr;
}

Node* VexoToolView::getToolRoot() const {
    Node* ui = getUINode();
    return VexoNodeFinder::getChild(ui, "tool");
}

void VexoToolView::onEnter() {
    VexoDropView::onEnter();
    // Recording again on a later entry would append duplicates, perhaps of tools caught away from
    // their place. If nothing was recorded, the next entry tries again.
    if (!toolPositions_.empty())
        return;
    Node* root = getToolRoot();
    if (!root)
        return;
    for (const auto& group : root->getChildren()) {
        for (const auto& tool : group->getChildren()) {
            toolPositions_.push_back(TOOLPOSITION{group->getName() + tool->getName(),
                                                  tool->getTag(), tool->getPosition(),
                                                  tool->getRotation()});
        }
    }
}

const TOOLPOSITION* VexoToolView::findToolPosition(const Node* tool) const {
    if (!tool || !tool->getParent())
        return nullptr;
    // The key must be joined just as in onEnter. Group "a" with tool "bc" and group "ab" with tool
    // "c" both give "abc", so such tools need different tags.
    const std::string name = tool->getParent()->getName() + tool->getName();
    for (const auto& p : toolPositions_) {
        if (p.name == name && p.tag == tool->getTag())
            return &p;
    }
    return nullptr;
}

void VexoToolView::onExit() {
    // If the end of the touch never arrives, a touch still held here would make the bar ignore
    // every later one.
    followed_ = nullptr;
    VexoDropView::onExit();
}

Node* VexoToolView::toolAt(const Vec2& location) {
    Node* root = getToolRoot();
    if (!root)
        return nullptr;
    for (const auto& group : root->getChildren()) {
        const auto& tools = group->getChildren();
        // Later children are drawn over earlier ones, so walking backwards meets the upper tool
        // first. The groups themselves are searched from first to last.
        for (auto it = tools.rbegin(); it != tools.rend(); ++it) {
            Node* tool = it->get();
            if (isTool(tool) && getIsClickNode(tool, location))
                return tool;
        }
    }
    return nullptr;
}

bool VexoToolView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // While one finger holds the bar, another on a tool is taken (so that nothing beneath acts
    // on it) and ignored until it lifts: the bar has one click node and one start.
    if (followed_)
        return toolAt(touch->getLocation()) != nullptr;
    touchStart_ = touch->getLocation();
    // A tap leaves its click node set, so the old one is cleared before the new search.
    setClickNode(nullptr);
    Node* tool = toolAt(touch->getLocation());
    if (!tool)
        return false;
    followed_ = touch;
    setClickNode(tool);
    // The hook reads the click node, so it is set before this call and cleared only once the drag
    // has started. If the hook refuses, the node stays and the touch can still end as a tap.
    if (getDropType() == TOOL_DROP_TOUCH && onToolDropBegan(touch)) {
        onToolClickDropMove();
        setClickNode(nullptr);
    }
    return true;
}

void VexoToolView::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (touch != followed_.get())
        return;
    Node* click = getClickNode();
    if (!click) {
        onToolDropMoved(touch);
        return;
    }
    if (click->getName() == "bg" || getDropType() != TOOL_DROP_PULL)
        return;
    const float pull =
        kPullDistance * VexoScreenManager::getInstance()->getScreenSmallScale(680, 1024);
    const Vec2 at = touch->getLocation();
    // A vertical bar is pulled to the left, any other upwards. At a small scale of 0.5 the limit
    // is 60 * 0.5 = 30: from x 200 on a vertical bar the drag can start at x 170, while a move to
    // x 230 gives -30 and starts nothing.
    const float pulled = getIsVertical() ? touchStart_.x - at.x : at.y - touchStart_.y;
    if (pulled < pull)
        return;
    // When the hook refuses, the click node stays set, so the next move past the limit asks again.
    if (onToolDropBegan(touch)) {
        setClickNode(nullptr);
        onToolClickDropMove();
    }
}

void VexoToolView::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (touch != followed_.get())
        return;
    followed_ = nullptr;
    Node* click = getClickNode();
    if (!click) {
        // The tool is put back before the hook runs, so whatever onToolDropEnded does to it is not
        // undone here.
        onToolClickDropMoveEnd();
        onToolDropEnded(touch);
        return;
    }
    const Vec2 at = touch->getLocation();
    // The cast drops the fraction before the comparison: a distance of 50.9 counts as 50 and is
    // still a click, 51 is not.
    const int dx = std::abs(static_cast<int>(at.x - touchStart_.x));
    const int dy = std::abs(static_cast<int>(at.y - touchStart_.y));
    if (dx > kClickSlop || dy > kClickSlop || click->getName() == "bg")
        return;
    VexoSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
    onToolClick(touch);
}

bool VexoToolView::onToolDropBegan(engine::Touch*) {
    return false;
}
void VexoToolView::onToolDropMoved(engine::Touch*) {}
void VexoToolView::onToolDropEnded(engine::Touch*) {}
void VexoToolView::onToolClick(engine::Touch*) {}
void VexoToolView::onCloseHeZi(const std::string&) {}

void VexoToolView::onToolClickDropMove() {
    Node* tool = getDropNode();
    if (!tool)
        return;
    tool->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::RotateTo::create(0.5f, -20), engine::RotateTo::create(0.5f, 20), nullptr)));
    // The lift runs beside the wobble as a separate action, because a step placed after an endless
    // action would never start.
    tool->runAction(engine::MoveTo::create(0.2f, tool->getPosition() + Vec2(0, 30)));
    setShadowsVisible(tool, false);
}

void VexoToolView::onToolClickDropMoveEnd() {
    Node* tool = getDropNode();
    if (!tool) {
        onInitTool();
        return;
    }
    // The actions are stopped first, or the wobble would overwrite the restored rotation on the
    // next frame.
    tool->stopAllActions();
    if (const TOOLPOSITION* p = findToolPosition(tool)) {
        tool->setRotation(p->rotation);
        tool->setPosition(p->position);
    }
    if (tool->isVisible())
        setShadowsVisible(tool, true);
}

void VexoToolView::onInitTool() {
    Node* root = getToolRoot();
    if (!root)
        return;
    for (const auto& group : root->getChildren()) {
        for (const auto& tool : group->getChildren()) {
            if (!isTool(tool.get()))
                continue;
            tool->stopAllActions();
            tool->setVisible(true);
            if (const TOOLPOSITION* p = findToolPosition(tool.get())) {
                tool->setPosition(p->position);
                tool->setRotation(p->rotation);
            }
            tool->setColor(engine::Color3B(255, 255, 255));
        }
    }
    // This has to come last, because the loop has just made every tool visible, including those
    // whose names end in "kai".
    onDecodeHeZiState(nullptr);
}

void VexoToolView::onDecodeHeZiState(Node* node) {
    Node* root = getToolRoot();
    if (!root)
        return;
    for (const auto& group : root->getChildren()) {
        if (node && node->getParent() != group.get())
            continue;
        for (const auto& tool : group->getChildren()) {
            if (!isTool(tool.get()))
                continue;
            const std::string& name = tool->getName();
            // The length test leaves a tool named just "kai" alone, whereas "guan" has four
            // letters and passes it.
            if (name.size() > 3 && endsWith(name, "kai"))
                tool->setVisible(false);
            else if (name.size() > 3 && endsWith(name, "guan"))
                tool->setVisible(true);
            if (Node* shadow = getYingZi(tool.get()))
                shadow->setVisible(tool->isVisible());
        }
    }
}
