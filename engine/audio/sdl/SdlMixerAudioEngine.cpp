/*
 * Plays music and effects through SDL_mixer. Files are loaded on first use or by a preload and
 * kept in two caches, one for music and one for effects, until they are released or the engine is
 * destroyed. Each effect runs on a mixer channel and gets an id, which later calls translate back
 * to that channel. If the device or mixer cannot be opened, the engine stays usable but silent:
 * volumes are still remembered and effects return id 0.
 */
#include "engine/audio/sdl/SdlMixerAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/Files.h"

namespace engine {

namespace {

// NaN and out-of-range values from callers must not reach the mixer.
float unitInterval(float v) {
    // The negated test also catches NaN, since every comparison with NaN is false.
    if (!(v > 0)) return 0;
    return v < 1 ? v : 1;
}

// Scales to the mixer's integer range, whose maximum is 128: 0.5 becomes 64.
int mixerVolume(float v) {
    return static_cast<int>(std::lround(unitInterval(v) * MIX_MAX_VOLUME));
}

void logMissing(const std::string& file) {
    // The file name is part of the key, so different missing files are logged separately.
    logOnce(LogLevel::Warning, "audio-missing:" + file, "Audio: no sound file " + file + "; playing nothing");
}

void logUndecodable(const std::string& file) {
    logOnce(LogLevel::Warning, "audio-decode:" + file,
            "Audio: cannot decode " + file + " (" + Mix_GetError() + "); playing nothing");
}

}  // namespace

struct SdlMixerAudioEngine::Impl {
    // A slot's index in the vector is its mixer channel number. The id stays after the effect
    // ends, so it proves nothing until Mix_Playing is checked too.
    struct Channel {
        unsigned id = 0;  // of the effect started last on this channel
        float gain = 1;
    };

    bool open = false;
    // Kept apart from open because SDL audio can start and the mixer still fail; the destructor
    // undoes just the steps that succeeded.
    bool sdlAudioInitialised = false;
    // Owns the loaded tracks, keyed by the name the caller used rather than the resolved path.
    std::unordered_map<std::string, Mix_Music*> music;
    // Points into the music cache and owns nothing, so it must be cleared whenever its track is
    // freed.
    Mix_Music* currentMusic = nullptr;
    std::unordered_map<std::string, Mix_Chunk*> chunks;
    std::vector<Channel> channels;
    unsigned nextId = 1;
    float musicVolume = 1;
    float effectsVolume = 1;

    // Null (logged once) when the file is missing or cannot be decoded; failures are not cached, so a
    // file that appears later is found.
    Mix_Music* loadMusic(const std::string& file) {
        if (!open) return nullptr;
        if (auto it = music.find(file); it != music.end()) return it->second;
        const std::string path = Files::getInstance().fullPathForFilename(file);
        if (path.empty()) {
            logMissing(file);
            return nullptr;
        }
        Mix_Music* m = Mix_LoadMUS(path.c_str());
        if (!m) {
            logUndecodable(file);
            return nullptr;
        }
        music.emplace(file, m);
        return m;
    }

    // Works like loadMusic but with its own cache, so a file preloaded as music is loaded again
    // when played as an effect.
    Mix_Chunk* loadChunk(const std::string& file) {
        if (!open) return nullptr;
        if (auto it = chunks.find(file); it != chunks.end()) return it->second;
        const std::string path = Files::getInstance().fullPathForFilename(file);
        if (path.empty()) {
            logMissing(file);
            return nullptr;
        }
        Mix_Chunk* c = Mix_LoadWAV(path.c_str());
        if (!c) {
            logUndecodable(file);
            return nullptr;
        }
        chunks.emplace(file, c);
        return c;
    }

    // Finds the channel still playing this effect, or -1 if it has ended, its channel was reused,
    // or the id is 0. A paused effect still counts as playing.
    int channelOf(unsigned id) const {
        if (!open || id == 0) return -1;
        for (std::size_t i = 0; i < channels.size(); ++i) {
            const int ch = static_cast<int>(i);
            if (channels[i].id == id && Mix_Playing(ch)) return ch;
        }
        return -1;
    }

    unsigned takeId() {
        const unsigned id = nextId++;
        if (nextId == 0) nextId = 1;  // 0 means "not played"
        return id;
    }

