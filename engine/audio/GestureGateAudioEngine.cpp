/*
 * Drops and counts music and effect plays while locked, logging the first; once unlocked, both
 * calls pass to the inner engine unchanged.
 */
#include "engine/audio/GestureGateAudioEngine.h"

#include "engine/core/Log.h"

namespace engine {

void GestureGateAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    if (!unlocked_) {
        // One counter serves both methods, so the log gets a single line whichever kind comes
        // first.
        if (++dropped_ == 1)
            ENGINE_LOG_INFO("audio: silent until the first tap (\"%s\" dropped)", file.c_str());
        return;
    }
    inner_->playBackgroundMusic(file, loop);
}

unsigned GestureGateAudioEngine::playEffect(const std::string& file, bool loop, float pitch,
                                            float pan, float gain) {
    if (!unlocked_) {
        if (++dropped_ == 1)
            ENGINE_LOG_INFO("audio: silent until the first tap (\"%s\" dropped)", file.c_str());
        return 0;
    }
    return inner_->playEffect(file, loop, pitch, pan, gain);
}

}  // namespace engine
