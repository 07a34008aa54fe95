#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"

namespace engine {

// The desktop's audio engine over SDL2_mixer: music streamed from .ogg files, effects decoded whole
// and mixed on a fixed set of channels. Files are found through Files::fullPathForFilename. A file
// that is missing or cannot be decoded plays nothing (logged once per file), and when no audio device
// can be opened every call is silent. Effect ids are never reused, so a stale id cannot stop the
// effect that took its channel later. Pitch is not supported by the mixer and is ignored.
// One instance at a time (the mixer is process-global); main thread only.
class SdlMixerAudioEngine final : public AudioEngine {
public:
    static constexpr int kDefaultChannels = 16;

    explicit SdlMixerAudioEngine(int channels = kDefaultChannels);
    ~SdlMixerAudioEngine() override;
    SdlMixerAudioEngine(const SdlMixerAudioEngine&) = delete;
    SdlMixerAudioEngine& operator=(const SdlMixerAudioEngine&) = delete;

    // False when the audio device could not be opened.
    bool isOpen() const;
    // True while the effect of this id plays (paused counts as playing).
    bool isEffectPlaying(unsigned id) const;

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override;

    // 0 when nothing was played (missing file, no free channel, no device).
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void stopEffect(unsigned id) override;
    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace engine