    // Playback is halted before anything is freed, and this must run while the mixer is still
    // open.
    void freeAll() {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [file, m] : music)
            Mix_FreeMusic(m);
        music.clear();
        currentMusic = nullptr;
        for (auto& [file, c] : chunks)
            Mix_FreeChunk(c);
        chunks.clear();
    }
};

SdlMixerAudioEngine::SdlMixerAudioEngine(int channels) : mImpl(std::make_unique<Impl>()) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        logOnce(LogLevel::Error, "audio-init",
                std::string("Audio: no audio device (") + SDL_GetError() + "); music and effects are silent");
        // Both flags are still false here, so later calls do nothing and the destructor has
        // nothing to shut down.
        return;
    }
    mImpl->sdlAudioInitialised = true;
    // Mix_Init returns the formats that are ready. Lacking Ogg only logs a warning, as the mixer
    // may still play other formats.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        logOnce(LogLevel::Warning, "audio-ogg",
                std::string("Audio: no Ogg support (") + Mix_GetError() + ")");
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) < 0) {
        logOnce(LogLevel::Error, "audio-open",
                std::string("Audio: cannot open the mixer (") + Mix_GetError() +
                    "); music and effects are silent");
        return;
    }
    mImpl->open = true;
    // The mixer reports how many channels it really has, and the slots are sized to that so that
    // both use the same indexes.
    const int count = Mix_AllocateChannels(std::max(1, channels));
    mImpl->channels.resize(static_cast<std::size_t>(std::max(0, count)));
    Mix_VolumeMusic(mixerVolume(mImpl->musicVolume));
}

SdlMixerAudioEngine::~SdlMixerAudioEngine() {
    // Uninstalls itself first, so getInstance cannot return a destroyed engine.
    if (AudioEngine::getInstance() == this) AudioEngine::setInstance(nullptr);
    if (mImpl->open) {
        // Shutdown runs in reverse order of setup: loaded sounds, then the mixer, then its
        // decoders and the SDL audio subsystem.
        mImpl->freeAll();
        Mix_CloseAudio();
    }
    if (mImpl->sdlAudioInitialised) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlMixerAudioEngine::isOpen() const {
    return mImpl->open;
}

bool SdlMixerAudioEngine::isEffectPlaying(unsigned id) const {
    return mImpl->channelOf(id) >= 0;
}

void SdlMixerAudioEngine::preloadBackgroundMusic(const std::string& file) {
    mImpl->loadMusic(file);
}

void SdlMixerAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    if (!mImpl->open) return;
    Mix_Music* m = mImpl->loadMusic(file);
    if (!m) {
        // The caller asked for other music; the old track must not carry on in its place.
        Mix_HaltMusic();
        mImpl->currentMusic = nullptr;
        return;
    }
    // A loop count of -1 repeats until stopped.
    if (Mix_PlayMusic(m, loop ? -1 : 0) < 0) {
        logOnce(LogLevel::Warning, "audio-play:" + file,
                "Audio: cannot play " + file + " (" + Mix_GetError() + ")");
        mImpl->currentMusic = nullptr;
        return;
    }
    Mix_ResumeMusic();  // new music starts unpaused, whatever the old one was
    Mix_VolumeMusic(mixerVolume(mImpl->musicVolume));
    mImpl->currentMusic = m;
}

void SdlMixerAudioEngine::stopBackgroundMusic(bool releaseData) {
    if (!mImpl->open) return;
    Mix_HaltMusic();
    // Frees the current track alone; other cached tracks stay loaded. The music was halted above,
    // so the mixer is no longer using it.
    if (releaseData && mImpl->currentMusic) {
        for (auto it = mImpl->music.begin(); it != mImpl->music.end(); ++it) {
            if (it->second == mImpl->currentMusic) {
                Mix_FreeMusic(it->second);
                mImpl->music.erase(it);
                // Erasing invalidates the iterator, so the loop has to end here.
                break;
            }
        }
    }
    mImpl->currentMusic = nullptr;
}

void SdlMixerAudioEngine::pauseBackgroundMusic() {
    if (mImpl->open) Mix_PauseMusic();
}

void SdlMixerAudioEngine::resumeBackgroundMusic() {
    if (mImpl->open) Mix_ResumeMusic();
}

