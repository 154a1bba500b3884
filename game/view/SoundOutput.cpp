#include "game/view/SoundOutput.h"

// WIP (branch only): wired to the engine's audio layer when it lands.
namespace SoundOutput {
void playMusic(const std::string&, bool) {}
void setMusicVolume(float) {}
uint32_t playEffect(const std::string&, bool) {
    return 0;
}
void stopEffect(uint32_t) {}
void stopAllEffects() {}
}  // namespace SoundOutput
