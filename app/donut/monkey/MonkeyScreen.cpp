/*
 * Sorts a flat list of scene nodes by two things: the path, which decides what a node is, and the
 * box, which decides whether a finger can use it. A node can land in several lists, in nodes and
 * also in dragSources or closers, but one in avoid is in no other.
 */
#include "app/donut/monkey/MonkeyScreen.h"

#include <algorithm>
#include <iterator>

namespace donut {

namespace {

// What the stations, the tray and the packaging screen let a finger pick up and drag: the
// tray's ingredients, the dough's switch and handle, the dough ball, the rings, the toppings and
// the boxed donuts.
constexpr const char* kDragSources[] = {
    "mianfen",          "niunai",   "jidan",     "huangyou",      "tang",
    "qiaokeli",         "kaiguan",  "xuanzhuan", "miantuan",      "tiantianquan",
    "tiantianquan_zha", "cailiao1", "cailiao2",  "tiantianquan1", "tiantianquan2",
};

constexpr const char* kCloseButtons[] = {"close", "btn_close", "quxiao"};

bool isDragSource(const std::string& name) {
    return std::find(std::begin(kDragSources), std::end(kDragSources), name) !=
           std::end(kDragSources);
}

}  // namespace

// Compares the path as text, so the consent button needs its parent di, and tuichu counts only in
// a path that starts at tuichu_view. The size check keeps the subtraction from wrapping on a short
// path.
bool MonkeyScreen::quits(const std::string& path) {
    const std::string refusal = "/di/disagree";
    const bool refuses = path.size() >= refusal.size() &&
                         path.compare(path.size() - refusal.size(), refusal.size(), refusal) == 0;
    return refuses || (nameOf(path) == "tuichu" && path.rfind("tuichu_view/", 0) == 0);
}

bool MonkeyScreen::closes(const std::string& name) {
    return std::find(std::begin(kCloseButtons), std::end(kCloseButtons), name) !=
           std::end(kCloseButtons);
}

std::string MonkeyScreen::nameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t tag = last.find('#');
    return tag == std::string::npos ? last : last.substr(0, tag);
}

int MonkeyScreen::countNamed(const std::vector<BotNode>& all, const std::string& name) {
    return int(std::count_if(all.begin(), all.end(),
                             [&](const BotNode& n) { return nameOf(n.path) == name; }));
}

MonkeyScreen MonkeyScreen::of(const std::vector<BotNode>& all, float width, float height) {
    MonkeyScreen s;
    s.width = width;
    s.height = height;
    const float half = width * height / 2;
    for (const BotNode& n : all) {
        const std::string name = nameOf(n.path);
        // Tested before visibility and size, so a quit button that is hidden or off the window
        // still goes into avoid, and never into nodes.
        if (quits(n.path)) {
            s.avoid.push_back(n);
            continue;
        }
        const bool onWindow = n.x < width && n.y < height && n.x + n.w > 0 && n.y + n.h > 0;
        if (!n.visible || !onWindow || n.w < 2 || n.h < 2 || n.w * n.h > half)
            continue;
        s.nodes.push_back(n);
        if (isDragSource(name))
            s.dragSources.push_back(n);
        if (closes(name))
            s.closers.push_back(n);
    }
    return s;
}

}  // namespace donut
