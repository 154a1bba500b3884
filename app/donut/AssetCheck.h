#pragma once

#include <string>

namespace donut {

// Checks, before the game starts, that `root` is an asset folder of the game: a folder that
// holds the files the first screens cannot do without (the consent dialog, the logo, the home
// screen, the model selection), in it or in its search folders "common", "sound" and
// "particle". False with one message naming the folder and what is missing.
bool checkGameAssets(const std::string& root, std::string* error);

}  // namespace donut
