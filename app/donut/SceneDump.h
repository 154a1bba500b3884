#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {
class Node;
class Texture;
}  // namespace engine

namespace donut {

class NodePath;

struct SceneDumpOptions {
    // One node a line, indented by depth (for files); else the whole tree on one line.
    bool pretty = true;
    // Pictures that have a name of their own rather than a file: the game's captures.
    std::vector<std::pair<const engine::Texture*, std::string>> pictureNames;
};

// The tree under `root` as JSON. For each node: `class` (the game's class name for views, else
// the engine type), `name`, `tag`, `z`, `visible` (its own flag), `opacity` (its own, 0..255),
// `position` [x, y] in its parent's space, its bounding box on screen `x`, `y`, `w`, `h` (window
// pixels, origin bottom-left), `picture` for a sprite (the file it was asked for, or the
// capture's name), `text` for a label, `percent` for a progress bar, and `children` in drawing
// order. "null" when there is no root.
std::string dumpSceneJson(const engine::Node* root, const SceneDumpOptions& options = {});

// Every node `path` matches under `root`, in search order, as a JSON list of
// {"path", "x", "y", "w", "h", "visible"}: the node's own path (each level's name, "*" for an
// unnamed one, with "#TAG" when it has a tag), its bounding box on screen and whether it and
// every ancestor are visible with an opacity above 0.
std::string dumpMatchesJson(const NodePath& path, engine::Node* root);

}  // namespace donut
