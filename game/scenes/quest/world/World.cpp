#include "game/scenes/quest/world/World.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/data/dungeon/DungeonDataManager.h"
#include "game/data/dungeon/DungeonInfo.h"
#include "game/data/dungeon/StageInfo.h"
#include "game/data/quest/QuestDataManager.h"
#include "game/data/quest/QuestProgressDataManager.h"
#include "game/data/server/UserZelvakInfo.h"
#include "game/scenes/quest/puzzle/BattleBoard.h"
#include "game/scenes/quest/world/BattleRules.h"
#include "game/scenes/quest/world/BattleScheduler.h"
#include "game/scenes/quest/world/BattleView.h"
#include "game/scenes/quest/world/QuestContinueRequester.h"
#include "game/scenes/quest/world/WorldController.h"

namespace Fenwaro::Scenes::Quest {

namespace {

using Data::QuestEnemyZelvakStatus;
using Data::Local::QuestProgressDataManager;
namespace Z = Constants::Zelvak;
using BattleRules::roundToInt;

// Waits chain from one step to the next a little after the longest animation.
constexpr float kStepGap = 0.1f;
constexpr float kEnemyAttackSpacing = 0.5f;
constexpr float kEnemyAttackHitShare = 0.25f;
constexpr float kAfterEnemyAttack = 0.5f + 0.25f;
constexpr float kClogMessageDelay = 0.1f;
constexpr float kAfterReshuffle = 0.75f;
constexpr float kAfterContinueRefill = 0.5f;
constexpr float kInfoCounterSeconds = 0.3f;
constexpr float kDropPowerSeconds = 0.25f;
constexpr float kComboStepSeconds = 0.5f;
constexpr float kAttackStagger = 0.05f;
constexpr float kAfterAttack = 0.15f;
constexpr float kAfterAttacks = 0.5f;
constexpr float kExtraAttackDelayShare = 1.25f;

int battleCount() {
    const Data::StageInfo* stage = Data::Server::QuestDataManager::getInstance()->getStageInfo();
    return stage ? stage->getBattleCount() : 0;
}

// The dead flag alone says an enemy is gone: its death has been shown and paid.
bool allEnemiesDead(const QuestProgressDataManager& p) {
    const auto enemies = p.getEnemyZelvakInfoList();
    return std::all_of(enemies.begin(), enemies.end(),
                       [](const QuestEnemyZelvakStatus* e) { return !e || e->isDead(); });
}

}  // namespace

World::World(BattleView& view, BattleBoard* board, BattleScheduler& scheduler,
             QuestContinueRequester& continues)
    : mView(view), mBoard(board), mScheduler(scheduler), mContinues(continues) {}

World::~World() = default;

QuestProgressDataManager& World::progress() const {
    return *QuestProgressDataManager::getInstance();
}

bool World::init() {
    initVariables();
    // A party or wave that cannot be set up leaves nothing to fight: the scene leaves the quest.
    if (!progress().init()) return false;
    progress().serialize();
    initView();
    return true;
}

void World::initVariables() {
    mPaused = false;
    mSkillInfoShown = false;
    mContinueInFlight = false;
    mSequence = None;
    mSubStep = 0;
    mBattleState = StartBattle;
    resetTurn();
}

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

int World::getLongestRun(Element element) const {
    return isDropElement(element) ? mLongestRuns[static_cast<size_t>(element)] : 0;
}

bool World::hasErasedElement(const Data::QuestAllyZelvakStatus& ally) const {
    if (!ally.getRecord()) return false;
    const auto& elements = ally.getRecord()->getElements();
    return std::any_of(elements.begin(), elements.end(), [this](int e) { return getLongestRun(e) > 0; });
}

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
        mView.runDropPower(kDropPowerSeconds, drop, slot, element, [this, slot] {
            if (auto* a = progress().getAllyZelvakInfo(slot))
                mView.setAllyAttack(slot, a->getCurrentAttack(), false);
        });
    }
    if (isDropElement(element)) {
        int& longest = mLongestRuns[static_cast<size_t>(element)];
        longest = std::max(longest, count);
    }
}

void World::onPuzzleEvalRecoveryDrop(const Drop* drop) {
    if (mSequence != Battle) return;
    const long long sum = static_cast<long long>(mRecoverySum) + progress().getTotalRecoveryValue();
    mRecoverySum = static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
    if (mRecoverySum < 1) return;
    const int shown = mRecoverySum;
    mView.runDropRecoveryAnimation(drop, [this, shown] { mView.setRecoveryValueWithAnimation(shown); });
}

