#pragma once

// Fills the frame's view slots with the game's views: the exit dialog of the back key, the
// button bar's more-games button, the screens of the scenes and the rating prompt's turn before
// the model selection. Start-up calls it before the root layers are built (the button bar takes
// its more-games button when it is first built); tests call it after GameReset::resetAll().
class GameViews {
  public:
    GameViews() = delete;
    static void registerAll();
    // Empties every slot (an empty slot makes nothing).
    static void clearAll();
};
