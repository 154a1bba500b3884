/*
 * Walks a slash-separated path down the scene tree, one segment and one level at a time, and ends
 * with null at the first segment that matches no child.
 */
#include "engine/studio/StudioNodePath.h"

#include <charconv>
#include <string_view>

#include "engine/scene/Node.h"

namespace engine {

namespace {

// The child of `parent` that one path segment names, or null.
Node* findChild(Node* parent, std::string_view segment) {
    std::string_view name = segment;
    bool byTag = false;
    int tag = 0;
    const size_t hash = segment.rfind('#');
    if (hash != std::string_view::npos) {
        const std::string_view digits = segment.substr(hash + 1);
        const char* end = digits.data() + digits.size();
        auto [ptr, ec] = std::from_chars(digits.data(), end, tag);
        // Text after the last '#' counts as a tag only if all of it is a number: "jiang#3" splits
        // into name "jiang" and tag 3, while "a#b" and "a#" stay plain names.
        if (!digits.empty() && ec == std::errc() && ptr == end) {
            byTag = true;
            name = segment.substr(0, hash);
        }
    }
    if (name.empty() && !byTag)
        return nullptr;
    for (const auto& child : parent->getChildren()) {
        if (byTag && child->getTag() != tag)
            continue;
        if (!name.empty() && child->getName() != name)
            continue;
        return child.get();
    }
    return nullptr;
}

}  // namespace

Node* StudioNodePath::find(Node* root, const std::string& path) {
    Node* node = root;
    std::string_view rest = path;
    while (node && !rest.empty()) {
        const size_t slash = rest.find('/');
        node = findChild(node, rest.substr(0, slash));
        // A trailing slash leaves nothing to look up, so "a/" finds the same node as "a", while
        // "a//b" has an empty segment and finds none.
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return node;
}

}  // namespace engine