void World::evalCombo(int index) {
    if (index >= mComboCount) {
        mBattleState = AllyAttack;
        mView.finishCombo();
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
    mRecoverySum = BattleRules::roundRecovery(mRecoverySum, factor);
    if (mRecoverySum > 0) mView.setRecoveryValueWithAnimation(mRecoverySum);
    mScheduler.delay(kComboStepSeconds, [this, index] { evalCombo(index + 1); });
}

void World::startAllyAttackAndRecovery() {
    auto& p = progress();
    const auto enemies = p.getEnemyZelvakInfoList();
    int last = -1;
    for (int i = 0; i < static_cast<int>(enemies.size()); ++i)
        if (enemies[i] && enemies[i]->getCurrentHP() >= 1) last = i;
    if (last < 0) {
        mBattleState = EnemyDeaths;
        return;
    }
    std::vector<int> predicted;
    std::vector<BattleRules::TargetCandidate> candidates;
    for (const auto* e : enemies) {
        predicted.push_back(e ? e->getCurrentHP() : 0);
        candidates.push_back({e != nullptr, e && e->isDead(), e ? e->getCurrentHP() : 0,
                              e && e->getRecord() ? e->getRecord()->getElement() : -1});
    }
    float wait = 0;
    bool attacked = false;
    for (int slot = 0; slot < QuestProgressDataManager::kSlotCount; ++slot) {
        auto* ally = p.getAllyZelvakInfo(slot);
        if (!ally || !ally->getRecord() || !hasErasedElement(*ally)) continue;
        const int element = ally->getRecord()->getElement();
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
            hp = std::max(0, hp - enemies[i]->simulateDamage(element, value, false));
            hits.push_back(i);
        }
        const auto hit = [this, hits, element, value] { hitEnemies(hits, element, value); };
        const float length = mView.runAllyAttackAnimation(slot, all ? -1 : target, element, hit,
                                                          static_cast<float>(slot) * kAttackStagger);
        wait = std::max(wait, length + kAfterAttack);
        attacked = true;
    }
    if (attacked)
        wait =
            std::max(wait, startBossSkillBoostAttack(wait * kExtraAttackDelayShare, predicted, candidates));
    if (mRecoverySum > 0) wait = std::max(wait, recoveryPlayerHP(mRecoverySum));
    const int everyTurn = BattleRules::leaderTurnRecovery(p.getPartyBossSkill(), p.getHelperBossSkill());
    if (everyTurn > 0) wait = std::max(wait, recoveryPlayerHP(everyTurn));
    mBattleState = Waiting;
    mScheduler.delay(wait + kAfterAttacks, [this] { mBattleState = EnemyDeaths; });
}

int World::lockedOrChosenTarget(const std::vector<int>& elements, const std::vector<int>& predicted,
                                const std::vector<BattleRules::TargetCandidate>& candidates) const {
    const int lock = progress().mCurTargetEnemyIdx;
    if (lock >= 0 && lock < static_cast<int>(predicted.size()) && predicted[static_cast<size_t>(lock)] >= 1)
        return lock;
    return BattleRules::chooseTargetEnemy(elements, candidates, predicted);
}

void World::hitEnemies(const std::vector<int>& targets, int element, int value) {
    for (int i : targets) {
        auto* enemy = progress().getEnemyZelvakInfo(i);
        if (!enemy) continue;
        float x = static_cast<float>(value);
        if (mController) x = mController->rewriteAllyAttackValue(x, element, i, enemy);
        const int dealt = enemy->damage(element, BattleRules::roundToInt(std::trunc(x)), false);
        mView.runEnemyDamageAnimation(i, dealt, enemy->getCurrentHP());
    }
}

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

float World::recoveryPlayerHP(int amount) {
    float wait = mView.setPlayerHPWithAnimation(progress().addCurrentPlayerHP(amount));
    wait = std::max(wait, mView.runRecoveryEffect());
    return std::max(wait, mView.hideRecoveryValueWithAnimation());
}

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

void World::initView() {
    const auto* quest = Data::Server::QuestDataManager::getInstance();
    mView.setBattleMapCount(battleCount());
    refreshInfoLayer();
    mView.setPlayerHP(progress().mMaxPlayerHP, progress().mMaxPlayerHP);

    const Data::DungeonInfo* dungeon =
        Data::Local::DungeonDataManager::getInstance()->getDungeonInfo(quest->getDungeonId());
    const Data::StageInfo* stage = quest->getStageInfo();
    mView.setDungeonStageName(dungeon ? dungeon->getName() : std::string(),
                              stage ? stage->getName() : std::string());

    std::vector<int> ids;
    for (int slot = 0; slot < QuestProgressDataManager::kSlotCount; ++slot) {
        const auto* ally = progress().getAllyZelvakInfo(slot);
        ids.push_back(ally && ally->getRecord() ? ally->getRecord()->getId() : -1);
    }
    mView.setPartyZelvakIcons(ids);
    loadCurrentBattleEnemies();
}

