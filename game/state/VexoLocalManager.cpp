#include "game/state/VexoLocalManager.h"

#include "engine/core/ResetRegistry.h"
#include "engine/settings/SettingsStore.h"
#include "game/achievement/AchievementManager.h"
#include "game/state/LanguageManager.h"

namespace {
VexoLocalManager* gInstance = nullptr;
const engine::ResetRegistry::Entry kReset(engine::ResetStage::State, "VexoLocalManager",
                                          [] { VexoLocalManager::resetInstance(); });
}  // namespace

VexoLocalManager* VexoLocalManager::getInstance() {
    if (!gInstance)
        gInstance = new VexoLocalManager();
    return gInstance;
}

void VexoLocalManager::resetInstance() {
    delete gInstance;
    gInstance = nullptr;
}

void VexoLocalManager::onReadLocal() {
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    AchievementManager::getInstance()->setAchievementNum(
        store->getIntegerForKey("achievementNum", 0));
    LanguageManager* languages = LanguageManager::getInstance();
    languages->setLoading(true);
    // 0: none chosen yet, the host is asked for the device's language.
    languages->setCurrentLanguage(store->getIntegerForKey("language", 0));
    languages->setLoading(false);
}

void VexoLocalManager::onWriteLocal() {
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->setIntegerForKey("achievementNum",
                            AchievementManager::getInstance()->getAchievementNum());
    store->setIntegerForKey("language", LanguageManager::getInstance()->getCurrentLanguage());
}
