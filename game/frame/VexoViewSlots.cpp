#include "game/frame/VexoViewSlots.h"

std::function<engine::Node*()> VexoViewSlots::exitDialog;
std::function<engine::Node*()> VexoViewSlots::moreGamesButton;
std::function<engine::Node*()> VexoViewSlots::printScreen;

void VexoViewSlots::clearAll() {
    exitDialog = nullptr;
    moreGamesButton = nullptr;
    printScreen = nullptr;
}
