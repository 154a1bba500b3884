#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SoundFiles.h"

namespace engine {

// Sound on the browser's Web Audio API, for the web build. One AudioContext plays everything:
// each effect is an AudioBufferSourceNode (pitch = its playbackRate, its loop) through a
// StereoPannerNode and a GainNode of its own, the music a source through the music's GainNode.
// A file is read from the program's file system (resolved through the asset search paths, as on
// a computer; a missing one is logged once and ignored) and decoded whole by the browser's
// decodeAudioData, once, on its first preload or play; the decoded buffer is kept.
//
// Nothing here waits: this side hands out the handles itself and sends each call to the
// JavaScript side without waiting for it (run at once on the page's main thread, where the frame
// loop runs; posted there from any other thread). Decoding ends later, between frames: a play
// asked for before its file is decoded starts when it is, unless it was stopped meanwhile. A
// file the browser cannot decode is logged once (a frame hook, registered while decodes run,
// asks the JavaScript side which ended) and stays silent: its later plays return 0. A browser
// that gives no AudioContext is logged once, and nothing is heard.
//
// The AudioContext is made at the page's first gesture (BrowserAudioUnlock), where a browser
// lets it run at once, or at the first play when that comes before; until then files are decoded
// by an OfflineAudioContext that never plays. The JavaScript side keeps a short record of the
// latest sources (Module.donutWebAudio.recent) for the browser tests.
class WebAudioEngine : public AudioEngine {
  public:
    static constexpr const char* kFrameHookKey = "engine.audio.web";

    WebAudioEngine();
    ~WebAudioEngine() override;
    WebAudioEngine(const WebAudioEngine&) = delete;
    WebAudioEngine& operator=(const WebAudioEngine&) = delete;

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

    // Takes the decodes the browser has ended since the last call: each file it could not
    // decode is logged (once) and plays nothing from then on. The frame hook calls it; on the
    // page's main thread only.
    void takeDecodes();
    // Files whose decode has been asked for and not yet taken as ended.
    size_t decodingCount() const { return decoding_.size(); }

  private:
    // The JavaScript side's buffer of `path`, its decode started on the first call; 0 when the
    // browser could not decode it.
    int bufferFor(const std::string& file, const std::string& path);
    // Registers the frame hook that takes the decodes, until none is left to take.
    void watch();

    float volume_ = 1;
    unsigned next_ = 1;
    int nextBuffer_ = 1;
    bool watching_ = false;
    std::unordered_map<std::string, int> buffers_;   // path -> buffer
    std::unordered_map<int, std::string> decoding_;  // buffer -> the name it was asked by
    std::unordered_set<std::string> undecodable_;    // paths
    SoundFiles files_;                               // finds the files, each trouble logged once
};

}  // namespace engine
