/*
 * Turns calls into text lines while keeping a small model of what would be sounding: the current
 * music, the volume and the running handles. A preload and a first play both enter the file in
 * prepared_, which is how a play without an earlier preload is told apart.
 */
#include "engine/audio/RecordingAudioEngine.h"

#include <algorithm>
#include <cstdio>

namespace engine {

void RecordingAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    music_ = file;
    calls_.push_back("playBackgroundMusic " + file + " loop=" + (loop ? "1" : "0"));
}

void RecordingAudioEngine::stopBackgroundMusic() {
    music_.clear();
    calls_.push_back("stopBackgroundMusic");
}

void RecordingAudioEngine::setBackgroundMusicVolume(float volume) {
    // The clamped value is what gets logged: a call with 1.5 is recorded as 1.00.
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    char text[64];
    std::snprintf(text, sizeof text, "setBackgroundMusicVolume %.2f", double(volume_));
    calls_.push_back(text);
}

unsigned RecordingAudioEngine::playEffect(const std::string& file, bool loop, float pitch,
                                          float pan, float gain) {
    // The insert succeeds only for a name not seen before, so a file is listed at most once.
    if (prepared_.insert(file).second)
        unprepared_.push_back(file);
    const unsigned handle = next_++;
    playing_.push_back(handle);
    char text[64];
    std::snprintf(text, sizeof text, " pitch=%.2f pan=%.2f gain=%.2f -> %u", double(pitch),
                  double(pan), double(gain), handle);
    calls_.push_back("playEffect " + file + " loop=" + (loop ? "1" : "0") + text);
    return handle;
}

void RecordingAudioEngine::preloadEffect(const std::string& file) {
    preloaded_.push_back(file);
    prepared_.insert(file);
}

void RecordingAudioEngine::stopEffect(unsigned handle) {
    // An unknown handle removes nothing but is still recorded.
    std::erase(playing_, handle);
    calls_.push_back("stopEffect " + std::to_string(handle));
}

void RecordingAudioEngine::stopAllEffects() {
    playing_.clear();
    calls_.push_back("stopAllEffects");
}

void RecordingAudioEngine::pauseAll() {
    // playing_ stays as it is, since paused effects have not been stopped.
    calls_.push_back("pauseAll");
}

void RecordingAudioEngine::resumeAll() {
    calls_.push_back("resumeAll");
}

}  // namespace engine
