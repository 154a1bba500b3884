#pragma once

#include <string>

#include "engine/audio/AudioEngine.h"

namespace engine {

// Sound that starts with the player's first gesture: browsers keep a page silent until the
// player has tapped, clicked or pressed a key. Until `unlock`, every play (effects and music) is
// dropped, not queued, so that the first tap does not set off a pile of stale sounds; everything
// that makes no sound (preloads, stops, volume, pause and resume) goes through at once.
// Afterwards every call goes to the engine behind it. The web build installs it in front of SDL's
// engine and unlocks it from the page's first pointerdown, touchstart or keydown
// (engine/audio/web/BrowserAudioUnlock).
class GestureGateAudioEngine : public AudioEngine {
  public:
    explicit GestureGateAudioEngine(AudioEngine* inner) : inner_(inner) {}

    void unlock() { unlocked_ = true; }
    bool isUnlocked() const { return unlocked_; }
    // The plays dropped before the unlock.
    unsigned droppedPlays() const { return dropped_; }

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override { inner_->stopBackgroundMusic(); }
    void setBackgroundMusicVolume(float volume) override {
        inner_->setBackgroundMusicVolume(volume);
    }
    float getBackgroundMusicVolume() const override { return inner_->getBackgroundMusicVolume(); }
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void preloadEffect(const std::string& file) override { inner_->preloadEffect(file); }
    void stopEffect(unsigned handle) override { inner_->stopEffect(handle); }
    void stopAllEffects() override { inner_->stopAllEffects(); }
    void pauseAll() override { inner_->pauseAll(); }
    void resumeAll() override { inner_->resumeAll(); }

  private:
    AudioEngine* inner_;
    bool unlocked_ = false;
    unsigned dropped_ = 0;
};

}  // namespace engine
