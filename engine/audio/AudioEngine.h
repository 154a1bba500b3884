#pragma once

#include <string>

namespace engine {

// The game's sound: one background music track and any number of effects, each playing effect
// known by a handle (never 0 for a started effect). Files are asset names (MP3, OGG, WAV). A
// missing file is logged once and ignored. The installed engine is process-wide; without one,
// every call does nothing.
class AudioEngine {
  public:
    virtual ~AudioEngine() = default;

    // The installed engine, or a silent one that does nothing.
    static AudioEngine* current();
    static void setCurrent(AudioEngine* engine);

    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    // Volume 0..1 of the music; it keeps playing at 0.
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getBackgroundMusicVolume() const = 0;

    // Starts an effect; pitch 1 = as recorded, pan −1 (left) .. 1 (right), gain 0..1. Returns its
    // handle, or 0 when nothing plays (missing file, no device).
    virtual unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                                float pan = 0.0f, float gain = 1.0f) = 0;
    // Makes the effect ready ahead of its first play (decoded off the frame loop where the engine
    // can), so that the play itself is cheap; a play before it is ready still plays at once. A
    // missing file is logged once, as by a play. Nothing is heard.
    virtual void preloadEffect(const std::string& file) { (void)file; }
    virtual void stopEffect(unsigned handle) = 0;
    virtual void stopAllEffects() = 0;
    // While the app is in the background everything is paused.
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
};

}  // namespace engine
