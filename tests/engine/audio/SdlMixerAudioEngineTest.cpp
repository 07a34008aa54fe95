/*
 * Drives the SDL_mixer audio engine through its public calls and checks what it reports and what
 * gets logged. The fixture fills a temporary resource root, points the engine's file lookup at it
 * and captures log lines; each test then constructs its own engine. The SDL driver variable has to
 * be in place before an engine is constructed, so the fixture sets it first, and the test that
 * needs a failing device overrides it before building its engine. The variable and the resource
 * roots are process-wide state, which each fixture sets afresh.
 */
#include "engine/audio/sdl/SdlMixerAudioEngine.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/Files.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::SdlMixerAudioEngine;

// FW_AUDIO_FIXTURES has to expand to a string literal, because it is joined to the file name by
// literal concatenation at compile time.
std::string fixture() {
    return FW_AUDIO_FIXTURES "/tone.ogg";
}

// A temporary resource root holding copies of the 0.4 s tone under game-like names, the SDL dummy
// audio driver (no sound card needed), and the log lines written meanwhile.
class SdlMixerAudioEngineTest : public ::testing::Test {
protected:
    SdlMixerAudioEngineTest() {
        // The final 1 overwrites an existing value, so a driver name left behind by another test
        // in this process does not carry over.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (const char* name : {"sound/bgm/theme.ogg", "sound/se/tap.ogg", "sound/se/back.ogg"}) {
            // copy_file does not create directories, so the parent must exist first. Creating
            // sound/se a second time for back.ogg is harmless.
            fs::create_directories(fs::path(mRoot + name).parent_path());
            fs::copy_file(fixture(), mRoot + name);
        }
        // The file exists and starts like an Ogg page, but no valid page follows, so it fails at
        // decoding rather than at lookup. The temporary stream closes at the end of the statement,
        // which flushes the bytes before an engine reads them.
        std::ofstream(mRoot + "sound/se/broken.ogg", std::ios::binary) << "OggS but not really";
        engine::Files::getInstance().setResourceRoots({mRoot});
    }

    // Counts matching lines, not matches: a line that holds the text twice still adds one.
    int logLinesNaming(const std::string& text) const {
        int n = 0;
        for (const auto& l : mLog)
            n += l.find(text) != std::string::npos;
        return n;
    }

    // Declaration order matters here: mRoot is initialised from mRootDir, and mLog binds to a
    // member of mCapture, so each must follow what it uses.
    fwtest::TempDir mRootDir{"fw-audio"};
    std::string mRoot = mRootDir.path();
    fwtest::LogCapture mCapture;
    // A reference rather than a copy, so lines logged after construction are seen too.
    const std::vector<std::string>& mLog = mCapture.lines;
};

