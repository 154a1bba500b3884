#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A looping effect that was started and not yet stopped.
struct LOOPEFFECT {
    std::string name;
    uint32_t id = 0;
};

// The game's music and sound effects, the looping effects by name and the one sound switch of
// the game (not saved: every start begins with sound on).
class VexoSoundManager {
  public:
    VexoSoundManager(const VexoSoundManager&) = delete;
    VexoSoundManager& operator=(const VexoSoundManager&) = delete;

    static VexoSoundManager* getInstance();
    static void resetInstance();

    // Starts looping music; with sound off it runs silently (volume 0).
    void onPlayBgSound(const char* file);
    // Plays an effect once when sound is on.
    void onPlayEffect(const char* file);
    // Starts a looping effect when sound is on and remembers it under its name.
    void onPlayLoopEffect(std::string file);
    // Stops the oldest looping effect of that name.
    void onStopLoopEffect(std::string file);
    void onStopAllLoopEffect();
    void onStopAllEffect();
    // Makes effects ready ahead of their first play, sound on or off (the switch may turn).
    void onPreloadEffects(const std::vector<std::string>& files);
    // Sound off: every effect stops, the loop list empties, the music goes silent.
    void onStopSound();
    // Sound on: the music is heard again; effects are not restarted.
    void onPlaySound();

    bool getIsSound() const { return soundOn_; }
    const std::vector<LOOPEFFECT>& getLoopEffects() const { return loops_; }

  private:
    VexoSoundManager() = default;
    bool soundOn_ = true;
    std::vector<LOOPEFFECT> loops_;
};
