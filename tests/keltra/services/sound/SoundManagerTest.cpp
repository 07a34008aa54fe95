/*
 * Drives the sound manager against an audio engine that records its calls, and checks the calls,
 * the engine's music volume and the manager's remembered state. Fades advance only through
 * app.step(), at 60 frames to the second, so the tests turn fade lengths into frame counts and
 * look at the frames on either side of a change. Switches and volumes come from the settings store
 * when the manager is created, so a test that needs other stored values sets them before it first
 * calls sound(). Expected volumes build on the default music volume of 0.5.
 */
#include "keltra/services/SoundManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/TestApp.h"

namespace {

using engine::testing::TestApp;
using Keltra::SoundManager;

// The names carry no extension: the manager adds ".ogg" for the engine but reports the current
// music in this shorter form, so both forms appear in the expectations.
constexpr const char* kOpening = "sound/bgm/BGMa_Opening_mix";
constexpr const char* kPuzzle = "sound/bgm/BGMb_Puzzle_mix";
constexpr const char* kBoss = "sound/bgm/BGMc_Boss_mix";

// Builds the text the engine records for a play call, with the extension already added to the
// name.
std::string played(const std::string& name, bool loop = true) {
    return "playBackgroundMusic " + name + ".ogg loop=" + (loop ? "1" : "0");
}

// A headless game with a recording audio engine; the test's own writable directory holds the settings
// file, and the sound manager is created afresh in each test.
class SoundManagerTest : public ::testing::Test {
protected:
    static engine::SettingsStore& store() { return engine::SettingsStore::getInstance(); }
    static SoundManager* sound() { return SoundManager::getInstance(); }
    float volume() const { return app.audio().getBackgroundMusicVolume(); }
    // Keeps only calls that begin with the play or stop name, in the order they were made.
    // Preloads and volume changes are left out, so a fade's volume calls on each frame don't
    // disturb exact comparisons.
    std::vector<std::string> musicCalls() const {
        std::vector<std::string> out;
        for (const auto& c : app.audio().calls())
            if (c.rfind("playBackgroundMusic", 0) == 0 || c.rfind("stopBackgroundMusic", 0) == 0)
                out.push_back(c);
        return out;
    }
    // Every volume the engine was given was a number from 0 to 1.
    void expectSaneVolumes() const {
        // The number follows the first space of the recorded call. NaN and infinity fail the
        // finite check, and the range check covers the rest.
        for (const auto& c : app.audio().callsNamed("setBackgroundMusicVolume")) {
            const float v = std::strtof(c.c_str() + c.find(' ') + 1, nullptr);
            EXPECT_TRUE(std::isfinite(v) && v >= 0 && v <= 1) << c;
        }
    }
    // Starts music and forgets the calls that did it.
    void startMusic(const char* name) {
        sound()->playBGM(name, true);
        app.audio().clearCalls();
    }

    std::string mDir;
    TestApp app;
};

TEST_F(SoundManagerTest, NamesWithoutADotGetTheOggExtension) {
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"sound/se/se38_tap", "sound/se/se38_tap.ogg"},
        {"sound/se/se38_tap.wav", "sound/se/se38_tap.wav"},
        {"sound.v2/se/se38_tap", "sound.v2/se/se38_tap"},  // a dot in a directory counts too
        {"./tap", "./tap"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SoundManager::fileNameFor(c.name), c.file) << c.name;

    // Lists are worked through in the caller's order, which is why the unload list is given the
    // other way round from the preload list.
    sound()->preloadSE(std::vector<std::string>{"sound/se/a", "sound/se/b.mp3"});
    sound()->preloadBGM(kOpening);
    sound()->unloadSE(std::vector<std::string>{"sound/se/b.mp3", "sound/se/a"});
    sound()->playBGM(kOpening, false);
    EXPECT_EQ(app.audio().calls(),
              (std::vector<std::string>{"preloadEffect sound/se/a.ogg", "preloadEffect sound/se/b.mp3",
                                        "preloadBackgroundMusic sound/bgm/BGMa_Opening_mix.ogg",
                                        "unloadEffect sound/se/b.mp3", "unloadEffect sound/se/a.ogg",
                                        played(kOpening, false)}));
    EXPECT_EQ(sound()->getCurrentBGM(), kOpening) << "kept in the caller's form";
}

