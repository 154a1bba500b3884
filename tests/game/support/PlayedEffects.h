#pragma once

#include <string>

#include "engine/audio/RecordingAudioEngine.h"

// How many times the effect `file` was started on the recording audio engine.
inline int playedEffects(const engine::RecordingAudioEngine& audio, const std::string& file) {
    int n = 0;
    for (const auto& call : audio.calls()) {
        if (call.rfind("playEffect " + file + " ", 0) == 0)
            ++n;
    }
    return n;
}
