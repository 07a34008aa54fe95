/*
 * Builds the preload lists of the title menu, evolution, gacha and battle, and forwards effect
 * playback to the sound manager. The lists are written out by hand, so a new sound constant is not
 * preloaded until it is added to one of them.
 */
#include "game/data/sound_names/SoundNames.h"

#include <iterator>

#include "keltra/services/SoundManager.h"

namespace Fenwaro::ResourcesPath::SE {

std::vector<std::string> getTitleMenuSE() {
    return {TitleStart, Select, Back, Recovery, Scroll};
}

// The last two entries name the same files as the gacha's normal and rare results, so these paths
// appear in both lists.
std::vector<std::string> getEvolutionSE() {
    return {Fusion,
            FusionFlash,
            LevelUp,
            LevelUpGreatSuccess,
            CountUp,
            EvolutionSuccessNormal,
            EvolutionSuccessRare};
}

std::vector<std::string> getGachaSE() {
    return {Gacha_PullFireBall, Gacha_FlyFireBall, Gacha_BreakDoor,       Gacha_ShowOfuda,
            Gacha_ShowZelvak,   Gacha_Thunder,     Gacha_GetNormalZelvak, Gacha_GetRareZelvak};
}

std::vector<std::string> getQuestAllSE() {
    std::vector<std::string> list = {
        Puzzle_PuzzleStart,       Puzzle_AlertBoss,
        Puzzle_PuzzleClear,       Puzzle_GameOver,
        Puzzle_ChainDrop,         Puzzle_RollNumber,
        Puzzle_LastCombo,         Puzzle_Recovery,
        Puzzle_EnemyAttack,       Puzzle_SkillCharged,
        Puzzle_AttackFire,        Puzzle_AttackWater,
        Puzzle_AttackEarth,       Puzzle_AttackLight,
        Puzzle_AttackDarkness,    Puzzle_EntireAttackFire,
        Puzzle_EntireAttackWater, Puzzle_EntireAttackEarth,
        Puzzle_EntireAttackLight, Puzzle_EntireAttackDarkness,
        Puzzle_ExertSkill,        Puzzle_ChangeDropType,
        Puzzle_WithStandHP1,      Puzzle_Threat,
        Puzzle_ScrapeHP,          Puzzle_AttackPoison,
        Puzzle_EnemyDropItem,     Puzzle_OpenWallet,
        Puzzle_OfudaAbsorbed,     Puzzle_MakimonoOpen,
    };
    // Appends the array back to front, from `se06_combo10` down to `se06_combo01`: 30 single
    // sounds plus 10 combo sounds make 40 entries.
    for (auto it = std::rbegin(Puzzle_Combo); it != std::rend(Puzzle_Combo); ++it)
        list.emplace_back(*it);
    return list;
}

}  // namespace Fenwaro::ResourcesPath::SE

namespace Fenwaro {

// The defaults for everything after the file are in the header's declaration.
int playSE(const std::string& file, bool loop, float pitch, float pan, float gain) {
    return Keltra::SoundManager::getInstance()->playSE(file, loop, pitch, pan, gain);
}

}  // namespace Fenwaro
