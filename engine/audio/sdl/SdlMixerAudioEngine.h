#pragma once

#include <SDL2/SDL_mixer.h>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace engine {

// Sound through SDL_mixer: music streamed (Mix_Music), effects decoded once and kept
// (Mix_Chunk), each playing effect on its own mixer channel. Without an audio device every call
// is accepted and nothing is heard. Files are resolved through the asset search paths; a missing
// or unreadable one is logged once and ignored.
class SdlMixerAudioEngine : public AudioEngine {
  public:
    SdlMixerAudioEngine();
    ~SdlMixerAudioEngine() override;
    SdlMixerAudioEngine(const SdlMixerAudioEngine&) = delete;
    SdlMixerAudioEngine& operator=(const SdlMixerAudioEngine&) = delete;

    // Opens the audio device; false (one log line) when there is none.
    bool open();
    bool isOpen() const { return open_; }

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

    // Whether the effect with this handle is still playing.
    bool isPlaying(unsigned handle) const;

  private:
    // The full path of a sound asset; "" (one log line per file) when it is missing, not a
    // regular file or larger than `maxBytes`.
    std::string resolve(const std::string& file, size_t maxBytes);

    bool open_ = false;
    bool startedAudio_ = false;
    float volume_ = 1;
    Mix_Music* music_ = nullptr;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_set<std::string> reported_;
    std::vector<unsigned> channelHandle_;  // the handle each channel plays (0 = none)
    unsigned next_ = 1;
};

}  // namespace engine
