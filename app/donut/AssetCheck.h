#pragma once

#include <string>

namespace donut {

// Checks, before the game starts, that `root` is an asset pack the game can be played through:
// the pack is held against the game's asset table by the checker of donut-assets-check (every
// studio file the screens load, with the node paths, tags, types and timeline tracks the code
// looks up, and every picture, particle, font, language file and sound the game or a file of
// the pack names; files that nothing names are not a fault here). False with a message naming
// the folder, how many problems were found in how many files, the first few of them ("file:
// what", one a line) and how many more there are.
bool checkGameAssets(const std::string& root, std::string* error);

}  // namespace donut
