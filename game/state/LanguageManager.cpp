/*
 * Holds the current language and its text table in a single lazily made instance. Setting a valid
 * language loads its table through LanguageFile and then, unless a load is in progress, saves the
 * state; any other number only asks the host. getText searches the table loaded last.
 */
#include "game/state/LanguageManager.h"

#include "engine/core/Log.h"
#include "engine/core/ResetRegistry.h"
#include "game/host/VexoSDKManager.h"
#include "game/state/LanguageFile.h"
#include "game/state/VexoLocalManager.h"

namespace {

LanguageManager* gInstance = nullptr;
const engine::ResetRegistry::Entry kReset(engine::ResetStage::State, "LanguageManager",
                                          [] { LanguageManager::resetInstance(); });

// In the order of LANGUAGE_TYPE from 1, because getLanguageFile indexes with language - 1: 5 gives
// kNames[4], "xibanyayu".
const char* const kNames[] = {"zhongwen", "yingyu", "alaboyu", "putaoyayu", "xibanyayu", "yuenanyu",
                              "yinniyu",  "eyu",    "fayu",    "hanyu",     "riyu",      "taiyu"};

}  // namespace

LanguageManager* LanguageManager::getInstance() {
    if (!gInstance)
        gInstance = new LanguageManager();
    return gInstance;
}

void LanguageManager::resetInstance() {
    delete gInstance;
    gInstance = nullptr;
}

std::string LanguageManager::getLanguageFile(int language) {
    std::string name;
    if (language >= 1 && language <= 12)
        name = kNames[language - 1];
    return "language/language_" + name + ".xml";
}

void LanguageManager::setCurrentLanguage(int language) {
    if (!isLanguage(language)) {
        if (language != LANGUAGE_DEVICE)
            ENGINE_LOG_WARN("language %d is no language; asking the host", language);
        VexoSDKManager::getLanguage();
        return;
    }
    currentLanguage_ = language;
    // Set before the save below, as only a known language is saved.
    known_ = true;
    onReadLanguage();
    if (!loading_)
        VexoLocalManager::getInstance()->onWriteLocal();
}

void LanguageManager::onReadLanguage() {
    texts_.clear();
    texts_ = LanguageFile::read(getLanguageFile(currentLanguage_));
}

std::string LanguageManager::getText(const std::string& id) const {
    // Linear scan in file order: with duplicate ids the first one wins, even if its text is empty.
    for (const TextEntry& e : texts_) {
        auto it = e.find("id");
        if (it != e.end() && it->second == id) {
            auto info = e.find("info");
            return info != e.end() ? info->second : std::string();
        }
    }
    return "";
}