TEST_F(SoundManagerTest, EffectsFollowBothSwitchesAndTakeTheCallersGain) {
    // The switch volume of 0.2 must not show in the recorded call: a gain passed by the caller
    // (0.8) is used as it is, neither replaced nor multiplied to 0.16.
    sound()->setSEVolume(0.2f);
    const int id = sound()->playSE("sound/se/se38_tap", false, 1.0f, -0.5f, 0.8f);
    EXPECT_GT(id, 0);
    EXPECT_EQ(app.audio().callsNamed("playEffect"),
              (std::vector<std::string>{
                  "playEffect sound/se/se38_tap.ogg loop=0 pitch=1.000 pan=-0.500 gain=0.800"}));

    // One switch being off is enough to silence effects. The refused calls return -1 and never
    // reach the engine, so the count below stays at the one effect played above.
    const struct { bool master, effects; } off[] = {{true, false}, {false, true}, {false, false}};
    for (const auto& c : off) {
        sound()->setSoundEnabled(c.master);
        sound()->setSEEnabled(c.effects);
        EXPECT_FALSE(sound()->canPlaySE());
        EXPECT_EQ(sound()->playSE("sound/se/se38_tap"), -1);
    }
    EXPECT_EQ(app.audio().callsNamed("playEffect").size(), 1u);
}

TEST_F(SoundManagerTest, SwitchedOffMusicIsRememberedAndPlaysWhenSwitchedOn) {
    // Each pass turns exactly one switch off: first music with the master on, then the master with
    // music on. Both must lead to the same remembered but silent state.
    for (bool masterOff : {false, true}) {
        SCOPED_TRACE(masterOff ? "master switch off" : "music switch off");
        sound()->setSoundEnabled(!masterOff);
        sound()->setBGMEnabled(masterOff);
        sound()->playBGM(kOpening, false);
        EXPECT_TRUE(musicCalls().empty());
        EXPECT_EQ(sound()->getCurrentBGM(), kOpening);
        EXPECT_FALSE(sound()->isBGMStarted());
        EXPECT_FALSE(sound()->isBGMLoop());
        // playBGMIfDiff neither plays nor remembers while off.
        EXPECT_FALSE(sound()->playBGMIfDiff(kPuzzle, true));
        EXPECT_EQ(sound()->getCurrentBGM(), kOpening);

        // What the options page does when music comes back on.
        sound()->setSoundEnabled(true);
        sound()->setBGMEnabled(true);
        // The remembered name and loop flag are all that is needed to resume, so a piece requested
        // without looping comes back without looping.
        sound()->playBGM(sound()->getCurrentBGM(), sound()->isBGMLoop());
        EXPECT_EQ(musicCalls(), (std::vector<std::string>{played(kOpening, false)}));
        EXPECT_TRUE(sound()->isBGMStarted());
        // Stopping before the log is cleared leaves the second pass with no music playing and no
        // recorded calls.
        sound()->stopBGM();
        app.audio().clearCalls();
    }
}

