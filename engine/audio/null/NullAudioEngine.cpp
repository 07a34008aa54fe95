/*
 * Stands in for a real audio engine by writing each command down as a text line and keeping just
 * enough state to answer queries. Commands append to one list in call order, and callsNamed
 * filters that list by its first word. Play, stop, pause and resume also move two music flags,
 * which isBackgroundMusicPlaying combines unless a forced answer is set.
 */
#include "engine/audio/null/NullAudioEngine.h"

#include <cstdio>

namespace engine {

namespace {
// Three fixed decimals keep the lines predictable for comparison: 0.5 becomes 0.500.
std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}
}  // namespace

void NullAudioEngine::preloadBackgroundMusic(const std::string& file) {
    mCalls.push_back("preloadBackgroundMusic " + file);
}

void NullAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    mCalls.push_back("playBackgroundMusic " + file + " loop=" + (loop ? "1" : "0"));
    mMusicPlaying = true;
    // Starting a track clears an earlier pause, so new music counts as playing at once.
    mMusicPaused = false;
}

void NullAudioEngine::stopBackgroundMusic(bool releaseData) {
    mCalls.push_back(std::string("stopBackgroundMusic release=") + (releaseData ? "1" : "0"));
    mMusicPlaying = false;
    mMusicPaused = false;
}

void NullAudioEngine::pauseBackgroundMusic() {
    mCalls.push_back("pauseBackgroundMusic");
    mMusicPaused = true;
}

void NullAudioEngine::resumeBackgroundMusic() {
    mCalls.push_back("resumeBackgroundMusic");
    mMusicPaused = false;
}

bool NullAudioEngine::isBackgroundMusicPlaying() const {
    // A negative value means nothing is forced and the flags decide.
    if (mForced >= 0) return mForced == 1;
    return mMusicPlaying && !mMusicPaused;
}

void NullAudioEngine::setBackgroundMusicVolume(float volume) {
    mCalls.push_back("setBackgroundMusicVolume " + number(volume));
    // Stored as given, with no clamping to 0 to 1.
    mMusicVolume = volume;
}

unsigned NullAudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    mCalls.push_back("playEffect " + file + " loop=" + (loop ? "1" : "0") + " pitch=" + number(pitch) +
                     " pan=" + number(pan) + " gain=" + number(gain));
    // Ids count up from 1 for every call, even when the same file is played again.
    return mNextId++;
}

void NullAudioEngine::pauseAllEffects() {
    mCalls.push_back("pauseAllEffects");
    mEffectsPaused = true;
}

void NullAudioEngine::resumeAllEffects() {
    mCalls.push_back("resumeAllEffects");
    mEffectsPaused = false;
}

void NullAudioEngine::stopAllEffects() {
    // Leaves the effects-paused flag alone; only pausing and resuming change it.
    mCalls.push_back("stopAllEffects");
}
void NullAudioEngine::stopEffect(unsigned id) {
    mCalls.push_back("stopEffect " + std::to_string(id));
}
void NullAudioEngine::preloadEffect(const std::string& file) {
    mCalls.push_back("preloadEffect " + file);
}
void NullAudioEngine::unloadEffect(const std::string& file) {
    mCalls.push_back("unloadEffect " + file);
}

void NullAudioEngine::setEffectsVolume(float volume) {
    mCalls.push_back("setEffectsVolume " + number(volume));
    mEffectsVolume = volume;
}

std::vector<std::string> NullAudioEngine::callsNamed(const std::string& name) const {
    std::vector<std::string> out;
    // The name must be followed by a space or the end of the line, so a name that is just the
    // beginning of a longer one does not match.
    for (const auto& c : mCalls)
        if (c.compare(0, name.size(), name) == 0 && (c.size() == name.size() || c[name.size()] == ' '))
            out.push_back(c);
    return out;
}

}  // namespace engine
