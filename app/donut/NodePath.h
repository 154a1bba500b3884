#pragma once

#include <string>
#include <vector>

#include "engine/math/Rect.h"

namespace engine {
class Node;
}

namespace donut {

// A path to nodes of the running scene, as the script driver writes it: names joined by "/",
// each optionally followed by "#TAG"; "*" matches one level of any name (also "*#TAG"), "**"
// any number of levels (none included). The scene itself is the root and is not named.
class NodePath {
  public:
    struct Segment {
        enum class Kind { Name, AnyOne, AnyDepth } kind = Kind::Name;
        std::string name;
        bool hasTag = false;
        int tag = -1;
    };

    // False (with a reason) for an empty path, an empty segment or a bad tag.
    bool parse(const std::string& text, std::string* error);
    // The first matching node in drawing order: a node before its children, children in their
    // drawing order (z-order, then order of addition). Null when nothing matches.
    engine::Node* find(engine::Node* root) const;
    const std::vector<Segment>& segments() const { return segments_; }

  private:
    bool matches(const std::vector<engine::Node*>& chain) const;

    std::vector<Segment> segments_;
};

// The node's bounding box in window space.
engine::Rect worldBoundingBox(const engine::Node* node);
// The node and every ancestor are visible.
bool isShown(const engine::Node* node);

}  // namespace donut