TEST_F(SoundManagerTest, PlayBGMReplacesPlayingMusicAndPlayBGMIfDiffOnlyNewMusic) {
    startMusic(kOpening);
    EXPECT_FALSE(sound()->playBGMIfDiff(kOpening, true));
    EXPECT_TRUE(musicCalls().empty()) << "the same music carries on";
    EXPECT_TRUE(app.audio().isBackgroundMusicPlaying());

    // A different piece goes straight to a play call with no stop before it, unlike playBGM below,
    // which stops the playing music first without releasing it.
    EXPECT_TRUE(sound()->playBGMIfDiff(kPuzzle, false));
    EXPECT_EQ(musicCalls(), (std::vector<std::string>{played(kPuzzle, false)}));
    EXPECT_EQ(sound()->getCurrentBGM(), kPuzzle);
    EXPECT_FALSE(sound()->isBGMLoop());

    app.audio().clearCalls();
    sound()->playBGM(kBoss, true);
    EXPECT_EQ(musicCalls(), (std::vector<std::string>{"stopBackgroundMusic release=0", played(kBoss)}));

    sound()->stopBGM(true);
    EXPECT_EQ(musicCalls().back(), "stopBackgroundMusic release=1");
    EXPECT_EQ(sound()->getCurrentBGM(), "");
    EXPECT_FALSE(sound()->isBGMStarted());
    EXPECT_TRUE(sound()->isBGMLoop());
}

// One second is 60 frames: 30 to fade the old music out and 30 to bring the new music in. With a
// full volume of 0.5, frame 15 is halfway down at 0.25, frame 29 has 1/30 left, frame 30 is silent
// and starts the new music, and frame 45 is halfway up again.
TEST_F(SoundManagerTest, CrossFadeGoesOutInHalfTheTimeThenIn) {
    startMusic(kOpening);
    sound()->playBGMWithFade(kPuzzle, 1.0f, true);
    const struct {
        int frame;
        float volume;
    } expected[] = {{15, 0.25f}, {29, 0.5f / 30}, {30, 0}, {45, 0.25f}, {60, 0.5f}};
    int frame = 0;
    for (const auto& e : expected) {
        // The table holds absolute frame numbers, so only the difference from the last checked
        // frame is stepped.
        app.step(e.frame - frame);
        frame = e.frame;
        EXPECT_NEAR(volume(), e.volume, 1e-4) << "frame " << frame;
        const bool newMusic = frame >= 30;
        EXPECT_EQ(musicCalls(),
                  newMusic ? std::vector<std::string>{played(kPuzzle)} : std::vector<std::string>{})
            << "frame " << frame;
    }
    EXPECT_EQ(sound()->getFadeState(), SoundManager::FadeNone);
    EXPECT_EQ(sound()->getCurrentBGM(), kPuzzle);
}

TEST_F(SoundManagerTest, FadeWithoutPlayingMusicStartsSilentAndFadesInOverTheWholeTime) {
    sound()->playBGMWithFade(kOpening, 0.5f, true);
    EXPECT_EQ(musicCalls(), (std::vector<std::string>{played(kOpening)}));
    EXPECT_FLOAT_EQ(volume(), 0);
    app.step(15);
    EXPECT_NEAR(volume(), 0.25f, 1e-4);
    app.step(15);
    EXPECT_NEAR(volume(), 0.5f, 1e-4);
    EXPECT_EQ(sound()->getFadeState(), SoundManager::FadeNone);
}

TEST_F(SoundManagerTest, FadeOutFromAQuarterDoneFadeInContinuesFromThatLoudness) {
    sound()->playBGMWithFade(kOpening, 1.0f, true);
    app.step(15);
    EXPECT_NEAR(volume(), 0.125f, 1e-4);
    app.audio().clearCalls();

    // The fade-in has reached 15 of 60 frames, a loudness of 0.25. The fade-out drops by 1/60 a
    // frame from there, so it needs 15 frames rather than 60: the first gives 0.5 * (0.25 - 1/60),
    // about 0.117, and 14 frames in all pass without a stop call.
    sound()->stopBGMWithFade(1.0f, true);
    app.step();
    EXPECT_NEAR(volume(), 0.5f * (0.25f - 1.0f / 60), 1e-4) << "no jump to full volume";
    app.step(13);
    EXPECT_TRUE(musicCalls().empty());
    app.step();  // 0.25 s after the stop began
    EXPECT_EQ(musicCalls(), (std::vector<std::string>{"stopBackgroundMusic release=1"}));
    EXPECT_NEAR(volume(), 0.5f, 1e-4) << "the volume setting returns to the full volume";
    EXPECT_EQ(sound()->getCurrentBGM(), "");
    EXPECT_EQ(sound()->getFadeState(), SoundManager::FadeNone);
}

