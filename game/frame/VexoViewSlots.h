#pragma once

#include <functional>

namespace engine {
class Node;
}

// Views of the game that the frame reaches but that are built elsewhere: each slot makes a
// fresh, autoreleased view (or returns null when it cannot). The game's start-up fills the
// slots of the views that exist; an empty slot makes nothing, as a view that cannot be created.
struct VexoViewSlots {
    // The exit dialog opened by the back key.
    static std::function<engine::Node*()> exitDialog;
    // The cross-promotion button that follows the button bar's column.
    static std::function<engine::Node*()> moreGamesButton;
    // The screenshot pop-up of the button bar's save button.
    static std::function<engine::Node*()> printScreen;
    // The screen of a scene value (home, model selection, machine, packaging, show).
    static std::function<engine::Node*(int scene)> screen;
    // Runs just before the model selection is built (the rating prompt's turn).
    static std::function<void()> beforeSelect;
    // Saves the finished donut of the packaging screen when it is left.
    static std::function<void(engine::Node* packagingScreen)> saveFace;
    // The machine screen's finish, asked by the next button: sends the donuts off.
    static std::function<void(engine::Node* machineScreen)> makeGameOver;
};
