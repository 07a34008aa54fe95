/*
 * Pins the lists of sound paths and checks that playSE passes the right file to the audio backend.
 * The list tests compare plain strings and need no app. Only the last test creates a TestApp,
 * because it reads the recorded audio calls.
 */
#include "game/data/sound_names/SoundNames.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/storage/Files.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/TestApp.h"
#include "keltra/services/SoundManager.h"

namespace {

namespace SE = Fenwaro::ResourcesPath::SE;
namespace BGM = Fenwaro::ResourcesPath::BGM;
using Strings = std::vector<std::string>;

TEST(SoundNamesTest, TitleMenuListIsTheFiveStartUpSoundsInOrder) {
    EXPECT_EQ(SE::getTitleMenuSE(),
              (Strings{"sound/se/se45_titlestart", "sound/se/se38_tap", "sound/se/se39_return",
                       "sound/se/se40_recovery", "sound/se/se41_scroll"}));
}

TEST(SoundNamesTest, QuestListHasTheBattleSoundsThenTheCombosBackwards) {
    const Strings quest = SE::getQuestAllSE();
    ASSERT_EQ(quest.size(), 40u);
    EXPECT_EQ(quest.front(), "sound/se/se01_start");
    // Indexes 0 to 29 are the battle sounds and 30 to 39 the combos, running from combo10 down to
    // combo01. A sound added to either group shifts these positions and the total of 40.
    EXPECT_EQ(quest[29], "sound/se/se46_btl_makimono");
    EXPECT_EQ(quest[30], "sound/se/se06_combo10");
    EXPECT_EQ(quest.back(), "sound/se/se06_combo01");
    // A set drops duplicates, so its size equals that of the list only when no path repeats.
    EXPECT_EQ(std::set<std::string>(quest.begin(), quest.end()).size(), 40u) << "no sound twice";
}

TEST(SoundNamesTest, EvolutionAndGachaListsShareTheRevealSounds) {
    EXPECT_EQ(SE::getEvolutionSE(),
              (Strings{"sound/se/se31_absorption", "sound/se/se32_light_absortion", "sound/se/se33_levelup",
                       "sound/se/se34_success_taiko", "sound/se/se35_exp_count",
                       "sound/se/se36_sinka_raleLow", "sound/se/se37_sinka_raleHigh"}));
    const Strings gacha = SE::getGachaSE();
    ASSERT_EQ(gacha.size(), 8u);
    EXPECT_EQ(gacha.front(), "sound/se/se42_gacha_pull");
    EXPECT_EQ(gacha[6], "sound/se/se36_sinka_raleLow");
    EXPECT_EQ(gacha[7], "sound/se/se37_sinka_raleHigh");
}

TEST(SoundNamesTest, EveryPathHasNoExtensionAndItsRoot) {
    Strings all = SE::getQuestAllSE();
    for (const Strings& more : {SE::getTitleMenuSE(), SE::getEvolutionSE(), SE::getGachaSE()})
        all.insert(all.end(), more.begin(), more.end());
    for (const auto& path : all) {
        // With a start position of 0, rfind can match only at the beginning, which makes this a
        // prefix test.
        EXPECT_EQ(path.rfind("sound/se/se", 0), 0u) << path;
        EXPECT_EQ(path.find('.'), std::string::npos) << path << ": the sound manager appends .ogg";
    }
    for (const char* music : {BGM::Menu, BGM::QuestNormal, BGM::QuestBoss})
        EXPECT_EQ(std::string(music).rfind(std::string(BGM::Root) + "/", 0), 0u) << music;
}

TEST(SoundNamesTest, PlaySEGoesThroughTheSoundManager) {
    engine::testing::TestApp app;

    EXPECT_GT(Fenwaro::playSE(SE::Select), 0);
    // Sounds are switched off between the two calls. The second must return -1 and leave no trace,
    // so the record below holds only the Select sound, with its extension added.
    Keltra::SoundManager::getInstance()->setSEEnabled(false);
    EXPECT_EQ(Fenwaro::playSE(SE::Back), -1);
    EXPECT_EQ(app.audio().callsNamed("playEffect"),
              (Strings{"playEffect sound/se/se38_tap.ogg loop=0 pitch=1.000 pan=0.000 gain=1.000"}));
}

}  // namespace
