#pragma once

#include <string>

namespace engine {

// Music (one track at a time) and sound effects. The game reaches the process's engine through
// getInstance(); the desktop installs the SDL2_mixer one, tests and headless runs a recording one.
// File names arrive complete ("sound/se/se38_tap.ogg").
class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    static AudioEngine* getInstance();
    // Not owned; null restores the built-in recording engine.
    static void setInstance(AudioEngine* engine);

    virtual void preloadBackgroundMusic(const std::string& file) = 0;
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic(bool releaseData) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    // 0 to 1.
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getBackgroundMusicVolume() const = 0;

    virtual unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void preloadEffect(const std::string& file) = 0;
    virtual void unloadEffect(const std::string& file) = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;
};

}  // namespace engine
