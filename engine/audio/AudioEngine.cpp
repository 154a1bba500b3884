/*
 * Holds the process-wide engine pointer and falls back to a silent engine, so callers of current()
 * get an object to call without a null check. The pointer is borrowed: replacing it deletes
 * nothing.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/core/ResetRegistry.h"

namespace engine {

namespace {

class SilentAudioEngine : public AudioEngine {
  public:
    void playBackgroundMusic(const std::string&, bool) override {}
    void stopBackgroundMusic() override {}
    // Stored even though nothing sounds, so a caller reads back what it set.
    void setBackgroundMusicVolume(float v) override { volume_ = v; }
    float getBackgroundMusicVolume() const override { return volume_; }
    unsigned playEffect(const std::string&, bool, float, float, float) override { return 0; }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void pauseAll() override {}
    void resumeAll() override {}

  private:
    float volume_ = 1;
};

AudioEngine* g_engine = nullptr;

}  // namespace

AudioEngine* AudioEngine::current() {
    static SilentAudioEngine silent;
    return g_engine ? g_engine : &silent;
}

void AudioEngine::setCurrent(AudioEngine* engine) {
    g_engine = engine;
}

namespace {
// Drops the pointer at the Services stage, which brings the silent engine back.
const ResetRegistry::Entry kReset(ResetStage::Services, "AudioEngine",
                                  [] { AudioEngine::setCurrent(nullptr); });
}  // namespace

}  // namespace engine
