#pragma once

#include <vector>

#include "game/api/ZelvakAPIRequestListener.h"
#include "game/scenes/quest/enemy/EnemyLayerListener.h"
#include "game/scenes/quest/party/PartyLayerListener.h"
#include "game/scenes/quest/puzzle/PuzzleLayerListener.h"
#include "game/scenes/quest/world/BattleRules.h"
#include "game/scenes/quest/world/BattleSequence.h"

namespace Fenwaro::Data {
class EnemyZelvakInfo;
class QuestAllyZelvakStatus;
struct SkillInfo;
}  // namespace Fenwaro::Data
namespace Fenwaro::Data::Local {
class QuestProgressDataManager;
}

namespace Fenwaro::Scenes::Quest {

class BattleBoard;
class BattleScheduler;
class BattleView;
class QuestContinueRequester;
class WorldController;

// The controller of one quest's battles: the outer sequence (stage start, battle, stage clear, game
// over) and, inside a battle, the turn machine BattleSequence. A plain object owned by the battle
// scene and ticked from its frame update; it never draws but calls the view, waiting for the longest
// returned duration before its next step. Steps are chained by view callbacks and scheduler delays.
// It hears the board, the party panel and the enemy row through their listener interfaces. The
// battle's numbers live in the quest progress manager.
class World : public PuzzleLayerListener,
              public PartyLayerListener,
              public EnemyLayerListener,
              public API::ZelvakAPIRequestListener {
public:
    using BattleSequence = Quest::BattleSequence;

    // Outer sequence.
    enum Sequence : int { None = 0, StageStart = 1, Battle = 2, StageClear = 3, GameOver = 4 };
    static constexpr int kContinueRequestTag = 10;

    // Nothing is owned; all must outlive the World.
    World(BattleView& view, BattleBoard* board, BattleScheduler& scheduler,
          QuestContinueRequester& continues);
    ~World() override;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void setController(WorldController* controller) { mController = controller; }
    WorldController* getController() const { return mController; }

    // Resets the variables, sets the progress up and saves it, then fills the view.
    bool init();
    void initView();
    // Marks the quest running and plays the stage start.
    void start();
    void update(float dt);
    void pause() { mPaused = true; }
    void resume() { mPaused = false; }

    void onTapHelp();
    void onTapBack();
    void giveup();
    void triumph();
    void retreat();
    void restart();
    void requestQuestContinue();
    bool isAllowUserAction() const { return mSequence == Battle && mBattleState == PlayerMove; }

    // Party icons: a tap opens the slot's skill dialog, a long tap its skill panel until the touch
    // ends.
    void onPartyIconTapped(int slot) override;
    void onPartyIconLongTapped(int slot) override;
    void onPartyIconTouchEnded(int slot) override;

    // Skills. Whether the slot's skill is ready and has something to act on.
    bool ableExertSkill(int slot) const;
    bool ableGuardBreakSkill(const Data::SkillInfo& skill) const;
    // Uses the skill; false when it was not used (no record, or nothing to act on).
    bool exertSkill(int slot, int skillId);
    // The enemy a single-target skill hits: the lock, else the target choice; -1 when none.
    int getSkillTargetEnemy(int slot) const;

    // Board reports.
    void onPuzzleFinished() override;
    void onPuzzleRefillFinished() override;
    void onPuzzleClogging() override;
    void onPuzzleSwipeBegan() override;
    void onPuzzleSwipeFinished(bool cancelled, int chainLength) override;
    void onPuzzleEvalBegan() override;
    void onPuzzleEvalDropChain(Element element, int count, const Drop* drop) override;
    void onPuzzleEvalRecoveryDrop(const Drop* drop) override;
    void onPuzzleEvalFinished(int comboCount) override;

    // Locks the enemy as every single attack's target, or frees it when tapped again.
    void onEnemyTapped(int index) override;

    // The continue request.
    void onAPIRequestSucceeded(int tag, engine::HttpResponse* response) override;
    void onAPIRequestFailed(int tag, engine::HttpResponse* response) override;
    void onAPIRequestAuthFailed(int tag, engine::HttpResponse* response) override;

    // Read and written back by scripted battles.
    Sequence getSequence() const { return mSequence; }
    int getSubStep() const { return mSubStep; }
    BattleSequence getBattleState() const { return mBattleState; }
    void setBattleState(BattleSequence state) { mBattleState = state; }
    bool isPaused() const { return mPaused; }
    bool isSkillInfoShown() const { return mSkillInfoShown; }
    int getComboCount() const { return mComboCount; }
    int getRecoverySum() const { return mRecoverySum; }
    int getLongestRun(Element element) const;

private:
    Data::Local::QuestProgressDataManager& progress() const;
    void initVariables();
    void resetTurn();
    void refreshInfoLayer();
    void loadCurrentBattleEnemies();

    void startStageSequence();
    void startBattleSequence();
    void startClearStageSequence();
    void updateBattle();
    void updateGameOver();
    void startBattle();
    void startPuzzle();
    void evalCombo(int index);
    bool hasErasedElement(const Data::QuestAllyZelvakStatus& ally) const;
    void startAllyAttackAndRecovery();
    int lockedOrChosenTarget(const std::vector<int>& elements, const std::vector<int>& predicted,
                             const std::vector<BattleRules::TargetCandidate>& candidates) const;
    void hitEnemies(const std::vector<int>& targets, int element, int value);
    // The leaders' extra attacks; the longest duration.
    float startBossSkillBoostAttack(float delay, std::vector<int>& predicted,
                                    const std::vector<BattleRules::TargetCandidate>& candidates);
    float recoveryPlayerHP(int amount);
    void checkDeathOfEnemies(BattleSequence ifAlive, BattleSequence ifNone);
    // Money or a talisman flies from the dying enemy; credited when it arrives.
    void startEnemyDrop(int index, const Data::EnemyZelvakInfo& record);
    float takeDamageWithAnimation(int damage);
    void startEnemyAttack();
    void checkPlayerHP();
    void evalEnemyPoisonDamage();
    void finishTurn();
    void finishCurrentTurn();
    void finishCurrentBattle();
    void updateEnemiesStateTurn();
    void onPlayerDead();
    void showContinueDialog();
    void showRequestFailed();
    bool boardIdle() const;
    bool allEnemiesDead() const;
    static bool hasSkill(const Data::QuestAllyZelvakStatus* ally);
    // The skill effects: their duration, -1 when there is nothing to act on.
    float startSkillAttack(int slot, const Data::SkillInfo& skill);
    float startScrapeHPSkillAttack(int slot, const Data::SkillInfo& skill);
    float startPoisonSkill(int slot, const Data::SkillInfo& skill);
    float startGuardBreakSkill(int slot, const Data::SkillInfo& skill);
    float startSlowdownSkill(int slot, const Data::SkillInfo& skill);
    float skillEffect(int slot, const Data::SkillInfo& skill);
    std::vector<BattleRules::TargetCandidate> targetCandidates() const;
    // Living enemies from the last index to the first.
    std::vector<int> livingEnemiesFromLast() const;
    // Runs `step` now when `wait` is 0, else waits in state 0 for `wait` + 0.1 s.
    void afterWait(float wait, void (World::*step)());
    void afterTurnWait();

    BattleView& mView;
    BattleBoard* mBoard;
    BattleScheduler& mScheduler;
    QuestContinueRequester& mContinues;
    WorldController* mController = nullptr;

    bool mPaused = false;
    bool mSkillInfoShown = false;
    bool mContinueInFlight = false;
    bool mTargetShown = false;
    Sequence mSequence = None;
    int mSubStep = 0;
    BattleSequence mBattleState = StartBattle;
    int mComboCount = 0;
    BattleRules::LongestRuns mLongestRuns{};
    int mRecoverySum = 0;
    float mComboStep = 1.2f;
};

}  // namespace Fenwaro::Scenes::Quest
