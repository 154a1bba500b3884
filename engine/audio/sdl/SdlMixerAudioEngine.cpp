/*
 * Plays music and effects through SDL_mixer. Nothing sounds until open() succeeds; before that,
 * plays still resolve their file, so its trouble is logged, and then return. An effect goes from a
 * resolved path to a decoded chunk, cached by path until the destructor, and then to a mixer
 * channel whose entry in channelHandle_ ties it to the handle given out. Preloads are decoded on
 * workers, while storing in the cache happens in takeAhead or in the play itself, both through
 * keep().
 */
#include "engine/audio/sdl/SdlMixerAudioEngine.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/CostMeter.h"
#include "engine/core/Log.h"
#include "engine/files/AssetLimits.h"
#include "engine/frame/Director.h"

namespace engine {

namespace {
constexpr int kChannels = 32;
}

// SDL keeps an error text for each thread that had one; a thread it did not start lets go of its
// own only by asking.
SdlMixerAudioEngine::SdlMixerAudioEngine(int preloadThreads)
    : ahead_(preloadThreads, decode, [] { SDL_TLSCleanup(); }) {}

SdlMixerAudioEngine::~SdlMixerAudioEngine() {
    if (AudioEngine::current() == this)
        AudioEngine::setCurrent(nullptr);
    if (watching_)
        Director::getInstance()->removeFrameHook(kFrameHookKey);
    // Effects decoded ahead and not taken are freed while the mixer is open.
    ahead_.shutdown();
    // Playback stops before the music and chunks it reads are freed, and those are freed before
    // the mixer closes.
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    if (music_)
        Mix_FreeMusic(music_);
    for (auto& [path, chunk] : chunks_)
        Mix_FreeChunk(chunk);
    if (open_) {
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (startedAudio_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerAudioEngine::open() {
    if (open_)
        return true;
    // ALSA's library would print its own lines about a missing sound card before ours.
    if (AlsaMessages::mayUseAlsa(SDL_GetHint(SDL_HINT_AUDIODRIVER)))
        alsa_.route();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ENGINE_LOG_WARN("audio: no audio system (%s); the game stays silent", SDL_GetError());
        return false;
    }
    // Set before the device is opened, so the destructor also shuts the subsystem down after a
    // failed Mix_OpenAudio.
    startedAudio_ = true;
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        ENGINE_LOG_WARN("audio: no audio device (%s); the game stays silent", Mix_GetError());
        Mix_Quit();
        return false;
    }
    Mix_AllocateChannels(kChannels);
    channelHandle_.assign(kChannels, 0);
    open_ = true;
    return true;
}

void SdlMixerAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    CostMeter::Scope cost(CostMeter::Kind::Sound);
    const std::string path = files_.resolve(file, AssetLimits::kMusicBytes);
    if (path.empty() || !open_)
        return;
    // A missing file has returned above and leaves the present music playing; one that fails to
    // load below has already silenced it.
    Mix_HaltMusic();
    if (music_)
        Mix_FreeMusic(music_);
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
        if (files_.firstReport(file))
            ENGINE_LOG_WARN("sound unreadable: \"%s\" (%s)", file.c_str(), Mix_GetError());
        return;
    }
    Mix_VolumeMusic(int(std::lround(volume_ * MIX_MAX_VOLUME)));
    // Mix_PlayMusic counts plays, so 1 is once, while Mix_PlayChannel counts repeats, so 0 is
    // once; -1 loops endlessly in both.
    Mix_PlayMusic(music_, loop ? -1 : 1);
}

void SdlMixerAudioEngine::stopBackgroundMusic() {
    if (open_)
        Mix_HaltMusic();
}

void SdlMixerAudioEngine::setBackgroundMusicVolume(float volume) {
    // Kept even while closed, since playBackgroundMusic applies it to each track it starts. 0.5
    // becomes 64 of MIX_MAX_VOLUME's 128.
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (open_)
        Mix_VolumeMusic(int(std::lround(volume_ * MIX_MAX_VOLUME)));
}

