#pragma once

#include <string>
#include <unordered_set>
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
    // Remembered apart (preloaded()), not among the calls: it changes nothing that is heard.
    void preloadEffect(const std::string& file) override;
    void stopEffect(unsigned handle) override;
    void stopAllEffects() override;
    void pauseAll() override;
    void resumeAll() override;

    const std::vector<std::string>& calls() const { return calls_; }
    void clear() { calls_.clear(); }
    // Handles of effects started and not stopped, in start order.
    const std::vector<unsigned>& playing() const { return playing_; }
    const std::string& music() const { return music_; }
    // The files given to preloadEffect, in order, repeats included.
    const std::vector<std::string>& preloaded() const { return preloaded_; }
    // The effects whose first play came before any preload of them, in play order (kept by
    // clear()).
    const std::vector<std::string>& playedUnprepared() const { return unprepared_; }

  private:
    std::vector<std::string> calls_;
    std::vector<unsigned> playing_;
    std::vector<std::string> preloaded_;
    std::unordered_set<std::string> prepared_;  // preloaded or played before
    std::vector<std::string> unprepared_;
    std::string music_;
    float volume_ = 1;
    unsigned next_ = 1;
};

}  // namespace engine
