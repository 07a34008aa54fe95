/*
 * Plays music and effects through the audio engine, subject to the stored switches, and runs the
 * music fades. A fade request only sets up the state; the scheduler's per-frame update() then
 * moves the volume, and at the end of a fade-out either starts the next music or stops. The
 * engine's music volume is the fade factor times the user's volume, so code that abandons a fade
 * must reset the factor to 1. Changed settings stay in memory until saveConfig().
 */
#include "keltra/services/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/core/Director.h"
#include "engine/storage/SettingsStore.h"

namespace Keltra {

namespace {

SoundManager* gInstance = nullptr;

// A phase ends on the first frame whose accumulated time reaches its length within this margin, as the
// engine's actions do.
constexpr double kTimeTolerance = 1e-6;

engine::AudioEngine* audio() {
    return engine::AudioEngine::getInstance();
}

float unitInterval(float v) {
    // Written as a negation so that NaN gives 0 as well.
    if (!(v > 0)) return 0;
    return v < 1 ? v : 1;
}

// Negative, NaN and infinite lengths all mean "at once".
double fadeSeconds(float s) {
    return std::isfinite(s) && s > 0 ? s : 0;
}

// How far a phase has run, 0 to 1. A phase of 0 s is complete at once, so no division by zero can
// send a NaN volume to the audio engine.
double progress(double elapsed, double phase) {
    if (!(phase > 0) || elapsed >= phase - kTimeTolerance) return 1;
    return elapsed > 0 ? elapsed / phase : 0;
}

}  // namespace

SoundManager* SoundManager::getInstance() {
    if (!gInstance) gInstance = new SoundManager();
    return gInstance;
}

void SoundManager::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

namespace {
// The next instance reads the switches and volumes of its own test's settings.
engine::ResetOnTestStart gReset{"SoundManager", &SoundManager::destroyInstance};
}  // namespace

SoundManager::SoundManager() {
    auto& store = engine::SettingsStore::getInstance();
    mIsSoundEnabled = store.getBool(kSoundEnabledKey, true);
    mIsSEEnabled = store.getBool(kSEEnabledKey, true);
    mIsBGMEnabled = store.getBool(kBGMEnabledKey, true);
    // A hand-edited file must not turn into an out-of-range volume.
    mSEVolume = unitInterval(store.getFloat(kSEVolumeKey, 0.5f));
    mBGMVolume = unitInterval(store.getFloat(kBGMVolumeKey, 0.5f));
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(this, 0,
                                                                    [this](float dt) { update(dt); });
}

SoundManager::~SoundManager() {
    // The scheduled callback captures `this`, so it must be removed before the object goes away.
    engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

void SoundManager::saveConfig() {
    auto& store = engine::SettingsStore::getInstance();
    store.setBool(kSoundEnabledKey, mIsSoundEnabled);
    store.setBool(kSEEnabledKey, mIsSEEnabled);
    store.setBool(kBGMEnabledKey, mIsBGMEnabled);
    store.setFloat(kSEVolumeKey, mSEVolume);
    store.setFloat(kBGMVolumeKey, mBGMVolume);
    if (!store.flush())
        engine::log(engine::LogLevel::Warning, "SoundManager: the sound settings could not be written");
}

std::string SoundManager::fileNameFor(const std::string& name) {
    // A dot anywhere counts as an extension: "title" becomes "title.ogg", while "title.mp3" is
    // left alone.
    return name.find('.') == std::string::npos ? name + ".ogg" : name;
}

void SoundManager::preloadBGM(const std::string& name) {
    audio()->preloadBackgroundMusic(fileNameFor(name));
}

void SoundManager::preloadBGM(const std::vector<std::string>& names) {
    for (const auto& name : names)
        preloadBGM(name);
}

void SoundManager::preloadSE(const std::string& name) {
    audio()->preloadEffect(fileNameFor(name));
}

void SoundManager::preloadSE(const std::vector<std::string>& names) {
    for (const auto& name : names)
        preloadSE(name);
}

void SoundManager::unloadSE(const std::string& name) {
    audio()->unloadEffect(fileNameFor(name));
}

void SoundManager::unloadSE(const std::vector<std::string>& names) {
    for (const auto& name : names)
        unloadSE(name);
}

int SoundManager::playSE(const std::string& name, bool loop, float pitch, float pan, float gain) {
    if (!canPlaySE()) return -1;
    return static_cast<int>(audio()->playEffect(fileNameFor(name), loop, pitch, pan, gain));
}

void SoundManager::changeBGM(const std::string& name, bool loop) {
    audio()->playBackgroundMusic(fileNameFor(name), loop);
    // Stored as the caller gave it, without the added extension, because playBGMIfDiff compares it
    // with another caller's name.
    mCurrentBGM = name;
    mIsBGMLoop = loop;
    mIsBGMStarted = true;
}

// Records the music that would be playing while music is not allowed, without touching the engine.
void SoundManager::rememberBGM(const std::string& name, bool loop) {
    mIsBGMStarted = false;
    mIsBGMLoop = loop;
    mCurrentBGM = name;
}

void SoundManager::playBGM(const std::string& name, bool loop) {
    if (!canPlayBGM()) {
        rememberBGM(name, loop);
        return;
    }
    // Puts the engine back to full volume; otherwise the new music would start at the level the
    // fade had reached.
    if (mFadeState != FadeNone) resetPWFParameters();
    // Has to precede changeBGM, since stopBGM clears the current name and flags.
    if (audio()->isBackgroundMusicPlaying()) stopBGM(false);
    changeBGM(name, loop);
}

bool SoundManager::playBGMIfDiff(const std::string& name, bool loop) {
    if (!canPlayBGM() || name == mCurrentBGM) return false;
    if (mFadeState != FadeNone) resetPWFParameters();
    changeBGM(name, loop);
    return true;
}

void SoundManager::stopBGM(bool release) {
    audio()->stopBackgroundMusic(release);
    mCurrentBGM.clear();
    mIsBGMStarted = false;
    mIsBGMLoop = true;
}

void SoundManager::resetPWFParameters() {
    mFadeState = FadeNone;
    mNextBGM.clear();
    mFadeTotal = mFadePhase = mFadeElapsed = 0;
    mNextBGMLoop = true;
    mReleaseOnStop = false;
    setEngineBGMVolume(1);
}

void SoundManager::playBGMWithFade(const std::string& name, float seconds, bool loop) {
    const double d = fadeSeconds(seconds);
    if (audio()->isBackgroundMusicPlaying()) {
        if (mFadeState == FadeNone) {
            mFadeTotal = d;
            // Half the time fades the old music out and the rest fades the new one in: 4 s gives 2
            // s each.
            mFadePhase = d / 2;
        } else {
            // The fade-out restarts from full volume and lasts as long as the interrupted phase had run.
            mFadePhase = mFadeElapsed;
            // update() later takes the fade-in as total minus phase. Interrupted after 0.5 s with
            // a new length of 4 s, the phase is 0.5 and the total 2.5, which leaves 2 s for the
            // fade-in.
            mFadeTotal = mFadeElapsed + d / 2;
        }
        mFadeElapsed = 0;
        mNextBGM = name;
        mNextBGMLoop = loop;
        mFadeState = FadeOut;
        return;
    }
    mFadePhase = mFadeTotal = d;
    mFadeElapsed = 0;
    // Silenced before the music starts, so it is not heard at full volume until the first update.
    setEngineBGMVolume(0);
    if (canPlayBGM())
        changeBGM(name, loop);
    else
        rememberBGM(name, loop);
    mNextBGM.clear();
    mFadeState = FadeIn;
}

void SoundManager::stopBGMWithFade(float seconds, bool release) {
    const double d = fadeSeconds(seconds);
    if (mFadeState == FadeNone) {
        mFadePhase = mFadeTotal = d;
        mFadeElapsed = 0;
    } else {
        // Continue from the present loudness: start the new fade-out as far in as that loudness is.
        const double p = progress(mFadeElapsed, mFadePhase);
        const double factor = mFadeState == FadeOut ? 1 - p : p;
        mFadePhase = mFadeTotal = d;
        // If a 2 s fade-in has run 0.5 s, the loudness is 0.25. A 4 s stop then begins at 4 * 0.75
        // = 3 s, where a fade-out is also at 0.25, and ends 1 s later.
        mFadeElapsed = d * std::min(1 - factor, 1.0);
    }
    // An empty next name is what tells update() to stop at the end instead of switching music.
    mNextBGM.clear();
    mFadeState = FadeOut;
    mNextBGMLoop = false;
    mReleaseOnStop = release;
}

void SoundManager::update(float dt) {
    if (mFadeState == FadeNone) return;
    // A negative or non-finite frame time would corrupt the elapsed time, so it counts as no time
    // passing.
    if (dt > 0 && std::isfinite(dt)) mFadeElapsed += dt;

    if (mFadeState == FadeOut) {
        const double factor = 1 - progress(mFadeElapsed, mFadePhase);
        setEngineBGMVolume(factor);
        if (factor > 0) return;
        if (!mNextBGM.empty()) {
            mFadePhase = mFadeTotal - mFadePhase;
            mFadeElapsed = 0;
            const std::string next = mNextBGM;
            if (canPlayBGM())
                changeBGM(next, mNextBGMLoop);
            else
                rememberBGM(next, mNextBGMLoop);
            mNextBGM.clear();
            mFadeState = FadeIn;  // the new music starts silent and fades in
        } else {
            // Stops first: the reset clears `mReleaseOnStop` and restores full volume, which would
            // be audible if the music were still playing.
            stopBGM(mReleaseOnStop);
            resetPWFParameters();
        }
        return;
    }

    const double ratio = progress(mFadeElapsed, mFadePhase);
    setEngineBGMVolume(ratio);
    if (ratio >= 1) resetPWFParameters();
}

void SoundManager::setSEVolume(float volume) {
    mSEVolume = unitInterval(volume);
}

void SoundManager::setBGMVolume(float volume) {
    // Takes effect in the engine at the next applyBGMVolume() or fade step.
    mBGMVolume = unitInterval(volume);
}

void SoundManager::applyBGMVolume() {
    setEngineBGMVolume(1);
}

void SoundManager::setEngineBGMVolume(double factor) {
    audio()->setBackgroundMusicVolume(unitInterval(static_cast<float>(factor)) * mBGMVolume);
}

}  // namespace Keltra
