#pragma once

#include <string>
#include <vector>

#include "game/state/LanguageManager.h"

// Reads a language file: a property list whose root is an array of dictionaries with the
// string entries "id" and "info". An entry without either is a fault of the file and is
// skipped; a missing or unreadable file gives an empty table.
class LanguageFile {
  public:
    static std::vector<LanguageManager::TextEntry> read(const std::string& file);
};
