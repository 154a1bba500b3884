#pragma once

#include <cstddef>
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
//
// Matching walks the tree once, carrying from a node to its children the set of path
// positions reached so far, so a search costs at most nodes × (segments + 1) steps however many
// "**" the path holds.
class NodePath {
  public:
    struct Segment {
        enum class Kind { Name, AnyOne, AnyDepth } kind = Kind::Name;
        std::string name;
        bool hasTag = false;
        int tag = -1;
    };

    // Longest path text and most segments a path may have.
    static constexpr size_t kMaxLength = 1024;
    static constexpr size_t kMaxSegments = 64;

    // False (with a reason) for an empty or too long path, an empty segment, a tag that is not
    // a whole number in the range of a tag, or a tag on "**".
    bool parse(const std::string& text, std::string* error);
    // The first matching node in drawing order: a node before its children, children in their
    // drawing order (z-order, then order of addition). Null when nothing matches.
    engine::Node* find(engine::Node* root) const;
    // Every matching node, in the same order.
    std::vector<engine::Node*> findAll(engine::Node* root) const;
    const std::vector<Segment>& segments() const { return segments_; }
    // Matching steps (node × path position) of the last search, for tests of its cost.
    size_t lastSteps() const { return steps_; }

  private:
    // Appends matches to `out` in order; stops at the first when `first`.
    void search(engine::Node* root, bool first, std::vector<engine::Node*>* out) const;
    bool walk(engine::Node* node, const std::vector<char>& reached, bool first,
              std::vector<engine::Node*>* out) const;
    bool segmentMatches(const Segment& s, const engine::Node* node) const;
    void close(std::vector<char>* reached) const;

    std::vector<Segment> segments_;
    mutable size_t steps_ = 0;
};

// The node's bounding box in window space.
engine::Rect worldBoundingBox(const engine::Node* node);
// The node and every ancestor are visible with an opacity above 0: what a player can see.
bool isShown(const engine::Node* node);

}  // namespace donut
