#include "game/state/VexoLocalManager.h"

#include "engine/core/Log.h"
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
    int points = store->getIntegerForKey("achievementNum", 0);
    if (points < 0) {
        ENGINE_LOG_WARN("stored achievement points %d are negative; starting from 0", points);
        points = 0;
    }
    AchievementManager::getInstance()->setAchievementNum(points);
    LanguageManager* languages = LanguageManager::getInstance();
    languages->setLoading(true);
    // 0 (none chosen yet) or a number that is no language: the host is asked for the device's
    // language.
    languages->setCurrentLanguage(store->getIntegerForKey("language", 0));
    languages->setLoading(false);
}

void VexoLocalManager::onWriteLocal() {
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->setIntegerForKey("achievementNum",
                            AchievementManager::getInstance()->getAchievementNum());
    // A default kept for want of a host answer is not a choice: 0 asks the host again at the
    // next start.
    const LanguageManager* languages = LanguageManager::getInstance();
    store->setIntegerForKey("language",
                            languages->isLanguageKnown() ? languages->getCurrentLanguage() : 0);
}
