/*
 * Gives the three view factories their storage; they start empty, and the State stage of an engine
 * reset empties them again, so stored callables are dropped there.
 */
#include "game/frame/VexoViewSlots.h"

#include "engine/core/ResetRegistry.h"

std::function<engine::Node*()> VexoViewSlots::exitDialog;
std::function<engine::Node*()> VexoViewSlots::moreGamesButton;
std::function<engine::Node*()> VexoViewSlots::printScreen;

void VexoViewSlots::clearAll() {
    exitDialog = nullptr;
    moreGamesButton = nullptr;
    printScreen = nullptr;
}

namespace {
const engine::ResetRegistry::Entry kReset(engine::ResetStage::State, "VexoViewSlots",
                                          [] { VexoViewSlots::clearAll(); });
}  // namespace
