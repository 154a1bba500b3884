/*
 * Hands the whole reset to the engine's registry, keeping no list here.
 */
#include "game/frame/GameReset.h"

#include "engine/core/ResetRegistry.h"

void GameReset::resetAll() {
    engine::ResetRegistry::resetAll();
}
