#pragma once

#include "engine/files/FileUtils.h"

// Points the file utilities at the generated asset pack, with the game's search folders.
inline void useGameAssets() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setAssetRoot(DONUT_TEST_ASSETS);
    files->setSearchPaths({"", "common", "sound", "particle"});
}