bool SdlMixerAudioEngine::isBackgroundMusicPlaying() const {
    // Mix_PlayingMusic stays true during a pause, so the pause needs its own check.
    return mImpl->open && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlMixerAudioEngine::setBackgroundMusicVolume(float volume) {
    // Remembered even when the mixer is closed, so the getter returns the clamped value that was
    // set.
    mImpl->musicVolume = unitInterval(volume);
    if (mImpl->open) Mix_VolumeMusic(mixerVolume(mImpl->musicVolume));
}

float SdlMixerAudioEngine::getBackgroundMusicVolume() const {
    return mImpl->musicVolume;
}

// Returns an id for stopEffect and isEffectPlaying, or 0 when nothing was started. The pitch is
// ignored.
unsigned SdlMixerAudioEngine::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan,
                                         float gain) {
    Mix_Chunk* chunk = mImpl->loadChunk(file);
    if (!chunk) return 0;
    int channel = -1;
    // Takes the lowest idle channel. Paused effects keep theirs, so they can use up the channels.
    for (std::size_t i = 0; i < mImpl->channels.size() && channel < 0; ++i)
        if (!Mix_Playing(static_cast<int>(i))) channel = static_cast<int>(i);
    if (channel < 0) {
        logOnce(LogLevel::Info, "audio-channels",
                "Audio: every effect channel is busy; an effect was dropped");
        return 0;
    }
    auto& slot = mImpl->channels[static_cast<std::size_t>(channel)];
    slot.gain = unitInterval(gain);
    // Volume and panning go on the idle channel before it starts, so no samples mix without them; the
    // mixer drops a channel's panning when it stops.
    Mix_Volume(channel, mixerVolume(slot.gain * mImpl->effectsVolume));
    const float p = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    // Panning only turns down the far side: 0 gives 255 on both, 0.5 gives left 128 and right 255,
    // and 1 silences the left.
    const auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - p)));
    const auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + p)));
    Mix_SetPanning(channel, left, right);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        logOnce(LogLevel::Warning, "audio-play:" + file,
                "Audio: cannot play " + file + " (" + Mix_GetError() + ")");
        return 0;
    }
    // The id is taken once playback has begun, replacing the one left by the channel's previous
    // effect.
    slot.id = mImpl->takeId();
    return slot.id;
}

void SdlMixerAudioEngine::pauseAllEffects() {
    if (mImpl->open) Mix_Pause(-1);
}

void SdlMixerAudioEngine::resumeAllEffects() {
    if (mImpl->open) Mix_Resume(-1);
}

void SdlMixerAudioEngine::stopAllEffects() {
    if (mImpl->open) Mix_HaltChannel(-1);
}

void SdlMixerAudioEngine::stopEffect(unsigned id) {
    // An id whose effect has finished gives -1, so a newer effect on the same channel is not cut
    // off.
    const int channel = mImpl->channelOf(id);
    if (channel >= 0) Mix_HaltChannel(channel);
}

void SdlMixerAudioEngine::preloadEffect(const std::string& file) {
    mImpl->loadChunk(file);
}

void SdlMixerAudioEngine::unloadEffect(const std::string& file) {
    auto it = mImpl->chunks.find(file);
    // Unloading a file that is not cached does nothing.
    if (it == mImpl->chunks.end()) return;
    // A chunk must not be freed while a channel still mixes it.
    for (std::size_t i = 0; i < mImpl->channels.size(); ++i) {
        const int ch = static_cast<int>(i);
        // Several channels can share one cached chunk, so the loop checks them all.
        if (Mix_Playing(ch) && Mix_GetChunk(ch) == it->second) Mix_HaltChannel(ch);
    }
    Mix_FreeChunk(it->second);
    mImpl->chunks.erase(it);
}

void SdlMixerAudioEngine::setEffectsVolume(float volume) {
    mImpl->effectsVolume = unitInterval(volume);
    if (!mImpl->open) return;
    // Applies the new volume to effects already playing while keeping each one's gain: gain 0.5 at
    // volume 0.5 gives 0.25, or 32 in mixer units.
    for (std::size_t i = 0; i < mImpl->channels.size(); ++i)
        Mix_Volume(static_cast<int>(i), mixerVolume(mImpl->channels[i].gain * mImpl->effectsVolume));
}

float SdlMixerAudioEngine::getEffectsVolume() const {
    return mImpl->effectsVolume;
}

}  // namespace engine
