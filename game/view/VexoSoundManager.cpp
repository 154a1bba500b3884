/*
 * Plays music and effects through the current audio engine under one sound switch. The switch
 * treats the two differently: music keeps running at volume 0 while sound is off, whereas effects
 * are stopped or not started at all. Looping effects are kept in a list of name and engine id,
 * because stopping one needs the id that playEffect returned.
 */
#include "game/view/VexoSoundManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/ResetRegistry.h"

namespace {
VexoSoundManager* gInstance = nullptr;
const engine::ResetRegistry::Entry kReset(engine::ResetStage::State, "VexoSoundManager",
                                          [] { VexoSoundManager::resetInstance(); });
engine::AudioEngine* audio() {
    return engine::AudioEngine::current();
}
}  // namespace

VexoSoundManager* VexoSoundManager::getInstance() {
    if (!gInstance)
        gInstance = new VexoSoundManager();
    return gInstance;
}

void VexoSoundManager::resetInstance() {
    delete gInstance;
    gInstance = nullptr;
}

void VexoSoundManager::onPlayBgSound(const char* file) {
    // The music starts even with sound off, so onPlaySound only has to raise the volume.
    audio()->playBackgroundMusic(file, true);
    if (!soundOn_)
        audio()->setBackgroundMusicVolume(0);
}

void VexoSoundManager::onPlayEffect(const char* file) {
    if (!soundOn_)
        return;
    audio()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void VexoSoundManager::onPlayLoopEffect(std::string file) {
    if (!soundOn_)
        return;
    const uint32_t id = audio()->playEffect(file, true, 1.0f, 0.0f, 1.0f);
    // Names may repeat: two starts of one name make two entries, and each needs its own stop.
    loops_.push_back({std::move(file), id});
}

void VexoSoundManager::onStopLoopEffect(std::string file) {
    for (auto it = loops_.begin(); it != loops_.end(); ++it) {
        if (it->name == file) {
            audio()->stopEffect(it->id);
            loops_.erase(it);
            // The erase invalidates the iterator, so the loop must end here.
            return;
        }
    }
}

void VexoSoundManager::onStopAllLoopEffect() {
    for (const LOOPEFFECT& loop : loops_)
        audio()->stopEffect(loop.id);
    loops_.clear();
}

void VexoSoundManager::onStopAllEffect() {
    onStopAllLoopEffect();
    audio()->stopAllEffects();
}

void VexoSoundManager::onPreloadEffects(const std::vector<std::string>& files) {
    for (const std::string& file : files)
        audio()->preloadEffect(file);
}

void VexoSoundManager::onStopSound() {
    soundOn_ = false;
    audio()->stopAllEffects();
    // The engine has already stopped the loops, so their ids are dropped without a stop for each.
    loops_.clear();
    audio()->setBackgroundMusicVolume(0);
}

void VexoSoundManager::onPlaySound() {
    soundOn_ = true;
    audio()->setBackgroundMusicVolume(1);
}