// The first fade-out is 10 of its 30 frames in when it is interrupted, so its volume is about
// 0.33. The new one starts again from 0.5 and lasts 10 frames, which makes 0.45 after one frame
// and silence after ten. The fade-in that follows keeps its usual 30 frames.
TEST_F(SoundManagerTest, ACrossFadeInterruptingAFadeOutRestartsItFromFullVolume) {
    startMusic(kOpening);
    sound()->playBGMWithFade(kPuzzle, 1.0f, true);
    app.step(10);
    sound()->playBGMWithFade(kBoss, 1.0f, false);
    app.step();
    // The new fade-out lasts as long as the interrupted one had run (10 frames).
    EXPECT_NEAR(volume(), 0.5f * 0.9f, 1e-4);
    app.step(9);
    EXPECT_EQ(musicCalls(), (std::vector<std::string>{played(kBoss, false)}))
        << "the interrupted music never plays";
    app.step(30);
    EXPECT_NEAR(volume(), 0.5f, 1e-4);
    EXPECT_EQ(sound()->getFadeState(), SoundManager::FadeNone);
}

TEST_F(SoundManagerTest, ZeroLengthPhasesEndOnTheNextFrameWithoutANaNVolume) {
    // A cross-fade interrupted in the frame it began: the fade-out phase is 0 s long.
    startMusic(kOpening);
    sound()->playBGMWithFade(kPuzzle, 1.0f, true);
    sound()->playBGMWithFade(kBoss, 1.0f, true);
    // A phase without length is over on the next frame, so the third piece starts here at volume 0
    // and its 30-frame fade-in follows.
    app.step();
    EXPECT_EQ(musicCalls(), (std::vector<std::string>{played(kBoss)}));
    EXPECT_FLOAT_EQ(volume(), 0);
    app.step(30);
    EXPECT_NEAR(volume(), 0.5f, 1e-4);
    expectSaneVolumes();

    // Lengths of 0, below 0 and NaN.
    for (float d : {0.0f, -1.0f, std::nanf("")}) {
        SCOPED_TRACE(d);
        startMusic(kOpening);
        sound()->stopBGMWithFade(d, false);
        // A single frame completes the fade-out for every one of these lengths; NaN is treated
        // like zero.
        app.step();
        EXPECT_EQ(musicCalls(), (std::vector<std::string>{"stopBackgroundMusic release=0"}));
        EXPECT_EQ(sound()->getFadeState(), SoundManager::FadeNone);

        sound()->playBGMWithFade(kPuzzle, d, true);
        // The music was stopped just above, so there is only a fade-in, and it reaches full volume
        // within one frame.
        app.step();
        EXPECT_NEAR(volume(), 0.5f, 1e-4);
        EXPECT_EQ(sound()->getFadeState(), SoundManager::FadeNone);

        // Interrupting a fade whose phase is 0 s.
        sound()->playBGMWithFade(kBoss, d, true);
        sound()->stopBGMWithFade(0.5f, false);
        // 30 frames cover the whole 0.5 s, so the fade-out has ended whatever loudness it began
        // from.
        app.step(30);
        EXPECT_EQ(sound()->getFadeState(), SoundManager::FadeNone);
        expectSaneVolumes();
        sound()->stopBGM();
    }
}

// The switched-off music is only remembered, never played, yet the fade still runs its 30 frames.
// The name survives frame 29 and is cleared on frame 30, together with a stop call to the engine.
TEST_F(SoundManagerTest, FadeOutWhileNothingPlaysStillForgetsTheRememberedMusic) {
    sound()->setBGMEnabled(false);
    sound()->playBGM(kOpening, true);
    sound()->stopBGMWithFade(0.5f, false);
    app.step(29);
    EXPECT_EQ(sound()->getCurrentBGM(), kOpening);
    app.step();
    EXPECT_EQ(sound()->getCurrentBGM(), "");
    EXPECT_EQ(musicCalls(), (std::vector<std::string>{"stopBackgroundMusic release=0"}));
}

