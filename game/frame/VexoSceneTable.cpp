/*
 * Keeps a list of fill functions, added to as the library loads, and a map from scene number to
 * entry, which those functions write when fillAll() runs.
 */
#include "game/frame/VexoSceneTable.h"

#include "engine/core/ResetRegistry.h"

#include <map>
#include <vector>

namespace {

// A function-local static is built at first use, so registrations made by constants in other files
// find it whatever the load order.
std::vector<void (*)()>& registrations() {
    static std::vector<void (*)()> fills;
    return fills;
}

std::map<int, VexoSceneEntry>& entries() {
    static std::map<int, VexoSceneEntry> table;
    return table;
}

// A process that has not started has an empty table.
const engine::ResetRegistry::Entry kReset(engine::ResetStage::State, "VexoSceneTable",
                                          [] { VexoSceneTable::clearAll(); });

}  // namespace

VexoSceneTable::Registration::Registration(void (*fill)()) {
    registrations().push_back(fill);
}

void VexoSceneTable::fillAll() {
    for (void (*fill)() : registrations())
        fill();
}

// The registrations stay, so a later fillAll() can fill the table again.
void VexoSceneTable::clearAll() {
    entries().clear();
}

void VexoSceneTable::setEntry(int scene, VexoSceneEntry entry) {
    entries()[scene] = std::move(entry);
}

const VexoSceneEntry& VexoSceneTable::getEntry(int scene) {
    static const VexoSceneEntry none;
    const auto it = entries().find(scene);
    return it == entries().end() ? none : it->second;
}
