/*
 * Builds and keeps the state of one battle from the quest in QuestDataManager and the creatures in
 * UserDataManager. init comes first: it fills the ally slots, applies the leader skills, loads
 * wave 0 and sums the party's HP. During the fight callers change HP and shields, and nextBattle
 * swaps in the next enemies once the current ones are down. deserialize brings back the progress
 * flag alone and init resets that flag, so on resume deserialize has to follow init.
 */
#include "game/data/quest/QuestProgressDataManager.h"

#include <algorithm>

#include "engine/base/ProcessState.h"
#include "game/data/dungeon/StageInfo.h"
#include "game/data/master/SkillDataManager.h"
#include "game/data/quest/InterruptionDataPath.h"
#include "game/data/quest/InterruptionFile.h"
#include "game/data/quest/QuestDataManager.h"
#include "game/data/server/UserDataManager.h"
#include "keltra/services/FileUtils.h"

namespace Fenwaro::Data::Local {

namespace {

void reset() {
    QuestProgressDataManager* manager = QuestProgressDataManager::getInstance();
    manager->clean();
    // clean leaves this rate alone, so without this line the last battle's boost would carry over.
    manager->mBoostHealDropRate = 1.0f;
}
engine::ResetOnTestStart gReset{"QuestProgressDataManager", &reset};

bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

template <class T>
std::vector<T*> rawPointers(const std::vector<std::unique_ptr<T>>& list) {
    std::vector<T*> out;
    out.reserve(list.size());
    for (const auto& p : list)
        out.push_back(p.get());
    return out;
}

}  // namespace

QuestProgressDataManager* QuestProgressDataManager::getInstance() {
    static QuestProgressDataManager instance;
    return &instance;
}

void QuestProgressDataManager::clean() {
    mProgressFlag = SetUp;
    mCurBattle = 0;
    mCurGetCoinCount = 0;
    mCurGetOfudaCount = 0;
    mOfudaZelvakIds.clear();
    mCurGetExp = 0;
    mCurTargetEnemyIdx = -1;
    mDelaySkillCount = 0;
    mMaxPlayerHP = 0;
    mCurPlayerHP = 0;
    mWithstandCount = 0;
    mShields.clear();
    mAllies.clear();
    mEnemies.clear();
    mPartyBossSkill = BossSkillInfo();
    mHelperBossSkill = BossSkillInfo();
}

// Gives the ally a permanent boost when its elements and races both fit the skill's target. None
// and RaceNone fit everyone: a skill for one element with RaceNone reaches an ally of that element
// whatever its race.
void QuestProgressDataManager::applyPassive(QuestAllyZelvakStatus& ally, const BossSkillInfo& skill) const {
    if (skill.mSkillType != BossSkillInfo::AttackUp && skill.mSkillType != BossSkillInfo::HPUp &&
        skill.mSkillType != BossSkillInfo::RecoveryUp)
        return;
    const UserZelvakInfo* record = ally.getUserRecord();
    if (!record) return;
    const bool element = skill.mTargetElement == Constants::Zelvak::Element::None ||
                         contains(record->getElements(), skill.mTargetElement);
    const bool race =
        skill.mTargetRace == Constants::Zelvak::RaceNone || contains(record->getRaces(), skill.mTargetRace);
    if (!element || !race) return;
    // The skill type is cast straight to a BattleState, so AttackUp, HPUp and RecoveryUp must have
    // matching numbers in both enums.
    ally.addState({static_cast<Constants::Zelvak::BattleState>(skill.mSkillType), QuestZelvakState::Permanent,
                   skill.mMagnification, QuestZelvakState::Permanent});
}

bool QuestProgressDataManager::init() {
    clean();
    const Server::QuestDataManager& quest = *Server::QuestDataManager::getInstance();
    const Server::UserDataManager& user = *Server::UserDataManager::getInstance();

    mAllies.reserve(kSlotCount);
    if (const UserPartyInfo* party = quest.getPartyInfo()) {
        for (int id : party->getAllUserZelvakIDs()) {
            const UserZelvakInfo* owned = user.getUserZelvakInfo(id);
            // A member with no owned creature becomes a null entry, so the members after it keep
            // their slot numbers.
            mAllies.push_back(owned ? std::make_unique<QuestAllyZelvakStatus>(owned) : nullptr);
        }
    } else {
        // Five null entries let the leader check below read a valid element and fail.
        mAllies.resize(kHelperSlot);
    }
    const UserFriendInfo* helper = quest.getHelperInfo();
    if (!helper || !helper->getZelvakInfo() || !mAllies[kLeaderSlot]) {
        clean();
        return false;
    }
    // Added last to land at index 5, kHelperSlot, which relies on the party having given five
    // entries.
    mAllies.push_back(std::make_unique<QuestAllyZelvakStatus>(helper->getZelvakInfo()));

    const SkillDataManager& skills = *SkillDataManager::getInstance();
    mPartyBossSkill = skills.createBossSkillInfo(mAllies[kLeaderSlot]->getUserRecord()->getBossSkillId());
    mHelperBossSkill = skills.createBossSkillInfo(mAllies[kHelperSlot]->getUserRecord()->getBossSkillId());
    for (const auto& ally : mAllies) {
        if (!ally) continue;
        applyPassive(*ally, mPartyBossSkill);
        applyPassive(*ally, mHelperBossSkill);
    }

    if (!loadEnemies(0)) {
        clean();
        return false;
    }

    // Summed after the passives are added, so that they can count. Allies with 300 and 450 give
    // 750; the wide sum is then cut to the int maximum.
    long long hp = 0;
    for (const auto& ally : mAllies)
        if (ally) hp += ally->getHPReflectStates();
    mMaxPlayerHP = static_cast<int>(std::clamp<long long>(hp, 0, 2147483647));
    mCurPlayerHP = mMaxPlayerHP;

    // The rates multiply: two HeartBoost leaders with 1.5 and 2 give 3.
    mBoostHealDropRate = 1.0f;
    for (const BossSkillInfo* skill : {&mPartyBossSkill, &mHelperBossSkill})
        if (skill->mSkillType == BossSkillInfo::HeartBoost) mBoostHealDropRate *= skill->mMagnification;

    mWithstandCount = countWithstand();
    return true;
}

bool QuestProgressDataManager::loadEnemies(int battleIndex) {
    // The old statuses are destroyed before the index is checked, so pointers to them are dead
    // even when this returns false.
    mEnemies.clear();
    const QuestInfo* info = Server::QuestDataManager::getInstance()->getQuestInfo();
    if (!info || battleIndex < 0 || static_cast<std::size_t>(battleIndex) >= info->getBattles().size())
        return false;
    const QuestInfo::Wave& wave = info->getBattles()[static_cast<std::size_t>(battleIndex)];
    mEnemies.reserve(wave.size());
    for (const auto& enemy : wave)
        mEnemies.push_back(std::make_unique<QuestEnemyZelvakStatus>(enemy.get()));
    return true;
}

const StageInfo* QuestProgressDataManager::currentStage() const {
    return Server::QuestDataManager::getInstance()->getStageInfo();
}

// Being marked dead or having no HP left is enough for each enemy. An empty wave counts as
// defeated, since all_of is true for an empty list.
bool QuestProgressDataManager::isCurrentWaveDefeated() const {
    return std::all_of(mEnemies.begin(), mEnemies.end(),
                       [](const auto& e) { return e->isDead() || e->getCurrentHP() <= 0; });
}

bool QuestProgressDataManager::nextBattle() {
    // The stage is checked here because isBossBattle also answers false for an unknown stage,
    // which would otherwise advance the wave.
    if (!currentStage() || !isCurrentWaveDefeated()) return false;
    if (isBossBattle()) return true;
    ++mCurBattle;
    return loadEnemies(mCurBattle);
}

bool QuestProgressDataManager::isBossBattle() const {
    const StageInfo* stage = currentStage();
    // With three battles the indexes are 0, 1 and 2, and 2 >= 3 - 1 marks the last. The count
    // comes from the stage, not from the waves in QuestInfo.
    return stage && mCurBattle >= stage->getBattleCount() - 1;
}

bool QuestProgressDataManager::isClear() const {
    return isBossBattle() && isCurrentWaveDefeated();
}

int QuestProgressDataManager::addCurrentPlayerHP(int delta) {
    // Added as long long so that a large delta cannot overflow. With a maximum of 500, 450 + 100
    // gives 500 and 450 - 600 gives 0.
    const long long hp = static_cast<long long>(mCurPlayerHP) + delta;
    mCurPlayerHP = static_cast<int>(std::clamp<long long>(hp, 0, std::max(0, mMaxPlayerHP)));
    return mCurPlayerHP;
}

int QuestProgressDataManager::getTotalRecoveryValue() const {
    long long total = 0;
    for (const auto& ally : mAllies)
        if (ally) total += ally->getRecoveryReflectStates();
    return static_cast<int>(std::clamp<long long>(total, -2147483647 - 1, 2147483647));
}

void QuestProgressDataManager::addShield(int turns, float factor, int casterIndex) {
    mShields.push_back({turns, factor, casterIndex});
}

float QuestProgressDataManager::getTotalShieldDamageDownValue() const {
    float product = 1.0f;
    // Reductions multiply: factors 0.5 and 0.8 leave 0.4.
    for (const Shield& shield : mShields)
        product *= shield.factor;
    return product;
}

void QuestProgressDataManager::elapsedShieldTurn(int turns) {
    for (auto it = mShields.begin(); it != mShields.end();) {
        // Tested before the subtraction, since -1 less one turn would be -2 and the permanent
        // shield would be erased as run out.
        if (it->remainingTurns == -1) {
            ++it;
            continue;
        }
        it->remainingTurns -= turns;
        if (it->remainingTurns > 0) return;
        it = mShields.erase(it);
    }
}

void QuestProgressDataManager::elapsedTurn(int turns) {
    elapsedShieldTurn(turns);
    mDelaySkillCount = 0;
}

// One entry per shield in list order, so a caster with two shields appears twice.
std::vector<int> QuestProgressDataManager::getShilderIndexList() const {
    std::vector<int> list;
    list.reserve(mShields.size());
    for (const Shield& shield : mShields)
        list.push_back(shield.casterIndex);
    return list;
}

int QuestProgressDataManager::countWithstand() const {
    return mPartyBossSkill.mSkillType == BossSkillInfo::Withstand ||
                   mHelperBossSkill.mSkillType == BossSkillInfo::Withstand
               ? 1
               : 0;
}

// The wave, enemies, shields and gains are left alone, so the fight goes on where it stopped.
void QuestProgressDataManager::restart() {
    mProgressFlag = Running;
    mCurPlayerHP = mMaxPlayerHP;
    mWithstandCount = countWithstand();
}

QuestAllyZelvakStatus* QuestProgressDataManager::getAllyZelvakInfo(int slot) const {
    if (slot < 0 || slot >= kSlotCount || static_cast<std::size_t>(slot) >= mAllies.size()) return nullptr;
    return mAllies[static_cast<std::size_t>(slot)].get();
}

QuestEnemyZelvakStatus* QuestProgressDataManager::getEnemyZelvakInfo(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= mEnemies.size()) return nullptr;
    return mEnemies[static_cast<std::size_t>(index)].get();
}