void World::loadCurrentBattleEnemies() {
    mView.resetEnemies(progress().getEnemyZelvakInfoList());
}

void World::refreshInfoLayer() {
    const auto& p = progress();
    mView.setCurrentBattleMap(p.mCurBattle + 1, 0);
    mView.setCoinCount(p.mCurGetCoinCount, kInfoCounterSeconds);
    mView.setOfudaCount(p.mCurGetOfudaCount, kInfoCounterSeconds);
    mView.setupHelpAcquiredInfo(p.mCurGetCoinCount, p.mCurGetExp, p.mOfudaZelvakIds);
}

void World::start() {
    progress().mProgressFlag = QuestProgressDataManager::Running;
    progress().serialize();
    startStageSequence();
}

void World::startStageSequence() {
    mSequence = StageStart;
    mSubStep = 0;
    mView.runStageStartAnimation([this] { startBattleSequence(); });
}

void World::startBattleSequence() {
    mSequence = Battle;
    mSubStep = 0;
    mBattleState = StartBattle;
}

void World::startClearStageSequence() {
    mSequence = StageClear;
    mSubStep = 0;
    mView.runStageClearAnimation([this] { mView.showAdviceDialogAndFinishQuest([this] { triumph(); }); });
}

void World::update(float /*dt*/) {
    if (mPaused) return;
    if (mSequence == Battle)
        updateBattle();
    else if (mSequence == GameOver)
        updateGameOver();
}

void World::updateBattle() {
    switch (mBattleState) {
        case StartBattle:
            startBattle();
            break;
        case StartTurn:
            resetTurn();
            mBattleState = mController ? mController->hookStartTurn(StartPuzzle) : StartPuzzle;
            break;
        case StartPuzzle:
            startPuzzle();
            break;
        case AllyAttack:
            startAllyAttackAndRecovery();
            break;
        case EnemyDeaths:
            checkDeathOfEnemies(EnemyAttack, FinishTurn);
            break;
        case EnemyAttack:
            startEnemyAttack();
            break;
        case PlayerHPCheck:
            checkPlayerHP();
            break;
        case Poison:
            evalEnemyPoisonDamage();
            break;
        case FinishTurn:
            finishTurn();
            break;
        default:
            break;
    }
}

void World::startBattle() {
    if (mController) {
        const BattleSequence next = mController->hookStartBattle(StartBattle);
        if (next != StartBattle) {
            mBattleState = next;
            return;
        }
    }
    const auto enemies = progress().getEnemyZelvakInfoList();
    for (int i = 0; i < static_cast<int>(enemies.size()); ++i) {
        mView.setEnemyHP(i, enemies[i]->getCurrentHP());
        mView.setEnemyAttackInterval(i, enemies[i]->getAttackCountdown(), 0);
    }
    mBattleState = Waiting;
    const int count = battleCount();
    mView.setupHelpMapInfo(progress().mCurBattle + 1, count);
    if (mBoard) mBoard->setHeartMultiplier(progress().mBoostHealDropRate);
    if (progress().isBossBattle()) {
        mView.runBossBattleTransitionAnimation([this] { mBattleState = StartTurn; });
    } else {
        mView.runBattleTransitionAnimation(progress().mCurBattle + 1, count, [this] {
            mView.showEnemies([this] { mBattleState = StartTurn; });
        });
    }
}

bool World::boardIdle() const {
    return !mBoard || mBoard->isIdle();
}

void World::startPuzzle() {
    if (mBoard && mBoard->isIdle())
        mBoard->startPuzzle();
    else
        mBattleState = PlayerMove;
}

void World::finishTurn() {
    if (mController) {
        const BattleSequence next = mController->hookFinishTurn(FinishTurn);
        if (next != FinishTurn) {
            mBattleState = next;
            return;
        }
    }
    if (boardIdle())
        finishCurrentTurn();
    else
        mBoard->stopPuzzle();
}

void World::afterWait(float wait, void (World::*step)()) {
    if (wait <= 0) {
        (this->*step)();
        return;
    }
    mBattleState = Waiting;
    mScheduler.delay(wait + kStepGap, [this, step] { (this->*step)(); });
}