TEST_F(SoundManagerTest, PlayingMusicDirectlyEndsARunningFade) {
    startMusic(kOpening);
    sound()->playBGMWithFade(kPuzzle, 1.0f, true);
    app.step(10);
    // This comes 10 frames into a 30-frame fade-out. The old music is stopped, the new one starts
    // at once and the lowered volume goes back to 0.5. The 60 frames stepped afterwards would show
    // the dropped piece if the fade still started it.
    sound()->playBGM(kBoss, true);
    EXPECT_EQ(sound()->getFadeState(), SoundManager::FadeNone);
    EXPECT_NEAR(volume(), 0.5f, 1e-4);
    app.step(60);
    EXPECT_EQ(musicCalls(), (std::vector<std::string>{"stopBackgroundMusic release=0", played(kBoss)}));
    EXPECT_NEAR(volume(), 0.5f, 1e-4);
}

TEST_F(SoundManagerTest, FadesRunAcrossSceneChanges) {
    auto* director = engine::Director::getInstance();
    director->runWithScene(engine::Scene::create());
    app.step();
    startMusic(kOpening);
    sound()->stopBGMWithFade(0.5f, false);
    // 10 frames before the scene change and 20 after it add up to the 30 of the 0.5 s fade, so the
    // fade must keep its progress when the scene is replaced.
    app.step(10);
    director->replaceScene(engine::Scene::create());
    app.step(20);
    EXPECT_EQ(musicCalls(), (std::vector<std::string>{"stopBackgroundMusic release=0"}));
}

TEST_F(SoundManagerTest, SettingsAreReadAtCreationAndWrittenBySaveConfig) {
    // With nothing stored, all the switches are on and both volumes are 0.5.
    EXPECT_TRUE(sound()->isSoundEnabled());
    EXPECT_TRUE(sound()->isSEEnabled());
    EXPECT_TRUE(sound()->isBGMEnabled());
    EXPECT_FLOAT_EQ(sound()->getSEVolume(), 0.5f);
    EXPECT_FLOAT_EQ(sound()->getBGMVolume(), 0.5f);

    sound()->setSEEnabled(false);
    sound()->setBGMEnabled(false);
    sound()->setSEVolume(0.25f);
    sound()->setBGMVolume(0.75f);
    sound()->saveConfig();
    sound()->setBGMVolume(0.3f);  // not saved

    // The next run reads the file afresh.
    SoundManager::destroyInstance();
    store().setFilePath(store().getFilePath());
    // The fallback passed here is true, so a false result can only come from the stored value.
    EXPECT_FALSE(store().getBool(SoundManager::kSEEnabledKey, true));
    EXPECT_TRUE(sound()->isSoundEnabled());
    EXPECT_FALSE(sound()->isSEEnabled());
    EXPECT_FALSE(sound()->isBGMEnabled());
    EXPECT_FLOAT_EQ(sound()->getSEVolume(), 0.25f);
    EXPECT_FLOAT_EQ(sound()->getBGMVolume(), 0.75f);
}

TEST_F(SoundManagerTest, VolumesStayWithinZeroAndOne) {
    // Both values are stored before the first sound() call, which creates the manager and pulls 7
    // down to 1 and -2 up to 0.
    store().setFloat(SoundManager::kBGMVolumeKey, 7.0f);
    store().setFloat(SoundManager::kSEVolumeKey, -2.0f);
    EXPECT_FLOAT_EQ(sound()->getBGMVolume(), 1.0f);
    EXPECT_FLOAT_EQ(sound()->getSEVolume(), 0.0f);
    // NaN becomes 0 here, so it can't reach the engine as a volume.
    sound()->setBGMVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(sound()->getBGMVolume(), 0.0f);

    // The options page sets the music volume and applies it without saving.
    sound()->setBGMVolume(0.3f);
    sound()->applyBGMVolume();
    EXPECT_NEAR(volume(), 0.3f, 1e-6);
}

}  // namespace