unsigned SdlMixerAudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                         float gain) {
    (void)pitch;  // SDL_mixer plays at the recorded pitch
    CostMeter::Scope cost(CostMeter::Kind::Sound);
    const std::string path = files_.resolve(file, AssetLimits::kSoundEffectBytes);
    if (path.empty() || !open_)
        return 0;
    Mix_Chunk* chunk = chunkFor(file, path);
    if (!chunk)
        return 0;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // Mix_PlayChannel gives -1 when all the channels are busy; the effect is then dropped rather
    // than cutting another off.
    if (channel < 0 || channel >= int(channelHandle_.size()))
        return 0;
    // A channel keeps its volume from one effect to the next, so it is set for every play, gain 1
    // included.
    Mix_Volume(channel, int(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    const float p = std::clamp(pan, -1.0f, 1.0f);
    // The two sides share the loudness: pan 0 gives 127 and 127, pan 0.5 gives 64 and 191, pan 1
    // gives 0 and 254.
    Mix_SetPanning(channel, Uint8(std::lround(127 * (1 - p))), Uint8(std::lround(127 * (1 + p))));
    const unsigned handle = next_++;
    channelHandle_[size_t(channel)] = handle;
    return handle;
}

bool SdlMixerAudioEngine::decode(const std::string& path, Decoded* out) {
    // On the worker. The mixer is open (preloads are queued only then) and its format is fixed
    // until it is closed, which waits for this worker; decoding makes a chunk of its own and
    // touches no channel. SDL keeps its error text per thread.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        out->error = SDL_GetError();
        return false;
    }
    // The 1 has SDL_mixer close the file itself, also when decoding fails.
    out->chunk.reset(Mix_LoadWAV_RW(file, 1));
    if (!out->chunk) {
        out->error = Mix_GetError();
        return false;
    }
    return true;
}

void SdlMixerAudioEngine::preloadEffect(const std::string& file) {
    const std::string path = files_.resolve(file, AssetLimits::kSoundEffectBytes);
    if (path.empty() || !open_ || chunks_.count(path) || unreadable_.count(path))
        return;
    aheadFile_.emplace(path, file);
    ahead_.add({path});
    // One frame hook serves a whole run of preloads; onFrame removes it and clears the flag when
    // none is pending, so a later preload adds it again.
    if (!watching_ && ahead_.pendingCount() > 0) {
        watching_ = true;
        Director::getInstance()->addFrameHook(kFrameHookKey, [this](float) { onFrame(); });
    }
}

void SdlMixerAudioEngine::onFrame() {
    takeAhead();
    if (ahead_.pendingCount() == 0) {
        Director::getInstance()->removeFrameHook(kFrameHookKey);
        watching_ = false;
    }
}

size_t SdlMixerAudioEngine::takeAhead(size_t most) {
    CostMeter::Scope cost(CostMeter::Kind::Sound);
    size_t kept = 0;
    std::string path;
    Decoded decoded;
    while (kept < most && ahead_.takeDecoded(&path, &decoded)) {
        auto name = aheadFile_.find(path);
        const std::string file = name == aheadFile_.end() ? path : name->second;
        keep(path, std::move(decoded), file);
        ++kept;
    }
    return kept;
}

void SdlMixerAudioEngine::keep(const std::string& path, Decoded decoded, const std::string& file) {
    aheadFile_.erase(path);
    if (!decoded.chunk) {
        // Remembered so that later plays and preloads give up at once instead of decoding the file
        // again.
        unreadable_.insert(path);
        if (files_.firstReport(file))
            ENGINE_LOG_WARN("sound unreadable: \"%s\" (%s)", file.c_str(), decoded.error.c_str());
        return;
    }
    // A chunk already stored stays, as a channel may be playing it; the newcomer is freed with
    // decoded.
    if (!chunks_.count(path))
        chunks_[path] = decoded.chunk.release();
}

Mix_Chunk* SdlMixerAudioEngine::chunkFor(const std::string& file, const std::string& path) {
    if (auto it = chunks_.find(path); it != chunks_.end())
        return it->second;
    if (unreadable_.count(path))
        return nullptr;
    Decoded decoded;
    if (ahead_.take(path, &decoded) == DecodeAhead<Decoded>::Taken::NotFetched) {
        // Not preloaded, or still queued: decoded here, as it always was.
        ++playDecodes_;
        decode(path, &decoded);
    }
    // Success and failure both pass through keep(), so the second lookup finds the chunk or, for
    // an unreadable file, nothing.
    keep(path, std::move(decoded), file);
    auto it = chunks_.find(path);
    return it == chunks_.end() ? nullptr : it->second;
}

size_t SdlMixerAudioEngine::keptBytes() const {
    size_t bytes = 0;
    for (const auto& [path, chunk] : chunks_)
        bytes += chunk->alen;
    return bytes;
}

bool SdlMixerAudioEngine::isPlaying(unsigned handle) const {
    if (!open_ || handle == 0)
        return false;
    for (size_t c = 0; c < channelHandle_.size(); ++c) {
        // An effect that ended by itself leaves its handle in the table, so the mixer is asked; a
        // paused channel counts as playing.
        if (channelHandle_[c] == handle)
            return Mix_Playing(int(c)) != 0;
    }
    return false;
}

void SdlMixerAudioEngine::stopEffect(unsigned handle) {
    // 0 must be turned away here, as it would match every idle entry below.
    if (!open_ || handle == 0)
        return;
    for (size_t c = 0; c < channelHandle_.size(); ++c) {
        if (channelHandle_[c] == handle) {
            // A channel that has since been reused by another effect carries another handle.
            Mix_HaltChannel(int(c));
            channelHandle_[c] = 0;
        }
    }
}

void SdlMixerAudioEngine::stopAllEffects() {
    if (!open_)
        return;
    Mix_HaltChannel(-1);
    std::fill(channelHandle_.begin(), channelHandle_.end(), 0u);
}

void SdlMixerAudioEngine::pauseAll() {
    if (!open_)
        return;
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void SdlMixerAudioEngine::resumeAll() {
    if (!open_)
        return;
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

}  // namespace engine
