#pragma once

#include "engine/scene/Node.h"

namespace engine {

// True when `node` and every one of its ancestors are visible. The touch dispatcher does not skip
// hidden nodes, so widgets that take touches ask this before claiming one.
inline bool isShownWithAncestors(const Node* node) {
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible())
            return false;
    }
    return node != nullptr;
}

}  // namespace engine
