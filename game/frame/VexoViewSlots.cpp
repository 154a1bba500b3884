#include "game/frame/VexoViewSlots.h"

std::function<engine::Node*()> VexoViewSlots::exitDialog;
std::function<engine::Node*()> VexoViewSlots::moreGamesButton;
std::function<engine::Node*()> VexoViewSlots::printScreen;
std::function<engine::Node*(int)> VexoViewSlots::screen;
std::function<void(engine::Node*)> VexoViewSlots::makeGameOver;
std::function<void()> VexoViewSlots::beforeSelect;
std::function<void(engine::Node*)> VexoViewSlots::saveFace;
