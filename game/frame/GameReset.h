#pragma once

// Puts the whole game back to the state of a fresh process: every manager's singleton, the
// root layers and the frame driver. For tests, which run many "launches" in one process.
class GameReset {
  public:
    GameReset() = delete;
    static void resetAll();
};
