#include "app/donut/NodePath.h"

#include <cstdlib>
#include <functional>

#include "engine/scene/Node.h"

namespace donut {

using engine::Node;

bool NodePath::parse(const std::string& text, std::string* error) {
    segments_.clear();
    if (text.empty()) {
        *error = "empty path";
        return false;
    }
    size_t start = 0;
    while (true) {
        const size_t slash = text.find('/', start);
        const std::string part =
            text.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        Segment s;
        std::string name = part;
        const size_t hash = part.find('#');
        if (hash != std::string::npos) {
            name = part.substr(0, hash);
            const std::string tag = part.substr(hash + 1);
            char* end = nullptr;
            const long v = std::strtol(tag.c_str(), &end, 10);
            if (tag.empty() || *end != '\0') {
                *error = "bad tag in \"" + part + "\"";
                return false;
            }
            s.hasTag = true;
            s.tag = int(v);
        }
        if (name == "**") {
            if (s.hasTag) {
                *error = "\"**\" takes no tag";
                return false;
            }
            s.kind = Segment::Kind::AnyDepth;
        } else if (name == "*" || (name.empty() && s.hasTag)) {
            s.kind = Segment::Kind::AnyOne;
        } else if (name.empty()) {
            *error = "empty name in path \"" + text + "\"";
            return false;
        } else {
            s.name = name;
        }
        segments_.push_back(s);
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return true;
}

bool NodePath::matches(const std::vector<Node*>& chain) const {
    // Glob matching of the segments against the chain of nodes below the root.
    std::function<bool(size_t, size_t)> match = [&](size_t si, size_t ci) -> bool {
        if (si == segments_.size())
            return ci == chain.size();
        const Segment& s = segments_[si];
        if (s.kind == Segment::Kind::AnyDepth) {
            for (size_t k = ci; k <= chain.size(); ++k) {
                if (match(si + 1, k))
                    return true;
            }
            return false;
        }
        if (ci == chain.size())
            return false;
        const Node* n = chain[ci];
        if (s.kind == Segment::Kind::Name && n->getName() != s.name)
            return false;
        if (s.hasTag && n->getTag() != s.tag)
            return false;
        return match(si + 1, ci + 1);
    };
    return match(0, 0);
}

Node* NodePath::find(Node* root) const {
    if (!root || segments_.empty())
        return nullptr;
    std::vector<Node*> chain;
    std::function<Node*(Node*)> walk = [&](Node* node) -> Node* {
        for (const auto& child : node->getChildren()) {
            chain.push_back(child.get());
            if (matches(chain))
                return child.get();
            if (Node* found = walk(child.get()))
                return found;
            chain.pop_back();
        }
        return nullptr;
    };
    return walk(root);
}

engine::Rect worldBoundingBox(const Node* node) {
    const engine::Size& s = node->getContentSize();
    engine::AffineTransform t = node->getNodeToParentTransform();
    if (const Node* parent = node->getParent())
        t = parent->getNodeToWorldTransform() * t;
    return t.apply(engine::Rect(0, 0, s.width, s.height));
}

bool isShown(const Node* node) {
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible())
            return false;
    }
    return true;
}

}  // namespace donut
