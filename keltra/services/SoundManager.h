#pragma once

#include <string>
#include <vector>

namespace Keltra {

// The one place through which the game plays music (BGM) and sound effects (SE) on the engine's audio
// engine. It keeps the player's sound switches and volumes in the settings store, appends ".ogg" to
// names without a dot, remembers the music that should play while music is switched off, and fades or
// cross-fades music with a small state machine stepped every frame by the engine scheduler. A process
// singleton, created on first use; main thread only.
class SoundManager {
public:
    static constexpr const char* kSoundEnabledKey = "keltrautils_soundmanager_is_sound_enabled";
    static constexpr const char* kSEEnabledKey = "keltrautils_soundmanager_is_se_enabled";
    static constexpr const char* kBGMEnabledKey = "keltrautils_soundmanager_is_bgm_enabled";
    static constexpr const char* kSEVolumeKey = "keltrautils_soundmanager_se_volume";
    static constexpr const char* kBGMVolumeKey = "keltrautils_soundmanager_bgm_volume";

    enum FadeState { FadeNone = 0, FadeOut = 1, FadeIn = 2 };

    // Created on first use: reads the stored settings and schedules update() every frame.
    static SoundManager* getInstance();
    // Drops the instance and its scheduled update; the next getInstance() starts afresh from the
    // stored settings. For tests and shutdown.
    static void destroyInstance();

    // Writes the switches and volumes to the settings store and flushes it.
    void saveConfig();

    bool canPlayBGM() const { return mIsSoundEnabled && mIsBGMEnabled; }
    bool canPlaySE() const { return mIsSoundEnabled && mIsSEEnabled; }

    void preloadBGM(const std::string& name);
    void preloadBGM(const std::vector<std::string>& names);
    void preloadSE(const std::string& name);
    void preloadSE(const std::vector<std::string>& names);
    void unloadSE(const std::string& name);
    void unloadSE(const std::vector<std::string>& names);

    // The audio engine's effect id, or -1 when effects may not play. The gain is the caller's; the
    // stored effect volume does not scale it.
    int playSE(const std::string& name, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
               float gain = 1.0f);

    // Plays the music at once, whatever the switches say.
    void changeBGM(const std::string& name, bool loop = true);
    // Plays the music when music may play; otherwise only remembers it (started flag false).
    void playBGM(const std::string& name, bool loop = true);
    // Like playBGM, but only when music may play and the name is not the current one; true when it
    // played. Nothing is remembered when music may not play.
    bool playBGMIfDiff(const std::string& name, bool loop = true);
    // Stops the music and forgets it.
    void stopBGM(bool release = false);
    // Over playing music: fades it out in half the time, then fades the new music in. Otherwise starts
    // the new music silent and fades it in over the whole time.
    void playBGMWithFade(const std::string& name, float seconds, bool loop = true);
    // Fades the music out from its present loudness, then stops it.
    void stopBGMWithFade(float seconds, bool release = false);
    // Ends any fade and puts the music volume back to the full volume.
    void resetPWFParameters();
    void update(float dt);

    bool isSoundEnabled() const { return mIsSoundEnabled; }
    void setSoundEnabled(bool enabled) { mIsSoundEnabled = enabled; }
    bool isSEEnabled() const { return mIsSEEnabled; }
    void setSEEnabled(bool enabled) { mIsSEEnabled = enabled; }
    bool isBGMEnabled() const { return mIsBGMEnabled; }
    void setBGMEnabled(bool enabled) { mIsBGMEnabled = enabled; }
    // Volumes are kept within 0 to 1. Setting one does not save it (saveConfig does) nor reach the
    // audio engine; applyBGMVolume sends the music volume there.
    float getSEVolume() const { return mSEVolume; }
    void setSEVolume(float volume);
    float getBGMVolume() const { return mBGMVolume; }
    void setBGMVolume(float volume);
    void applyBGMVolume();

    // The music in the caller's form ("" when none), whether it was handed to the audio engine (false
    // when it is only remembered), and its loop flag.
    const std::string& getCurrentBGM() const { return mCurrentBGM; }
    bool isBGMStarted() const { return mIsBGMStarted; }
    bool isBGMLoop() const { return mIsBGMLoop; }
    // For screens that switch music off and on themselves: they set what is remembered, nothing plays.
    void setCurrentBGM(const std::string& name, bool loop) {
        mCurrentBGM = name;
        mIsBGMLoop = loop;
    }
    void setBGMStarted(bool started) { mIsBGMStarted = started; }
    int getFadeState() const { return mFadeState; }

    // The file handed to the audio engine: ".ogg" appended when the name has no dot anywhere.
    static std::string fileNameFor(const std::string& name);

private:
    SoundManager();
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    void rememberBGM(const std::string& name, bool loop);
    void setEngineBGMVolume(double factor);

    bool mIsSoundEnabled = true;
    bool mIsSEEnabled = true;
    bool mIsBGMEnabled = true;
    float mSEVolume = 0.5f;
    float mBGMVolume = 0.5f;
    std::string mCurrentBGM;
    bool mIsBGMStarted = false;
    bool mIsBGMLoop = true;

    int mFadeState = FadeNone;
    std::string mNextBGM;
    // Seconds, in double so that a fade ends on the frame its time is reached.
    double mFadeTotal = 0;
    double mFadePhase = 0;
    double mFadeElapsed = 0;
    bool mNextBGMLoop = true;
    bool mReleaseOnStop = false;
};

}  // namespace Keltra
