/*
 * Turns a property list into a text table in file order, dropping entries that lack a key and
 * keeping duplicate ids.
 */
#include "game/state/LanguageFile.h"

#include "engine/core/Log.h"
#include "engine/plist/PropertyList.h"

std::vector<LanguageManager::TextEntry> LanguageFile::read(const std::string& file) {
    std::vector<LanguageManager::TextEntry> table;
    int skipped = 0;
    for (const engine::ValueMap& entry : engine::PropertyList::readArrayOfDictionaries(file)) {
        auto id = entry.find("id");
        auto info = entry.find("info");
        if (id == entry.end() || info == entry.end()) {
            ++skipped;
            continue;
        }
        table.push_back({{"id", id->second.asString()}, {"info", info->second.asString()}});
    }
    // One summary per file instead of a warning for each bad entry.
    if (skipped > 0) {
        ENGINE_LOG_WARN("%s: %d entries without \"id\" or \"info\" skipped", file.c_str(), skipped);
    }
    return table;
}
