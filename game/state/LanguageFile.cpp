#include "game/state/LanguageFile.h"

// WIP (branch only): wired to the engine's property-list reader when it lands.
std::vector<LanguageManager::TextEntry> LanguageFile::read(const std::string&) {
    return {};
}
