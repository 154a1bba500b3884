#include "game/state/VexoLocalManager.h"

namespace {
VexoLocalManager* gInstance = nullptr;
}

VexoLocalManager* VexoLocalManager::getInstance() {
    if (!gInstance)
        gInstance = new VexoLocalManager();
    return gInstance;
}

void VexoLocalManager::resetInstance() {
    delete gInstance;
    gInstance = nullptr;
}

// WIP (branch only): wired to the engine's settings store when it lands.
void VexoLocalManager::onReadLocal() {}
void VexoLocalManager::onWriteLocal() {}
