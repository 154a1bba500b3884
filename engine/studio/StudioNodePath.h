#pragma once

#include <string>

namespace engine {

class Node;

// Node paths of studio files: names from the root's children down, joined by "/". A name may be
// followed by "#" and a tag ("zhuangshi/jiang#3") to pick one of several siblings of that name;
// "#3" alone picks the first child with tag 3 whatever its name. Among siblings the first match
// in drawing order (z-order, then the order in the file) wins. The empty path is the root.
class StudioNodePath {
  public:
    StudioNodePath() = delete;

    // The node at `path` under `root`, or null when there is none (or root is null).
    static Node* find(Node* root, const std::string& path);
};

}  // namespace engine
