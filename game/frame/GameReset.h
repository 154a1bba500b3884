#pragma once

// Puts the whole game back to the state of a fresh process: everything process-wide that
// registered a reset (engine::ResetRegistry): the frame driver, the root layers, every manager,
// the caches, node types, search paths, settings store, current devices and pending work; then
// the random generator gets its fixed seed. For tests, which run many "launches" in one process.
class GameReset {
  public:
    GameReset() = delete;
    static void resetAll();
};
