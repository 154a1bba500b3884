/*
 * Finds scene nodes by name and logs each failed lookup a single time. A lookup that misses goes
 * through reportOnce, which takes the file of the searched tree from fileOf and drops a line that
 * is already in the set. That set is the only state here, and the reset entry clears it, after
 * which the same misses are logged again.
 */
#include "game/view/VexoNodeFinder.h"

#include "engine/core/ResetRegistry.h"

#include <set>
#include <utility>

#include "engine/core/Log.h"

namespace {

// The lines already written, as (file, line) pairs.
std::set<std::pair<std::string, std::string>>& reported() {
    static std::set<std::pair<std::string, std::string>> lines;
    return lines;
}
const engine::ResetRegistry::Entry kReset(engine::ResetStage::State, "VexoNodeFinder",
                                          [] { reported().clear(); });

void reportOnce(const engine::Node* searched, const std::string& what) {
    const std::string file = VexoNodeFinder::fileOf(searched);
    // emplace gives true only for a new pair, so a lookup repeated every frame logs one line.
    if (reported().emplace(file, what).second)
        ENGINE_LOG_WARN("%s: %s", file.c_str(), what.c_str());
}

// The root itself is not compared. A child is tested before its own subtree, and that subtree
// before the next sibling, so a deep match under the first child wins over a direct second child.
engine::Node* findBelow(engine::Node* root, const std::string& name) {
    for (const auto& child : root->getChildren()) {
        if (child->getName() == name)
            return child.get();
        if (engine::Node* deeper = findBelow(child.get(), name))
            return deeper;
    }
    return nullptr;
}

}  // namespace

std::string VexoNodeFinder::fileOf(const engine::Node* node) {
    for (const engine::Node* n = node; n; n = n->getParent()) {
        if (!n->getSourceFile().empty())
            return n->getSourceFile();
    }
    return node ? node->getClassName() : "";
}

engine::Node* VexoNodeFinder::getChild(engine::Node* parent, const std::string& name) {
    if (!parent)
        return nullptr;
    engine::Node* child = parent->getChildByName(name);
    if (!child)
        reportOnce(parent, "no node " + name);
    return child;
}

engine::Node* VexoNodeFinder::findNode(engine::Node* root, const std::string& name) {
    if (!root)
        return nullptr;
    engine::Node* found = findBelow(root, name);
    if (!found)
        reportOnce(root, "no node " + name);
    return found;
}

void VexoNodeFinder::reportWrongClass(const engine::Node* searched, const engine::Node* found) {
    reportOnce(searched, "node " + found->getName() + " is a " + found->getClassName());
}
