#pragma once

#include <cstdint>
#include <string>

// The engine's audio as the game uses it (one place to adapt when the audio layer changes).
namespace SoundOutput {

void playMusic(const std::string& file, bool loop);
void setMusicVolume(float volume);
// Plays an effect (pitch 1, pan 0, gain 1) and returns its handle.
uint32_t playEffect(const std::string& file, bool loop);
void stopEffect(uint32_t id);
void stopAllEffects();

}  // namespace SoundOutput
