#pragma once

// Gathers the progress other managers own (achievement progress, chosen language) into the
// settings store and reads it back at start.
class VexoLocalManager {
  public:
    VexoLocalManager(const VexoLocalManager&) = delete;
    VexoLocalManager& operator=(const VexoLocalManager&) = delete;

    static VexoLocalManager* getInstance();
    static void resetInstance();

    // Loads "achievementNum" and "language" into their managers; writes nothing.
    void onReadLocal();
    // Writes the managers' current values at once.
    void onWriteLocal();

  private:
    VexoLocalManager() = default;
};