TEST_F(SdlMixerAudioEngineTest, MusicPlaysPausesResumesAndStops) {
    SdlMixerAudioEngine audio;
    ASSERT_TRUE(audio.isOpen());
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    audio.playBackgroundMusic("sound/bgm/theme.ogg", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    // Paused music reports as not playing, unlike a paused effect, which still counts as playing
    // while it holds its channel.
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // New music replaces paused music and plays.
    audio.playBackgroundMusic("sound/bgm/theme.ogg", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    // Passing true also releases the loaded track, so the play below has to load it afresh.
    audio.stopBackgroundMusic(true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Released data is loaded again on the next play.
    audio.playBackgroundMusic("sound/bgm/theme.ogg", false);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    // The streamed message is evaluated only on failure, so front() is not called on an empty log.
    EXPECT_TRUE(mLog.empty()) << mLog.front();
}

TEST_F(SdlMixerAudioEngineTest, MusicWithoutLoopEndsOnItsOwn) {
    SdlMixerAudioEngine audio;
    audio.playBackgroundMusic("sound/bgm/theme.ogg", false);
    // The tone lasts 0.4 s, so the loop normally ends long before this. The deadline only keeps a
    // track that never ends from hanging the test run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (audio.isBackgroundMusicPlaying() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(SdlMixerAudioEngineTest, MissingAndUndecodableFilesAreSilentAndLoggedOnce) {
    SdlMixerAudioEngine audio;
    audio.playBackgroundMusic("sound/bgm/theme.ogg", true);
    // Asking for music that is not there stops the old track rather than leaving it on.
    audio.playBackgroundMusic("sound/bgm/missing_bgm.ogg", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.preloadBackgroundMusic("sound/bgm/missing_bgm.ogg");

    // An id of 0 means that no sound was started.
    EXPECT_EQ(audio.playEffect("sound/se/missing_se.ogg", false, 1, 0, 1), 0u);
    EXPECT_EQ(audio.playEffect("sound/se/missing_se.ogg", false, 1, 0, 1), 0u);
    EXPECT_EQ(audio.playEffect("sound/se/broken.ogg", false, 1, 0, 1), 0u);
    audio.preloadEffect("sound/se/broken.ogg");
    audio.unloadEffect("sound/se/missing_se.ogg");

    // Each of the three names was asked for at least twice, by two plays or by a play and a
    // preload, so a count of 1 shows that repeats are not logged again.
    EXPECT_EQ(logLinesNaming("missing_bgm"), 1);
    EXPECT_EQ(logLinesNaming("missing_se"), 1);
    EXPECT_EQ(logLinesNaming("broken"), 1);
}

TEST_F(SdlMixerAudioEngineTest, EffectIdsFollowTheirOwnSoundOnly) {
    SdlMixerAudioEngine audio(1);  // one channel, so the second effect reuses it
    // Looping keeps the sound from ending by itself, so the only channel stays taken until
    // stopEffect.
    const unsigned first = audio.playEffect("sound/se/tap.ogg", true, 1, 0, 1);
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(audio.isEffectPlaying(first));
    EXPECT_EQ(audio.playEffect("sound/se/back.ogg", false, 1, 0, 1), 0u) << "no free channel";

    audio.stopEffect(first);
    EXPECT_FALSE(audio.isEffectPlaying(first));
    const unsigned second = audio.playEffect("sound/se/back.ogg", true, 1, -1, 0.5f);
    ASSERT_NE(second, 0u);
    // Ids must differ even though the channel is the same; otherwise the stale stop below would
    // silence the second effect.
    EXPECT_NE(second, first);
    audio.stopEffect(first);  // stale id: the channel now belongs to the second effect
    EXPECT_TRUE(audio.isEffectPlaying(second));

    audio.pauseAllEffects();
    EXPECT_TRUE(audio.isEffectPlaying(second)) << "paused effects keep their channel";
    audio.resumeAllEffects();
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(second));
}

TEST_F(SdlMixerAudioEngineTest, UnloadingAnEffectStopsItWhilePlaying) {
    SdlMixerAudioEngine audio;
    audio.preloadEffect("sound/se/tap.ogg");
    const unsigned tap = audio.playEffect("sound/se/tap.ogg", true, 1, 0.5f, 1);
    // Both effects loop, so tap can only stop through the unload, and back shows that the unload
    // leaves other sounds alone.
    const unsigned back = audio.playEffect("sound/se/back.ogg", true, 1, 0, 1);
    audio.unloadEffect("sound/se/tap.ogg");
    EXPECT_FALSE(audio.isEffectPlaying(tap));
    EXPECT_TRUE(audio.isEffectPlaying(back));
    // Loaded again on demand.
    EXPECT_NE(audio.playEffect("sound/se/tap.ogg", false, 1, 0, 1), 0u);
}

TEST_F(SdlMixerAudioEngineTest, VolumesStayWithinZeroAndOne) {
    SdlMixerAudioEngine audio;
    // Values below 0 become 0 and values above 1 become 1. NaN needs its own case, since it
    // compares false with both bounds and would slip through a plain clamp; it must read back as
    // 0.
    const struct { float in, out; } cases[] = {{0.25f, 0.25f}, {-1, 0}, {3, 1}, {std::nanf(""), 0}};
    for (const auto& c : cases) {
        audio.setBackgroundMusicVolume(c.in);
        audio.setEffectsVolume(c.in);
        EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), c.out) << c.in;
        EXPECT_FLOAT_EQ(audio.getEffectsVolume(), c.out) << c.in;
    }
    // Out-of-range gain and pan are taken in range rather than refused.
    EXPECT_NE(audio.playEffect("sound/se/tap.ogg", false, 1, std::nanf(""), 7), 0u);
}

TEST_F(SdlMixerAudioEngineTest, WithoutADeviceEveryCallIsSilent) {
    // Replaces the dummy driver set by the fixture, and must come before the engine is constructed
    // for opening to fail.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    SdlMixerAudioEngine audio;
    EXPECT_FALSE(audio.isOpen());
    audio.preloadBackgroundMusic("sound/bgm/theme.ogg");
    audio.playBackgroundMusic("sound/bgm/theme.ogg", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.playEffect("sound/se/tap.ogg", false, 1, 0, 1), 0u);
    // The calls without an expectation only have to return normally when no device is open.
    audio.pauseAllEffects();
    audio.stopAllEffects();
    audio.stopBackgroundMusic(true);
    audio.unloadEffect("sound/se/tap.ogg");
}

TEST_F(SdlMixerAudioEngineTest, DestroyingTheInstalledEngineUninstallsIt) {
    // Remembered before the swap, so the last check can tell that the same instance is back once
    // the inner scope has destroyed the installed engine. Without that step getInstance() would
    // return a dangling pointer.
    auto* builtIn = engine::AudioEngine::getInstance();
    {
        SdlMixerAudioEngine audio;
        engine::AudioEngine::setInstance(&audio);
        EXPECT_EQ(engine::AudioEngine::getInstance(), &audio);
    }
    EXPECT_EQ(engine::AudioEngine::getInstance(), builtIn);
}

}  // namespace
