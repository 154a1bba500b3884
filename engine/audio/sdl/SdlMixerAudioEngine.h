#pragma once

#include <SDL2/SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SoundFiles.h"
#include "engine/audio/sdl/AlsaMessages.h"
#include "engine/core/DecodeAhead.h"

namespace engine {

// Sound through SDL_mixer: music streamed (Mix_Music), effects decoded once and kept
// (Mix_Chunk), each playing effect on its own mixer channel. Without an audio device every call
// is accepted and nothing is heard, and `open` says so in one line; what ALSA's library says on
// the way (when SDL may use ALSA) goes to the log at debug level (AlsaMessages). Files are resolved
// through the asset search paths; a missing or unreadable one is logged once and ignored. Effects
// preloaded are decoded on a worker of its own (DecodeAhead); a frame hook, registered while there
// is such work, takes at most kTakenPerFrame finished ones a frame into the kept effects (a pointer
// each). A play of an effect still queued takes it back and decodes it at once, as without
// preloading; one the worker is decoding now waits for that decode, which is shorter than starting
// it again. The mixer holds the audio device's lock for the whole decode of a compressed file (MP3,
// OGG), and every channel call (play, halt, panning) takes that lock too, so there is one worker,
// and a channel call of the frame loop can wait for at most the rest of one file's decode.
class SdlMixerAudioEngine : public AudioEngine {
  public:
    static constexpr const char* kFrameHookKey = "engine.audio.ahead";
    static constexpr size_t kTakenPerFrame = 4;

    // `preloadThreads`: the decode-ahead's workers (0: preloads only queue, and every effect is
    // decoded at its first play).
    explicit SdlMixerAudioEngine(int preloadThreads = 1);
    ~SdlMixerAudioEngine() override;
    SdlMixerAudioEngine(const SdlMixerAudioEngine&) = delete;
    SdlMixerAudioEngine& operator=(const SdlMixerAudioEngine&) = delete;

    // Opens the audio device; false (one log line) when there is none. ALSA's own messages are
    // routed to the log (debug) first when SDL's audio driver may be ALSA.
    bool open();
    bool isOpen() const { return open_; }

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return volume_; }
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void preloadEffect(const std::string& file) override;
    void stopEffect(unsigned handle) override;
    void stopAllEffects() override;
    void pauseAll() override;
    void resumeAll() override;

    // Whether the effect with this handle is still playing.
    bool isPlaying(unsigned handle) const;

    // Keeps at most `most` effects decoded ahead and returns how many it kept; the frame hook
    // calls it.
    size_t takeAhead(size_t most = kTakenPerFrame);
    // Blocks until the worker has nothing queued or in flight (tests and benchmarks).
    void waitForPreload() { ahead_.waitIdle(); }
    // Effects decoded at their play on the calling thread, and by the worker.
    uint64_t playDecodeCount() const { return playDecodes_; }
    uint64_t preloadDecodeCount() const { return ahead_.decodeCount(); }
    // Effects kept, and the bytes of their samples.
    size_t keptCount() const { return chunks_.size(); }
    size_t keptBytes() const;

  private:
    struct ChunkFree {
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
    };
    // What the worker made of one file: the decoded effect, or why there is none.
    struct Decoded {
        std::unique_ptr<Mix_Chunk, ChunkFree> chunk;
        std::string error;
    };
    static bool decode(const std::string& path, Decoded* out);

    // The kept effect of `path`: decoded ahead, or now; null (one log line) when unreadable.
    Mix_Chunk* chunkFor(const std::string& file, const std::string& path);
    void keep(const std::string& path, Decoded decoded, const std::string& file);
    void onFrame();

    // First, so that it goes last: ALSA's messages reach the log until SDL has let go of audio.
    AlsaMessages alsa_;
    bool open_ = false;
    bool startedAudio_ = false;
    float volume_ = 1;
    Mix_Music* music_ = nullptr;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_set<std::string> unreadable_;              // paths that did not decode
    std::unordered_map<std::string, std::string> aheadFile_;  // path -> name it was preloaded by
    SoundFiles files_;                     // finds the files, each trouble logged once
    std::vector<unsigned> channelHandle_;  // the handle each channel plays (0 = none)
    unsigned next_ = 1;
    uint64_t playDecodes_ = 0;
    bool watching_ = false;
    // Its worker is stopped by the destructor before the mixer is closed.
    DecodeAhead<Decoded> ahead_;
};

}  // namespace engine
