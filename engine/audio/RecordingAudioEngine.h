#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace engine {

// An audio engine for tests: plays nothing and records every call as one line of text, with the
// handle it gave or used, e.g. "playEffect click.mp3 loop=0 -> 3" or "stopEffect 3".
class RecordingAudioEngine : public AudioEngine {
  public:
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return volume_; }
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(unsigned handle) override;
    void stopAllEffects() override;
    void pauseAll() override;
    void resumeAll() override;

    const std::vector<std::string>& calls() const { return calls_; }
    void clear() { calls_.clear(); }
    // Handles of effects started and not stopped, in start order.
    const std::vector<unsigned>& playing() const { return playing_; }
    const std::string& music() const { return music_; }

  private:
    std::vector<std::string> calls_;
    std::vector<unsigned> playing_;
    std::string music_;
    float volume_ = 1;
    unsigned next_ = 1;
};

}  // namespace engine
