#pragma once

#include <string>

namespace engine {
class Node;
}

namespace donut {

// The tree under `root` as JSON: for each node its class, name, tag, visible, opacity, position
// [x, y], world bounding box {x, y, w, h} (window pixels), z-order and children (in drawing
// order).
std::string dumpSceneJson(const engine::Node* root);

}  // namespace donut
