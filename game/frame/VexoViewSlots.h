#pragma once

#include <functional>

namespace engine {
class Node;
}

// Views of the game that the frame reaches outside the table of scenes (VexoSceneTable) but
// that are built elsewhere: each slot makes a fresh, autoreleased view (or returns null when it
// cannot). The folders that own the views fill the slots from their registration
// (VexoSceneTable::Registration); an empty slot makes nothing, as a view that cannot be created.
struct VexoViewSlots {
    // The exit dialog opened by the back key.
    static std::function<engine::Node*()> exitDialog;
    // The cross-promotion button that follows the button bar's column.
    static std::function<engine::Node*()> moreGamesButton;
    // The screenshot pop-up of the button bar's save button.
    static std::function<engine::Node*()> printScreen;

    // Empties every slot.
    static void clearAll();
};