void World::finishCurrentTurn() {
    auto& p = progress();
    p.elapsedTurn(1);
    float wait = 0;
    for (int slot = 0; slot < QuestProgressDataManager::kSlotCount; ++slot) {
        auto* ally = p.getAllyZelvakInfo(slot);
        if (!ally) continue;
        ally->elapsedTurn(1);
        if (ally->getRecord() && ally->getRecord()->getSkillId() > 0)
            wait = std::max(wait, mView.setAllySkillTurn(slot, ally->getRemainingSkillTurn()));
    }
    const auto enemies = p.getEnemyZelvakInfoList();
    for (int i = 0; i < static_cast<int>(enemies.size()); ++i) {
        if (!enemies[i] || enemies[i]->isDead()) continue;
        enemies[i]->elapsedTurn(1);
        wait = std::max(wait, mView.setEnemyAttackInterval(i, enemies[i]->getAttackCountdown(), 0));
    }
    updateEnemiesStateTurn();
    // Never back into the turn end: the decision below always leaves state 14.
    mBattleState = Waiting;
    afterWait(wait, &World::afterTurnWait);
}

void World::afterTurnWait() {
    if (allEnemiesDead(progress()))
        finishCurrentBattle();
    else
        mBattleState = StartTurn;
}

void World::updateEnemiesStateTurn() {
    const auto enemies = progress().getEnemyZelvakInfoList();
    for (int i = 0; i < static_cast<int>(enemies.size()); ++i) {
        if (!enemies[i] || enemies[i]->isDead()) continue;
        const Z::BattleState kinds[] = {Z::Poison, Z::DefenseDown};
        for (int k = 0; k < 2; ++k) {
            int turns = 0;
            for (const auto* state : enemies[i]->getStateList(kinds[k])) {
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

void World::finishCurrentBattle() {
    auto& p = progress();
    if (!p.nextBattle()) {
        // The stage has gone from the master data: the battle cannot go on, so the quest ends.
        mBattleState = Waiting;
        mView.showRequestFailedDialog([this] { retreat(); });
        return;
    }
    mBattleState = StartBattle;
    if (p.isClear()) {
        startClearStageSequence();
        return;
    }
    loadCurrentBattleEnemies();
    refreshInfoLayer();
}

void World::checkDeathOfEnemies(BattleSequence ifAlive, BattleSequence ifNone) {
    auto& p = progress();
    const auto enemies = p.getEnemyZelvakInfoList();
    float wait = 0;
    bool died = false;
    for (int i = 0; i < static_cast<int>(enemies.size()); ++i) {
        QuestEnemyZelvakStatus* enemy = enemies[i];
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
        enemy->setDead(true);
        if (p.mCurTargetEnemyIdx == i) {
            p.mCurTargetEnemyIdx = -1;
            mTargetShown = false;
            mView.hideTargetEnemyAnimation();
        }
    }
    const auto next = [this, ifAlive, ifNone] {
        mBattleState = allEnemiesDead(progress()) ? ifNone : ifAlive;
    };
    if (!died) {
        next();
        return;
    }
    mBattleState = Waiting;
    mScheduler.delay(wait + kStepGap, next);
}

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
    const float last = static_cast<float>(attackers - 1) * kEnemyAttackSpacing;
    mScheduler.delay(last + 0.45f + kAfterEnemyAttack, [this] { mBattleState = PlayerHPCheck; });
}

float World::takeDamageWithAnimation(int damage) {
    auto& p = progress();
    const int taken = BattleRules::shieldedDamage(damage, p.getTotalShieldDamageDownValue());
    p.addCurrentPlayerHP(-taken);
    std::vector<int> owners = p.getShilderIndexList();
    float wait = 0;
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
    std::sort(owners.begin(), owners.end());
    owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
    for (int slot : owners)
        wait = std::max(wait, mView.runAllyBlinkAnimation(slot));
    if (!owners.empty()) wait = std::max(wait, mView.runWithstandEffect());
    return wait;
}

void World::checkPlayerHP() {
    if (progress().mCurPlayerHP < 1)
        onPlayerDead();
    else
        mBattleState = Poison;
}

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

void World::onPlayerDead() {
    const auto enemies = progress().getEnemyZelvakInfoList();
    for (int i = 0; i < static_cast<int>(enemies.size()); ++i) {
        if (!enemies[i] || enemies[i]->isDead()) continue;
        enemies[i]->elapsedTurn(1);
        mView.setEnemyAttackInterval(i, enemies[i]->getAttackCountdown(), 0);
    }
    updateEnemiesStateTurn();
    mSequence = GameOver;
    mSubStep = 0;
}

void World::updateGameOver() {
    if (mSubStep == 0) {
        mSubStep = 1;
    } else if (mSubStep == 1) {
        if (!boardIdle()) {
            mBoard->stopPuzzle();
            return;
        }
        mSubStep = 2;
        mView.runGameOverAnimation([this] { showContinueDialog(); });
    }
}

void World::showContinueDialog() {
    mSubStep = 3;
    mView.showContinueDialog([this] { requestQuestContinue(); },
                             [this] {
                                 mView.showGiveupDialog(
                                     true, [this] { retreat(); }, [this] { showContinueDialog(); });
                             });
}

void World::requestQuestContinue() {
    // One request at a time, and only while the continue dialog is what the game waits on.
    if (mSequence != GameOver || mSubStep != 3 || mContinueInFlight) return;
    mContinueInFlight = true;
    if (!mContinues.requestQuestContinue(this, kContinueRequestTag)) {
        mContinueInFlight = false;
        showRequestFailed();
    }
}

void World::showRequestFailed() {
    mView.showRequestFailedDialog([this] {
        if (mSequence == GameOver) showContinueDialog();
    });
}

void World::onAPIRequestSucceeded(int tag, engine::HttpResponse* /*response*/) {
    if (tag != kContinueRequestTag || !mContinueInFlight) return;
    mScheduler.delay(kStepGap, [this] { mView.runHideGameOverAnimation([this] { restart(); }); });
}

void World::onAPIRequestFailed(int tag, engine::HttpResponse* /*response*/) {
    if (tag != kContinueRequestTag || !mContinueInFlight) return;
    mContinueInFlight = false;
    mScheduler.delay(kStepGap, [this] { showRequestFailed(); });
}

void World::onAPIRequestAuthFailed(int tag, engine::HttpResponse* response) {
    // Not a dead end: the player sees the failure and may try again.
    onAPIRequestFailed(tag, response);
}

void World::restart() {
    mContinueInFlight = false;
    if (mBoard) mBoard->refillDrops();
    progress().restart();
    mView.setPlayerHPWithAnimation(progress().mCurPlayerHP);
    mView.resumeBackgroundMusic();
}

void World::onPuzzleRefillFinished() {
    if (mSequence != GameOver) return;
    mScheduler.delay(kAfterContinueRefill, [this] {
        mSequence = Battle;
        mSubStep = 0;
        mBattleState = StartTurn;
    });
}

void World::onPuzzleClogging() {
    mBattleState = Waiting;
    mScheduler.delay(kClogMessageDelay, [this] {
        mView.showPuzzleRefleshDialog([this] {
            if (mBoard) mBoard->refillDrops();
            mScheduler.delay(kAfterReshuffle, [this] { mBattleState = StartPuzzle; });
        });
    });
}

void World::onPuzzleSwipeBegan() {
    if (mSequence == Battle) mBattleState = Swiping;
}

void World::onPuzzleEvalBegan() {
    if (mSequence == Battle) mBattleState = Erasing;
}

void World::onPuzzleSwipeFinished(bool cancelled, int /*chainLength*/) {
    if (mSequence == Battle && cancelled) mBattleState = StartTurn;
}

void World::onPuzzleFinished() {
    if (mSequence != Battle || mBattleState == StartTurn) return;
    mBattleState = ComboCountUp;
    evalCombo(0);
}

void World::onTapHelp() {
    if (isAllowUserAction()) mView.showHelpDialog();
}

void World::onTapBack() {
    // A normal battle is never won by a key: the back key means help.
    onTapHelp();
}

void World::giveup() {
    mView.showGiveupDialog(
        false, [this] { retreat(); }, [] {});
}

void World::triumph() {
    progress().mProgressFlag = QuestProgressDataManager::Won;
    progress().serialize();
    mView.finishQuest();
}

void World::retreat() {
    progress().mProgressFlag = QuestProgressDataManager::Lost;
    progress().serialize();
    mView.finishQuest();
}

void World::onPartyIconLongTapped(int slot) {
    if (!isAllowUserAction() || !progress().getAllyZelvakInfo(slot)) return;
    const bool leader =
        slot == QuestProgressDataManager::kLeaderSlot || slot == QuestProgressDataManager::kHelperSlot;
    if (!mView.showAllySkillInfo(slot, leader)) return;
    mSkillInfoShown = true;
    if (mBoard) mBoard->stopPuzzle();
    mBattleState = Waiting;
}

void World::onPartyIconTouchEnded(int /*slot*/) {
    if (!mSkillInfoShown) return;
    mView.hideAllySkillInfo();
    mSkillInfoShown = false;
    mBattleState = StartPuzzle;
}

}  // namespace Fenwaro::Scenes::Quest
