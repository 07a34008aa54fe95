// World's turn rules: runs and combos, ally attacks and recovery, enemy deaths with their rewards and
// drops, enemy strikes through shields and withstand, poison and the target lock.

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "game/data/master/ZelvakDataManager.h"
#include "game/data/quest/EnemyZelvakInfo.h"
#include "game/data/quest/QuestProgressDataManager.h"
#include "game/data/server/UserZelvakInfo.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/quest/world/BattleRules.h"
#include "game/scenes/quest/world/BattleScheduler.h"
#include "game/scenes/quest/world/BattleView.h"
#include "game/scenes/quest/world/World.h"
#include "game/scenes/quest/world/WorldController.h"

namespace Fenwaro::Scenes::Quest {

namespace {

using Data::QuestEnemyZelvakStatus;
using Data::Local::QuestProgressDataManager;
namespace Z = Constants::Zelvak;

// Pause between the end of the longest death or poison animation and the next step.
constexpr float kStepGap = 0.1f;
constexpr float kEnemyAttackSpacing = 0.5f;
// Share of the strike animation after which the damage lands: a 0.8 second animation hurts the
// player 0.2 seconds in.
constexpr float kEnemyAttackHitShare = 0.25f;
constexpr float kAfterEnemyAttack = 0.5f + 0.25f;
constexpr float kDropPowerSeconds = 0.25f;
constexpr float kComboStepSeconds = 0.5f;
constexpr float kAttackStagger = 0.05f;
constexpr float kAfterAttack = 0.15f;
constexpr float kAfterAttacks = 0.5f;
constexpr float kExtraAttackDelayShare = 1.25f;
constexpr int kPlainTalismanRarity = 1;

}  // namespace

// The factors must return to 1 here because onPuzzleEvalDropChain and evalCombo multiply onto the
// current one; otherwise last turn's bonus would carry over.
void World::resetTurn() {
    mComboCount = 0;
    mLongestRuns.fill(0);
    mRecoverySum = 0;
    for (int slot = 0; slot < QuestProgressDataManager::kSlotCount; ++slot) {
        auto* ally = progress().getAllyZelvakInfo(slot);
        if (!ally) continue;
        ally->setAttackFactor(1.0f);
        mView.setAllyAttack(slot, ally->getCurrentAttack(), true);
    }
}

// Elements that are not drop elements read as 0 and do not index mLongestRuns.
int World::getLongestRun(Element element) const {
    return isDropElement(element) ? mLongestRuns[static_cast<size_t>(element)] : 0;
}

// evalCombo and startAllyAttackAndRecovery use this to pass over allies none of whose elements had
// a run this turn.
bool World::hasErasedElement(const Data::QuestAllyZelvakStatus& ally) const {
    if (!ally.getRecord()) return false;
    const auto& elements = ally.getRecord()->getElements();
    return std::any_of(elements.begin(), elements.end(), [this](int e) { return getLongestRun(e) > 0; });
}

// The combo counts even when no ally shares the element. The run factor goes onto the ally at
// once, while the number on screen follows when the drop animation calls back.
void World::onPuzzleEvalDropChain(Element element, int count, const Drop* drop) {
    if (mSequence != Battle) return;
    ++mComboCount;
    mView.updateCombo(mComboCount);
    for (int slot = 0; slot < QuestProgressDataManager::kSlotCount; ++slot) {
        auto* ally = progress().getAllyZelvakInfo(slot);
        if (!ally || !ally->getRecord()) continue;
        const auto& elements = ally->getRecord()->getElements();
        if (std::find(elements.begin(), elements.end(), element) == elements.end()) continue;
        ally->multiplyAttackFactor(BattleRules::runFactor(count));
        // The ally is looked up again in the callback, and the attack shown is the one at that
        // moment, so it may already hold factors of later chains.
        mView.runDropPower(kDropPowerSeconds, drop, slot, element, [this, slot] {
            if (auto* a = progress().getAllyZelvakInfo(slot))
                mView.setAllyAttack(slot, a->getCurrentAttack(), false);
        });
    }
    if (isDropElement(element)) {
        // Keeps the longest single run, not the total: runs of 3 and 5 give 5, while 3 and 3 give
        // 3 and stay below the five needed to strike all enemies.
        int& longest = mLongestRuns[static_cast<size_t>(element)];
        longest = std::max(longest, count);
    }
}

void World::onPuzzleEvalRecoveryDrop(const Drop* drop) {
    if (mSequence != Battle) return;
    // Added in 64 bits and clamped, since the sum of two large ints could overflow.
    const long long sum = static_cast<long long>(mRecoverySum) + progress().getTotalRecoveryValue();
    mRecoverySum = static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
    if (mRecoverySum < 1) return;
    // Copied so that each drop shows the sum as of its own turn: with a party recovery of 120,
    // three drops show 120, 240 and 360.
    const int shown = mRecoverySum;
    mView.runDropRecoveryAnimation(drop, [this, shown] { mView.setRecoveryValueWithAnimation(shown); });
}

// Applies one combo step, then schedules itself for the next index until the combo is used up.
// From index 0 with three combos, steps run at 0, 0.5 and 1 second, and the call at 1.5 hands over
// to AllyAttack.
void World::evalCombo(int index) {
    if (index >= mComboCount) {
        mBattleState = AllyAttack;
        mView.finishCombo();
        mView.playSoundEffect(ResourcesPath::SE::Puzzle_LastCombo);
        return;
    }
    const float factor = BattleRules::comboFactor(index, mComboStep);
    for (int slot = 0; slot < QuestProgressDataManager::kSlotCount; ++slot) {
        auto* ally = progress().getAllyZelvakInfo(slot);
        if (!ally || !hasErasedElement(*ally)) continue;
        ally->multiplyAttackFactor(factor);
        mView.setAllyAttack(slot, ally->getCurrentAttack(), false);
        mView.runAllyIconScaleAnimation(slot, 0);
    }
    // Rounded after each step, so the rounded sum is what the next step multiplies.
    mRecoverySum = BattleRules::roundRecovery(mRecoverySum, factor);
    if (mRecoverySum > 0) mView.setRecoveryValueWithAnimation(mRecoverySum);
    mView.playSoundEffect(ResourcesPath::SE::Puzzle_RollNumber);
    mScheduler.delay(kComboStepSeconds, [this, index] { evalCombo(index + 1); });
}

// Plans the ally attacks in one pass and starts their animations; enemy HP falls later, when an
// animation calls hitEnemies. Healing is applied right away.
void World::startAllyAttackAndRecovery() {
    auto& p = progress();
    const auto enemies = p.getEnemyZelvakInfoList();
    // The last living enemy is the fallback target. With none alive, attacks and healing are both
    // skipped and the death check follows.
    int last = -1;
    for (int i = 0; i < static_cast<int>(enemies.size()); ++i)
        if (enemies[i] && enemies[i]->getCurrentHP() >= 1) last = i;
    if (last < 0) {
        mBattleState = EnemyDeaths;
        return;
    }
    const std::vector<BattleRules::TargetCandidate> candidates = targetCandidates();
    // Expected HP after the attacks planned so far, so that later allies can turn to another
    // enemy. It is indexed by enemy index, so targetCandidates must give one entry per enemy in
    // the same order.
    std::vector<int> predicted;
    for (const auto& c : candidates)
        predicted.push_back(c.currentHP);
    float wait = 0;
    bool attacked = false;
    for (int slot = 0; slot < QuestProgressDataManager::kSlotCount; ++slot) {
        auto* ally = p.getAllyZelvakInfo(slot);
        if (!ally || !ally->getRecord() || !hasErasedElement(*ally)) continue;
        const int element = ally->getRecord()->getElement();
        // Only the element from getElement counts here; a run of five in another of the ally's
        // elements does not strike all enemies.
        const bool all = isDropElement(element) && getLongestRun(element) >= 5;
        int target = -1;
        if (!all) {
            target = lockedOrChosenTarget(ally->getRecord()->getElements(), predicted, candidates);
            if (target < 0) target = last;
        }
        const int value =
            BattleRules::leaderAttackValue(ally->getCurrentAttack(), ally->getRecord()->getElements(),
                                           mLongestRuns, p.getPartyBossSkill(), p.getHelperBossSkill());
        std::vector<int> hits;
        for (int i = 0; i < static_cast<int>(enemies.size()); ++i) {
            if (!enemies[i] || enemies[i]->isDead() || (!all && i != target)) continue;
            int& hp = predicted[static_cast<size_t>(i)];
            // Changes the plan, not the fight: 300 HP against 450 damage leaves 0, and a locked
            // enemy at 0 no longer draws the next ally.
            hp = std::max(0, hp - enemies[i]->simulateDamage(element, value, false));
            hits.push_back(i);
        }
        const auto hit = [this, hits, element, value] { hitEnemies(hits, element, value); };
        const float length = mView.runAllyAttackAnimation(slot, all ? -1 : target, element, hit,
                                                          static_cast<float>(slot) * kAttackStagger);
        wait = std::max(wait, length + kAfterAttack);
        attacked = true;
    }
    // Comes after the loop so that it continues from the plan the normal attacks left. If no ally
    // attacked, there are no extra attacks either.
    if (attacked)
        wait =
            std::max(wait, startBossSkillBoostAttack(wait * kExtraAttackDelayShare, predicted, candidates));
    // The two kinds of healing are independent: drops heal without an attacking ally, and the
    // leader and helper skills heal without a recovery drop.
    if (mRecoverySum > 0) wait = std::max(wait, recoveryPlayerHP(mRecoverySum));
    const int everyTurn = BattleRules::leaderTurnRecovery(p.getPartyBossSkill(), p.getHelperBossSkill());
    if (everyTurn > 0) wait = std::max(wait, recoveryPlayerHP(everyTurn));
    // Waiting holds the turn while the animations play; going on sooner could check deaths before
    // the last hits land.
    mBattleState = Waiting;
    mScheduler.delay(wait + kAfterAttacks, [this] { mBattleState = EnemyDeaths; });
}

// The player's lock wins while the plan leaves that enemy at least 1 HP. If it has 100 HP and the
// first ally is expected to deal 100, the second ally gets a target from BattleRules instead. The
// caller must handle a result that is no enemy.
int World::lockedOrChosenTarget(const std::vector<int>& elements, const std::vector<int>& predicted,
                                const std::vector<BattleRules::TargetCandidate>& candidates) const {
    const int lock = progress().mCurTargetEnemyIdx;
    if (lock >= 0 && lock < static_cast<int>(predicted.size()) && predicted[static_cast<size_t>(lock)] >= 1)
        return lock;
    return BattleRules::chooseTargetEnemy(elements, candidates, predicted);
}

// Deals the real damage once the attack animation calls back, so each enemy is looked up again by
// index. mController may first change the value for each enemy.
void World::hitEnemies(const std::vector<int>& targets, int element, int value) {
    for (int i : targets) {
        auto* enemy = progress().getEnemyZelvakInfo(i);
        if (!enemy) continue;
        float x = static_cast<float>(value);
        if (mController) x = mController->rewriteAllyAttackValue(x, element, i, enemy);
        // The fraction is cut before rounding, so a rewritten 99.9 hits for 99, not 100.
        const int dealt = enemy->damage(element, BattleRules::roundToInt(std::trunc(x)), false);
        mView.runEnemyDamageAnimation(i, dealt, enemy->getCurrentHP());
    }
}

// The attacker needs no erased run of its own elements. predicted is shared by reference, so the
// helper's choice already counts the leader's hit. Returns 0 when neither attacks.
float World::startBossSkillBoostAttack(float delay, std::vector<int>& predicted,
                                       const std::vector<BattleRules::TargetCandidate>& candidates) {
    auto& p = progress();
    float longest = 0;
    const std::pair<int, const Data::BossSkillInfo*> leaders[] = {
        {QuestProgressDataManager::kLeaderSlot, &p.getPartyBossSkill()},
        {QuestProgressDataManager::kHelperSlot, &p.getHelperBossSkill()}};
    for (const auto& [slot, skill] : leaders) {
        if (skill->mSkillType != Data::BossSkillInfo::ExtraAttack) continue;
        const auto* ally = p.getAllyZelvakInfo(slot);
        if (!ally || !ally->getRecord() || !ally->getUserRecord()) continue;
        const int target = lockedOrChosenTarget(ally->getRecord()->getElements(), predicted, candidates);
        auto* enemy = p.getEnemyZelvakInfo(target);
        if (!enemy) continue;
        // The creature's own attack: no state, no factor.
        const int value = ally->getUserRecord()->getCurAttack();
        const int element = ally->getRecord()->getElement();
        int& hp = predicted[static_cast<size_t>(target)];
        hp = std::max(0, hp - enemy->simulateDamage(element, value, false));
        const std::vector<int> hits{target};
        longest =
            std::max(longest, mView.runAllyAttackAnimation(
                                  slot, target, element,
                                  [this, hits, element, value] { hitEnemies(hits, element, value); }, delay));
    }
    return longest;
}

// The HP changes at once; the result is the longest of the three animations, for the caller to
// wait on.
float World::recoveryPlayerHP(int amount) {
    float wait = mView.setPlayerHPWithAnimation(progress().addCurrentPlayerHP(amount));
    wait = std::max(wait, mView.runRecoveryEffect());
    return std::max(wait, mView.hideRecoveryValueWithAnimation());
}

// Sets the lock that lockedOrChosenTarget reads; a second tap on the marked enemy releases it.
// mController can refuse the tap by returning false.
void World::onEnemyTapped(int index) {
    if (!isAllowUserAction()) return;
    if (mController && !mController->hookEnemyTapped(index)) return;
    const auto* enemy = progress().getEnemyZelvakInfo(index);
    if (!enemy || enemy->isDead()) return;
    auto& lock = progress().mCurTargetEnemyIdx;
    if (lock == index && mTargetShown) {
        lock = -1;
        mTargetShown = false;
        mView.hideTargetEnemyAnimation();
        return;
    }
    lock = index;
    mTargetShown = true;
    mView.runTargetEnemyAnimation(index);
}

// Shows the longest state of each kind: 2 and 5 turns give 5, and no state gives 0.
void World::updateEnemiesStateTurn() {
    const auto enemies = progress().getEnemyZelvakInfoList();
    for (int i = 0; i < static_cast<int>(enemies.size()); ++i) {
        if (!enemies[i] || enemies[i]->isDead()) continue;
        const Z::BattleState kinds[] = {Z::Poison, Z::DefenseDown};
        for (int k = 0; k < 2; ++k) {
            int turns = 0;
            for (const auto* state : enemies[i]->getStateList(kinds[k])) {
                // A negative count outranks any number, so 5 and -1 show -1.
                if (state->remainingTurns < 0) {
                    turns = -1;
                    break;
                }
                turns = std::max(turns, state->remainingTurns);
            }
            mView.setEnemyStateTurn(i, k, turns);
        }
    }
}

// Handles enemies whose HP ran out since the last check, then moves to ifNone if all are dead,
// else to ifAlive. Without a new death it moves on at once.
void World::checkDeathOfEnemies(BattleSequence ifAlive, BattleSequence ifNone) {
    auto& p = progress();
    const auto enemies = p.getEnemyZelvakInfoList();
    float wait = 0;
    bool died = false;
    for (int i = 0; i < static_cast<int>(enemies.size()); ++i) {
        QuestEnemyZelvakStatus* enemy = enemies[i];
        // An enemy without HP stays unmarked until this check; setDead below keeps a later check
        // from paying its reward again.
        if (!enemy || enemy->isDead() || enemy->getCurrentHP() >= 1) continue;
        died = true;
        const auto* record = enemy->getEnemyRecord();
        const int money = record ? record->getRewardMoney() : 0;
        const int exp = record ? record->getExp() : 0;
        wait = std::max(wait, mView.killEnemy(i, [this, money, exp] {
            progress().mCurGetCoinCount += money;
            progress().mCurGetExp += exp;
            refreshInfoLayer();
        }));
        // The drop leaves from the enemy now, while index i is still this enemy; its credit waits for
        // the drop's own end, whatever the order of the other callbacks.
        if (record) startEnemyDrop(i, *record);
        enemy->setDead(true);
        if (p.mCurTargetEnemyIdx == i) {
            p.mCurTargetEnemyIdx = -1;
            mTargetShown = false;
            mView.hideTargetEnemyAnimation();
        }
    }
    // Whether all are dead is asked when this runs, after any wait, not when it is created.
    const auto next = [this, ifAlive, ifNone] { mBattleState = allEnemiesDead() ? ifNone : ifAlive; };
    if (!died) {
        next();
        return;
    }
    mBattleState = Waiting;
    mScheduler.delay(wait + kStepGap, next);
}

// Values are copied out of record before the animation starts, so the callbacks that credit the
// drop do not depend on it.
void World::startEnemyDrop(int index, const Data::EnemyZelvakInfo& record) {
    switch (record.getDropKind()) {
        case Data::EnemyZelvakInfo::DropMoney: {
            const int money = record.getDropMoney();
            mView.runAcquireDropMoneyAnimation(index, [this, money] {
                progress().mCurGetCoinCount = BattleRules::addClamped(progress().mCurGetCoinCount, money);
                refreshInfoLayer();
            });
            break;
        }
        case Data::EnemyZelvakInfo::DropZelvak: {
            const int id = record.getDropZelvakId();
            const auto* species = Data::Local::ZelvakDataManager::getInstance()->getZelvakBaseInfo(id);
            // An unknown creature shows the plain talisman.
            const int rarity = species ? species->getRarity() : kPlainTalismanRarity;
            mView.runAcquireDropOfudaAnimation(index, rarity, [this, id] {
                progress().mOfudaZelvakIds.push_back(id);
                ++progress().mCurGetOfudaCount;
                refreshInfoLayer();
            });
            break;
        }
        default:
            break;
    }
}

// Damage is worked out for all attackers now, but the player's HP falls strike by strike in
// takeDamageWithAnimation.
void World::startEnemyAttack() {
    auto& p = progress();
    const auto enemies = p.getEnemyZelvakInfoList();
    int attackers = 0;
    for (int i = 0; i < static_cast<int>(enemies.size()); ++i) {
        QuestEnemyZelvakStatus* enemy = enemies[i];
        if (!enemy || enemy->isDead() || !enemy->isAttackTurn()) continue;
        static const std::vector<int> kNone;
        const auto* record = enemy->getRecord();
        const int damage = BattleRules::leaderEnemyDamage(
            enemy->getAttackReflectStates(), record ? record->getElements() : kNone,
            record ? record->getRaces() : kNone, p.getPartyBossSkill(), p.getHelperBossSkill());
        // Counts attackers rather than indexes, so enemies that sit out leave no gap.
        const float start = static_cast<float>(attackers) * kEnemyAttackSpacing;
        const auto strike = [this, i, damage] {
            const float length = mView.runEnemyAttackAnimation(i, damage);
            mScheduler.delay(length * kEnemyAttackHitShare,
                             [this, damage] { takeDamageWithAnimation(damage); });
        };
        if (attackers == 0)
            strike();
        else
            mScheduler.delay(start, strike);
        ++attackers;
    }
    if (attackers == 0) {
        mBattleState = PlayerHPCheck;
        return;
    }
    mBattleState = Waiting;
    // With three attackers the last starts at 1 second, and the HP check comes at 1 + 0.45 + 0.75
    // = 2.2 seconds.
    const float last = static_cast<float>(attackers - 1) * kEnemyAttackSpacing;
    mScheduler.delay(last + 0.45f + kAfterEnemyAttack, [this] { mBattleState = PlayerHPCheck; });
}

// Runs once per strike, so two deadly strikes in one turn use up two withstand charges.
float World::takeDamageWithAnimation(int damage) {
    auto& p = progress();
    const int taken = BattleRules::shieldedDamage(damage, p.getTotalShieldDamageDownValue());
    p.addCurrentPlayerHP(-taken);
    std::vector<int> owners = p.getShilderIndexList();
    float wait = 0;
    // HP is back at 1 before this call ends, so checkPlayerHP does not take this strike for a
    // defeat.
    if (p.mCurPlayerHP < 1 && p.mWithstandCount > 0) {
        --p.mWithstandCount;
        p.mCurPlayerHP = 1;
        wait = std::max(wait, mView.runWithstandEffect());
        if (p.getPartyBossSkill().mSkillType == Data::BossSkillInfo::Withstand)
            owners.push_back(QuestProgressDataManager::kLeaderSlot);
        if (p.getHelperBossSkill().mSkillType == Data::BossSkillInfo::Withstand)
            owners.push_back(QuestProgressDataManager::kHelperSlot);
    }
    wait = std::max(wait, mView.setPlayerHPWithAnimation(p.mCurPlayerHP));
    wait = std::max(wait, mView.runDamageEffect(taken));
    // unique removes only neighbours, hence the sort. An ally that both shields and withstands
    // then blinks once: 2, 0, 0 becomes 0, 2.
    std::sort(owners.begin(), owners.end());
    owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
    for (int slot : owners)
        wait = std::max(wait, mView.runAllyBlinkAnimation(slot));
    // owners holds the shielding allies too, so a shield alone also plays this effect.
    if (!owners.empty()) wait = std::max(wait, mView.runWithstandEffect());
    return wait;
}

// On defeat no state is set here; what follows is left to onPlayerDead, and poison is not
// evaluated.
void World::checkPlayerHP() {
    if (progress().mCurPlayerHP < 1)
        onPlayerDead();
    else
        mBattleState = Poison;
}

// Adds an enemy's poisons into one hit without an element, so several poisons show as one number.
// With nobody poisoned the turn goes straight to FinishTurn.
void World::evalEnemyPoisonDamage() {
    const auto enemies = progress().getEnemyZelvakInfoList();
    float wait = 0;
    bool shown = false;
    for (int i = 0; i < static_cast<int>(enemies.size()); ++i) {
        QuestEnemyZelvakStatus* enemy = enemies[i];
        if (!enemy || enemy->isDead()) continue;
        const auto poisons = enemy->getStateList(Z::Poison);
        if (poisons.empty()) continue;
        std::vector<float> values;
        for (const auto* state : poisons)
            values.push_back(state->value);
        const int dealt = enemy->damage(Z::Element::None, BattleRules::poisonSum(values), true);
        wait = std::max(wait, mView.runEnemyDamageAnimation(i, dealt, enemy->getCurrentHP()));
        shown = true;
    }
    if (!shown) {
        mBattleState = FinishTurn;
        return;
    }
    mBattleState = Waiting;
    // Dead or not, only the turn end remains.
    mScheduler.delay(wait + kStepGap, [this] { checkDeathOfEnemies(FinishTurn, FinishTurn); });
}

}  // namespace Fenwaro::Scenes::Quest
