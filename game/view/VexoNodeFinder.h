#pragma once

#include <string>

#include "engine/scene/Node.h"

// Finds the nodes of the game's studio files by name: the names are the contract between the
// code and the art. A node the code needs but cannot find is one warning, "FILE: no node NAME",
// logged once per file and name for the process, so a node renamed in new art shows in the log
// instead of as a dead button. FILE is the studio file the searched tree was loaded from (the
// nearest of the searched node and its ancestors that a file made), or the searched node's class
// name when no file made it. A reset of the process (engine::ResetRegistry) forgets the lines
// written.
//
// Use it for nodes the art must have; a node that may legitimately be absent (a pop-up that is
// open or not, a hand that is shown or not) is looked up with the engine's plain calls. A null
// parent or root gives null without a line (its own lookup has said so already).
class VexoNodeFinder {
  public:
    VexoNodeFinder() = delete;

    // The first direct child of `parent` named `name`, or null.
    static engine::Node* getChild(engine::Node* parent, const std::string& name);
    // The first node named `name` anywhere under `root` (depth first, in drawing order), or null.
    static engine::Node* findNode(engine::Node* root, const std::string& name);

    // The same for a node that must also be a T (a label, a loading bar, a sprite): a node of
    // another class gives null and the line "FILE: node NAME is a CLASS".
    template <typename T>
    static T* getChild(engine::Node* parent, const std::string& name) {
        return as<T>(parent, getChild(parent, name));
    }
    template <typename T>
    static T* findNode(engine::Node* root, const std::string& name) {
        return as<T>(root, findNode(root, name));
    }

    // The file named in the lines about a lookup under `node`.
    static std::string fileOf(const engine::Node* node);

  private:
    template <typename T>
    static T* as(engine::Node* searched, engine::Node* found) {
        T* typed = dynamic_cast<T*>(found);
        if (found && !typed)
            reportWrongClass(searched, found);
        return typed;
    }
    static void reportWrongClass(const engine::Node* searched, const engine::Node* found);
};
