/*
 * Maps the names used in code to the asset paths of effects and music, so that a renamed file
 * needs a change in one place only. The constants are plain C strings, which turn into std::string
 * when they enter a preload list or a playSE call. Each effect constant belongs to one of the four
 * lists, and two pairs of constants share a file.
 */
#pragma once

#include <string>
#include <vector>

// The game's sound names: paths without extension (the sound manager appends ".ogg"), defined once for
// the process, and the lists the screens preload before they need the sounds.
namespace Fenwaro::ResourcesPath::SE {

// The number after `se` belongs to the file name; no code here computes with it, so the constants
// may stand in any order.
inline constexpr const char* Puzzle_PuzzleStart = "sound/se/se01_start";
inline constexpr const char* Puzzle_AlertBoss = "sound/se/se02_bosscutin";
inline constexpr const char* Puzzle_PuzzleClear = "sound/se/se03_clear";
inline constexpr const char* Puzzle_GameOver = "sound/se/se04_gameover";
inline constexpr const char* Puzzle_ChainDrop = "sound/se/se05_connect";
// The ten combo sounds, first to tenth.
inline constexpr const char* Puzzle_Combo[10] = {
    "sound/se/se06_combo01", "sound/se/se06_combo02", "sound/se/se06_combo03", "sound/se/se06_combo04",
    "sound/se/se06_combo05", "sound/se/se06_combo06", "sound/se/se06_combo07", "sound/se/se06_combo08",
    "sound/se/se06_combo09", "sound/se/se06_combo10",
};
inline constexpr const char* Puzzle_RollNumber = "sound/se/se07_numrolling";
// Here the constant and the file are named differently: the path is the end of the number roll
// started by Puzzle_RollNumber.
inline constexpr const char* Puzzle_LastCombo = "sound/se/se08_numrolling_end";
// Not the same sound as Recovery further down, which is `se40_recovery` and is preloaded with the
// title menu.
inline constexpr const char* Puzzle_Recovery = "sound/se/se09_hprecover";
inline constexpr const char* Puzzle_EnemyAttack = "sound/se/se10_enemyatk";
inline constexpr const char* Puzzle_SkillCharged = "sound/se/se11_skillearn";
inline constexpr const char* Puzzle_AttackFire = "sound/se/se12_fire";
// The element names differ from the file names for three elements: water plays the ice file, earth
// the wind file and light the thunder file. The same pairing holds for the entire attacks below.
inline constexpr const char* Puzzle_AttackWater = "sound/se/se13_ice";
inline constexpr const char* Puzzle_AttackEarth = "sound/se/se14_wind";
inline constexpr const char* Puzzle_AttackLight = "sound/se/se15_thunder";
inline constexpr const char* Puzzle_AttackDarkness = "sound/se/se16_dark";
// The entire attacks have files of their own, `se17` to `se21`, in the same element order as the
// single attacks `se12` to `se16`.
inline constexpr const char* Puzzle_EntireAttackFire = "sound/se/se17_fireall";
inline constexpr const char* Puzzle_EntireAttackWater = "sound/se/se18_iceall";
inline constexpr const char* Puzzle_EntireAttackEarth = "sound/se/se19_windall";
inline constexpr const char* Puzzle_EntireAttackLight = "sound/se/se20_thunderall";
inline constexpr const char* Puzzle_EntireAttackDarkness = "sound/se/se21_darkall";
inline constexpr const char* Puzzle_ExertSkill = "sound/se/se22_skillactive";
inline constexpr const char* Puzzle_ChangeDropType = "sound/se/se23_change";
inline constexpr const char* Puzzle_WithStandHP1 = "sound/se/se24_hp1";
inline constexpr const char* Puzzle_Threat = "sound/se/se25_threat";
inline constexpr const char* Puzzle_ScrapeHP = "sound/se/se26_hpshabe";
inline constexpr const char* Puzzle_AttackPoison = "sound/se/se27_poison";
inline constexpr const char* Puzzle_EnemyDropItem = "sound/se/se28_drop";
inline constexpr const char* Puzzle_OpenWallet = "sound/se/se29_gamaguchi_open";
// The constant speaks of an ofuda, but the file is the `getitem` sound.
inline constexpr const char* Puzzle_OfudaAbsorbed = "sound/se/se30_getitem";
inline constexpr const char* Fusion = "sound/se/se31_absorption";
// The path must match the asset's name letter for letter, so keep its spelling unless the file is
// renamed too.
inline constexpr const char* FusionFlash = "sound/se/se32_light_absortion";
inline constexpr const char* LevelUp = "sound/se/se33_levelup";
inline constexpr const char* LevelUpGreatSuccess = "sound/se/se34_success_taiko";
inline constexpr const char* CountUp = "sound/se/se35_exp_count";
// Shares its file with Gacha_GetNormalZelvak below. Separate constants let either screen change
// its sound without touching the other; until then a new `se36` file is heard in both.
inline constexpr const char* EvolutionSuccessNormal = "sound/se/se36_sinka_raleLow";
inline constexpr const char* Gacha_GetNormalZelvak = "sound/se/se36_sinka_raleLow";
// Paired in the same way with Gacha_GetRareZelvak: one file, two uses.
inline constexpr const char* EvolutionSuccessRare = "sound/se/se37_sinka_raleHigh";
inline constexpr const char* Gacha_GetRareZelvak = "sound/se/se37_sinka_raleHigh";
// Besides the menus, the common dialogs pass this for their OK and yes buttons, and Back for the
// no button.
inline constexpr const char* Select = "sound/se/se38_tap";
inline constexpr const char* Back = "sound/se/se39_return";
inline constexpr const char* Recovery = "sound/se/se40_recovery";
inline constexpr const char* Scroll = "sound/se/se41_scroll";
inline constexpr const char* Gacha_PullFireBall = "sound/se/se42_gacha_pull";
inline constexpr const char* Gacha_FlyFireBall = "sound/se/se43_gacha_fly";
inline constexpr const char* Gacha_BreakDoor = "sound/se/se44_gacha_break_door";
inline constexpr const char* TitleStart = "sound/se/se45_titlestart";
// A battle sound despite its place among the gacha files; getQuestAllSE loads it.
inline constexpr const char* Puzzle_MakimonoOpen = "sound/se/se46_btl_makimono";
inline constexpr const char* Gacha_ShowOfuda = "sound/se/se47_gacha_show_ofuda";
inline constexpr const char* Gacha_ShowZelvak = "sound/se/se48_gacha_show_zelvak";
inline constexpr const char* Gacha_Thunder = "sound/se/se49_gacha_thunder";

// Each returns a new list, in the order the screens preload it.
std::vector<std::string> getTitleMenuSE();
// Covers fusion and level-up as well as the evolution results.
std::vector<std::string> getEvolutionSE();
std::vector<std::string> getGachaSE();
// The battle sounds, then the combo sounds from the tenth to the first.
std::vector<std::string> getQuestAllSE();

}  // namespace Fenwaro::ResourcesPath::SE

namespace Fenwaro::ResourcesPath::BGM {

// The folder of the three tracks below, without a trailing slash. Their paths repeat it in full,
// so moving the folder means changing all four constants.
inline constexpr const char* Root = "sound/bgm";
inline constexpr const char* Menu = "sound/bgm/BGMa_Opening_mix";
inline constexpr const char* QuestNormal = "sound/bgm/BGMb_Puzzle_mix";
inline constexpr const char* QuestBoss = "sound/bgm/BGMc_Boss_mix";

}  // namespace Fenwaro::ResourcesPath::BGM

namespace Fenwaro {

// The game's one call for sound effects, through Keltra::SoundManager::playSE: the effect id, or -1
// when effects are switched off.
int playSE(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
           float gain = 1.0f);

}  // namespace Fenwaro
