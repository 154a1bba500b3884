#include "game/view/VexoSoundManager.h"

#include "game/view/SoundOutput.h"

namespace {
VexoSoundManager* gInstance = nullptr;
}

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
    SoundOutput::playMusic(file, true);
    if (!soundOn_)
        SoundOutput::setMusicVolume(0);
}

void VexoSoundManager::onPlayEffect(const char* file) {
    if (!soundOn_)
        return;
    SoundOutput::playEffect(file, false);
}

void VexoSoundManager::onPlayLoopEffect(std::string file) {
    if (!soundOn_)
        return;
    const uint32_t id = SoundOutput::playEffect(file, true);
    loops_.push_back({std::move(file), id});
}

void VexoSoundManager::onStopLoopEffect(std::string file) {
    for (auto it = loops_.begin(); it != loops_.end(); ++it) {
        if (it->name == file) {
            SoundOutput::stopEffect(it->id);
            loops_.erase(it);
            return;
        }
    }
}

void VexoSoundManager::onStopAllLoopEffect() {
    for (const LOOPEFFECT& loop : loops_)
        SoundOutput::stopEffect(loop.id);
    loops_.clear();
}

void VexoSoundManager::onStopAllEffect() {
    onStopAllLoopEffect();
    SoundOutput::stopAllEffects();
}

void VexoSoundManager::onStopSound() {
    soundOn_ = false;
    SoundOutput::stopAllEffects();
    loops_.clear();
    SoundOutput::setMusicVolume(0);
}

void VexoSoundManager::onPlaySound() {
    soundOn_ = true;
    SoundOutput::setMusicVolume(1);
}
