#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace engine {

// Plays nothing and records every call as a line ("playEffect sound/se/se38_tap.ogg loop=0"), so tests
// can assert what was played and when. Whether music counts as playing follows play/stop/pause/resume
// unless a test forces it.
class NullAudioEngine final : public AudioEngine {
public:
    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return mMusicVolume; }

    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void stopEffect(unsigned id) override;
    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return mEffectsVolume; }

    const std::vector<std::string>& calls() const { return mCalls; }
    void clearCalls() { mCalls.clear(); }
    // Lines that start with the given call name.
    std::vector<std::string> callsNamed(const std::string& name) const;
    void forceMusicPlaying(bool playing) { mForced = playing ? 1 : 0; }
    bool effectsPaused() const { return mEffectsPaused; }
    bool musicPaused() const { return mMusicPaused; }

private:
    std::vector<std::string> mCalls;
    bool mMusicPlaying = false;
    bool mMusicPaused = false;
    bool mEffectsPaused = false;
    int mForced = -1;
    float mMusicVolume = 1;
    float mEffectsVolume = 1;
    unsigned mNextId = 1;
};

}  // namespace engine
