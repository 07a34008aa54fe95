/*
 * Hands out the installed audio engine, or a built-in recording one when none is set.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/null/NullAudioEngine.h"
#include "engine/base/ProcessState.h"

namespace engine {

namespace {
AudioEngine* gInstance = nullptr;

NullAudioEngine& builtIn() {
    static NullAudioEngine engine;
    return engine;
}

void resetAudio() {
    gInstance = nullptr;
    // Assigning a fresh engine clears recorded calls, flags and ids while its address stays the
    // same.
    builtIn() = NullAudioEngine();
}
ResetOnTestStart gReset{"AudioEngine", &resetAudio};
}  // namespace

AudioEngine* AudioEngine::getInstance() {
    return gInstance ? gInstance : &builtIn();
}

void AudioEngine::setInstance(AudioEngine* engine) {
    gInstance = engine;
}

}  // namespace engine
