#pragma once

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/frame/VexoButtonLayer.h"

// Whether what a screen draws keeps clear of the button bar: the pictures and texts shown under a
// node, as boxes in window pixels, and the pairs of them that share pixels.
namespace barclearance {

// A picture or text that is shown, named after itself or its nearest named ancestor (a button's
// pictures are named after the button).
struct Drawn {
    std::string name;
    engine::Rect box;
};

// What `node` draws, as the box around it in window pixels.
inline engine::Rect worldBox(const engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    const engine::Node* parent = node->getParent();
    if (!parent)
        return box;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const engine::Vec2& corner :
         {engine::Vec2(box.getMinX(), box.getMinY()), engine::Vec2(box.getMaxX(), box.getMinY()),
          engine::Vec2(box.getMinX(), box.getMaxY()), engine::Vec2(box.getMaxX(), box.getMaxY())}) {
        const engine::Vec2 at = parent->convertToWorldSpace(corner);
        x0 = std::min(x0, at.x), y0 = std::min(y0, at.y);
        x1 = std::max(x1, at.x), y1 = std::max(y1, at.y);
    }
    return engine::Rect(x0, y0, x1 - x0, y1 - y0);
}

// Every picture and text under `node` (itself included) that is shown: it and its ancestors
// from `node` down visible and not transparent.
inline void collect(engine::Node* node, std::vector<Drawn>* out) {
    if (!node || !node->isVisible() || node->getOpacity() == 0)
        return;
    // A captured picture is as large as the window and mostly clear: what it shows is the box its
    // node is given, the captured donut's size.
    const bool capture = dynamic_cast<engine::RenderTexture*>(node) != nullptr;
    const bool draws =
        capture || dynamic_cast<engine::Sprite*>(node) || dynamic_cast<engine::TextLabel*>(node);
    const engine::Rect box = worldBox(node);
    if (draws && box.size.width > 0 && box.size.height > 0) {
        const engine::Node* named = node;
        while (named->getName().empty() && named->getParent())
            named = named->getParent();
        out->push_back({named->getName(), box});
    }
    if (capture)
        return;
    for (const auto& child : node->getChildren())
        collect(child.get(), out);
}

inline std::vector<Drawn> drawnUnder(engine::Node* node) {
    std::vector<Drawn> out;
    collect(node, &out);
    return out;
}

inline bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

// "<drawn> under <what>" for every part of `drawn` that shares pixels with a part of `around`;
// "(nothing drawn)" when `drawn` is empty, so that a screen that draws nothing does not pass.
inline std::vector<std::string> overlaps(const std::vector<Drawn>& drawn,
                                         const std::vector<Drawn>& around) {
    std::vector<std::string> out;
    if (drawn.empty())
        out.push_back("(nothing drawn)");
    for (const Drawn& d : drawn) {
        for (const Drawn& a : around) {
            if (overlap(d.box, a.box))
                out.push_back(d.name + " under " + a.name);
        }
    }
    return out;
}

// The names of `drawn`, in order.
inline std::vector<std::string> names(const std::vector<Drawn>& drawn) {
    std::vector<std::string> out;
    for (const Drawn& d : drawn)
        out.push_back(d.name);
    return out;
}

// A portrait screen the bar is laid out on: 1080 wide, `height` tall, `notch` pixels of it at the
// top outside the safe area.
struct Screen {
    const char* name;
    float height;
    float notch;
};

inline void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name << " (1080 x " << screen.height << ", notch " << screen.notch << ")";
}

inline const Screen kScreens[] = {
    {"Plain", 1920, 0}, {"Tall", 2340, 0}, {"BelowANotch", 1920, 100}};

}  // namespace barclearance