// Empty slots stay null in the list, so an index is still the slot number and callers must check
// each pointer. The statuses remain owned here and die with clean or the next init.
std::vector<QuestAllyZelvakStatus*> QuestProgressDataManager::getAllyZelvakInfoList() const {
    return rawPointers(mAllies);
}

std::vector<QuestEnemyZelvakStatus*> QuestProgressDataManager::getEnemyZelvakInfoList() const {
    return rawPointers(mEnemies);
}

bool QuestProgressDataManager::serialize() const {
    std::string text;
    // The text is built before the file is touched, so a failure here keeps the earlier save.
    if (!serializeToText(text)) return false;
    return Keltra::FileUtils::getInstance()->saveStringToFileWithBlowfish(
        InterruptionDataPath::ProgressDataPath, InterruptionDataPath::getBFKey(), text);
}

bool QuestProgressDataManager::deserialize() {
    std::string text;
    if (!Keltra::FileUtils::getInstance()->readStringFromFileInWDWithBlowfish(
            InterruptionDataPath::ProgressDataPath, InterruptionDataPath::getBFKey(), text))
        return false;
    // Parsed into a local first, so a text that does not parse leaves mProgressFlag unchanged.
    int flag = 0;
    if (!parseProgressFlag(text, flag)) return false;
    mProgressFlag = flag;
    return true;
}

bool QuestProgressDataManager::removeInterruptionData() const {
    return InterruptionFile::remove(InterruptionDataPath::ProgressDataPath);
}

}  // namespace Fenwaro::Data::Local
