#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "game/data/master/BossSkillInfo.h"
#include "game/scenes/quest/status/QuestAllyZelvakStatus.h"
#include "game/scenes/quest/status/QuestEnemyZelvakStatus.h"

namespace Fenwaro::Data {
class StageInfo;
}

namespace Fenwaro::Data::Local {

// The running battle: the party's and the wave's battle statuses, party HP, what was gained, the
// shields, the two leader skills and the progress flag. init sets it up from the quest, the party and
// the helper; the battle controller reads and changes it. Owns the progress interruption file. A
// process-lifetime singleton; main thread only.
class QuestProgressDataManager {
public:
    // Progress flag values.
    enum ProgressFlag : int { SetUp = 0, Running = 1, Won = 2, Lost = 3 };
    // Party slots: the boss, four members, the helper's leader.
    static constexpr int kLeaderSlot = 0;
    static constexpr int kHelperSlot = 5;
    static constexpr int kSlotCount = 6;

    // An active damage reduction; -1 turns is permanent.
    struct Shield {
        int remainingTurns;
        float factor;
        int casterIndex;
    };

    static QuestProgressDataManager* getInstance();
    virtual ~QuestProgressDataManager() = default;

    // Back to the empty state; the heal-drop boost is left as it is.
    void clean();
    // Sets the battle up from the quest, the player's creatures and the helper: statuses, leader-skill
    // passives, wave 0, full HP, heal-drop boost, withstand. False (and clean) when the leader, the
    // helper's leader or wave 0 is missing.
    bool init();

    // Statuses for that wave's enemies; false (and none) for an index outside the waves.
    bool loadEnemies(int battleIndex);
    // On to the next wave once this one is defeated; at the boss wave true without moving. False while
    // an enemy stands or when the quest's stage is unknown.
    bool nextBattle();
    // False when the stage is unknown.
    bool isBossBattle() const;
    bool isClear() const;
    // The 0-based wave being fought.
    int getCurBattle() const { return mCurBattle; }

    // Clamped to 0..maximum HP; the new current HP.
    int addCurrentPlayerHP(int delta);
    int getTotalRecoveryValue() const;

    void addShield(int turns, float factor, int casterIndex);
    // The product of every shield's factor, 1 with none.
    float getTotalShieldDamageDownValue() const;
    // From the front: permanent shields are passed over, a shield that still has turns left ends the
    // walk, one that runs out is removed.
    void elapsedShieldTurn(int turns);
    // Shields age; the delay-skill count of the turn starts again.
    void elapsedTurn(int turns);
    std::vector<int> getShilderIndexList() const;
    const std::vector<Shield>& getShields() const { return mShields; }

    // 1 when either leader skill lets the party withstand a lethal hit.
    int countWithstand() const;
    // After a continue: running again, full HP, withstand charges back.
    void restart();

    // Null outside the list.
    QuestAllyZelvakStatus* getAllyZelvakInfo(int slot) const;
    QuestEnemyZelvakStatus* getEnemyZelvakInfo(int index) const;
    std::vector<QuestAllyZelvakStatus*> getAllyZelvakInfoList() const;
    std::vector<QuestEnemyZelvakStatus*> getEnemyZelvakInfoList() const;
    const BossSkillInfo& getPartyBossSkill() const { return mPartyBossSkill; }
    const BossSkillInfo& getHelperBossSkill() const { return mHelperBossSkill; }

    // Saves the progress file; false when it cannot be written.
    bool serialize() const;
    // Restores the progress flag only; false when the file cannot be read or parsed.
    bool deserialize();
    // True when the progress file is gone, also when it was never there.
    bool removeInterruptionData() const;

    // The compact JSON text serialize saves; false when it cannot be written.
    bool serializeToText(std::string& text) const;
    // deserialize's reading of a decrypted text: cut after its last "}", parsed, `progress_flag` (0
    // when missing). False when it does not parse.
    static bool parseProgressFlag(std::string_view text, int& flag);

    // Read and written directly by the battle.
    int mProgressFlag = SetUp;
    int mCurBattle = 0;
    int mCurGetCoinCount = 0;
    int mCurGetOfudaCount = 0;
    std::vector<int> mOfudaZelvakIds;  // not saved
    int mCurGetExp = 0;
    int mCurTargetEnemyIdx = -1;
    int mDelaySkillCount = 0;  // not saved
    int mMaxPlayerHP = 0;
    int mCurPlayerHP = 0;
    int mWithstandCount = 0;
    float mBoostHealDropRate = 1.0f;

private:
    QuestProgressDataManager() { clean(); }
    const StageInfo* currentStage() const;
    bool isCurrentWaveDefeated() const;
    void applyPassive(QuestAllyZelvakStatus& ally, const BossSkillInfo& skill) const;

    std::vector<Shield> mShields;
    std::vector<std::unique_ptr<QuestAllyZelvakStatus>> mAllies;
    std::vector<std::unique_ptr<QuestEnemyZelvakStatus>> mEnemies;
    BossSkillInfo mPartyBossSkill;
    BossSkillInfo mHelperBossSkill;
};

}  // namespace Fenwaro::Data::Local
