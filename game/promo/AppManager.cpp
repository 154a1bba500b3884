#include "game/promo/AppManager.h"

namespace {
AppManager* gInstance = nullptr;
}

AppManager* AppManager::getInstance() {
    if (!gInstance)
        gInstance = new AppManager();
    return gInstance;
}

void AppManager::resetInstance() {
    delete gInstance;
    gInstance = nullptr;
}
