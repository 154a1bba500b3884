/*
 * Parses a slash-separated pattern into segments and matches it against a node tree. parse fills
 * segments_, and search walks the tree depth first for both find and findAll. Each level hands its
 * children a vector of flags, where flag i says that the chain so far fits the first i segments; a
 * node matches when the last flag is set. A failed parse leaves no segments, so a search after it
 * finds nothing.
 */
#include "app/donut/NodePath.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "engine/scene/Node.h"

namespace donut {

using engine::Node;

namespace {

bool parseTag(const std::string& text, int* out) {
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // "12a" fails because the parse stops at the a, a number too long for long long fails on
    // ERANGE, and one that only exceeds int fails on the bounds.
    if (*end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return false;
    *out = static_cast<int>(v);
    return true;
}

}  // namespace

bool NodePath::parse(const std::string& text, std::string* error) {
    segments_.clear();
    if (text.empty()) {
        *error = "empty path";
        return false;
    }
    if (text.size() > kMaxLength) {
        *error = "path longer than " + std::to_string(kMaxLength) + " characters";
        return false;
    }
    size_t start = 0;
    while (true) {
        const size_t slash = text.find('/', start);
        const std::string part =
            text.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        Segment s;
        std::string name = part;
        // The split is at the first #, so "a#b#3" has the tag text "b#3" and is refused.
        const size_t hash = part.find('#');
        if (hash != std::string::npos) {
            name = part.substr(0, hash);
            if (!parseTag(part.substr(hash + 1), &s.tag)) {
                *error = "bad tag in \"" + part + "\" (a whole number from " +
                         std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX) + ")";
                segments_.clear();
                return false;
            }
            s.hasTag = true;
        }
        if (name == "**") {
            if (s.hasTag) {
                *error = "\"**\" takes no tag";
                segments_.clear();
                return false;
            }
            s.kind = Segment::Kind::AnyDepth;
        } else if (name == "*" || (name.empty() && s.hasTag)) {
            // A bare tag stands for a node of any name: "#5" means the same as "*#5".
            s.kind = Segment::Kind::AnyOne;
        } else if (name.empty()) {
            *error = "empty name in path \"" + text + "\"";
            // A leading, trailing or doubled slash ends up here, since it leaves an empty part.
            segments_.clear();
            return false;
        } else {
            s.name = name;
        }
        segments_.push_back(s);
        if (segments_.size() > kMaxSegments) {
            *error = "path of more than " + std::to_string(kMaxSegments) + " parts";
            segments_.clear();
            return false;
        }
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return true;
}

bool NodePath::segmentMatches(const Segment& s, const Node* node) const {
    if (s.kind == Segment::Kind::Name && node->getName() != s.name)
        return false;
    return !s.hasTag || node->getTag() == s.tag;
}

void NodePath::close(std::vector<char>* reached) const {
    // "**" may match no level: reaching it also reaches what follows it.
    for (size_t i = 0; i < segments_.size(); ++i) {
        if ((*reached)[i] && segments_[i].kind == Segment::Kind::AnyDepth)
            (*reached)[i + 1] = 1;
    }
}

bool NodePath::walk(Node* node, const std::vector<char>& reached, bool first,
                    std::vector<Node*>* out) const {
    // `reached[i]`: the chain from the root down to `node`'s parent matches the first i
    // segments. Taking `node` as the next level of the chain:
    const size_t n = segments_.size();
    std::vector<char> next(n + 1, 0);
    bool alive = false;
    for (size_t i = 0; i < n; ++i) {
        if (!reached[i])
            continue;
        ++steps_;
        const Segment& s = segments_[i];
        if (s.kind == Segment::Kind::AnyDepth)
            next[i] = 1;  // one more level inside "**"
        else if (segmentMatches(s, node))
            next[i + 1] = 1;
    }
    close(&next);
    if (next[n]) {
        out->push_back(node);
        if (first)
            return true;
    }
    // The last flag is left out: once the path is used up, it gives no deeper node a way to match.
    for (size_t i = 0; i < n; ++i)
        alive = alive || next[i];
    if (!alive)
        return false;
    for (const auto& child : node->getChildren()) {
        if (walk(child.get(), next, first, out))
            return true;
    }
    return false;
}

void NodePath::search(Node* root, bool first, std::vector<Node*>* out) const {
    steps_ = 0;
    if (!root || segments_.empty())
        return;
    std::vector<char> reached(segments_.size() + 1, 0);
    // The empty prefix holds at the root. The walk starts at the root's children, so the root
    // itself is never a match.
    reached[0] = 1;
    close(&reached);
    for (const auto& child : root->getChildren()) {
        if (walk(child.get(), reached, first, out))
            return;
    }
}

Node* NodePath::find(Node* root) const {
    std::vector<Node*> found;
    search(root, true, &found);
    return found.empty() ? nullptr : found.front();
}

std::vector<Node*> NodePath::findAll(Node* root) const {
    std::vector<Node*> found;
    search(root, false, &found);
    return found;
}

engine::Rect worldBoundingBox(const Node* node) {
    const engine::Size& s = node->getContentSize();
    // Takes the box from (0, 0) to the content size through the node's own transform and then the
    // parent's way to the world; without a parent the first step is the whole way.
    engine::AffineTransform t = node->getNodeToParentTransform();
    if (const Node* parent = node->getParent())
        t = parent->getNodeToWorldTransform() * t;
    return t.apply(engine::Rect(0, 0, s.width, s.height));
}

bool isShown(const Node* node) {
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible() || n->getOpacity() == 0)
            return false;
    }
    return true;
}

}  // namespace donut
