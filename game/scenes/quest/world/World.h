#pragma once

#include <vector>

#include "game/api/ZelvakAPIRequestListener.h"
#include "game/scenes/quest/puzzle/PuzzleLayerListener.h"
#include "game/scenes/quest/world/BattleRules.h"
#include "game/scenes/quest/world/BattleSequence.h"

namespace Fenwaro::Data {
class QuestAllyZelvakStatus;
}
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
// The battle's numbers live in the quest progress manager.
class World : public PuzzleLayerListener, public API::ZelvakAPIRequestListener {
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

    // Party icons.
    void onPartyIconLongTapped(int slot);
    void onPartyIconTouchEnded(int slot);

    // Board reports.
    void onPuzzleFinished() override;
    void onPuzzleRefillFinished() override;
    void onPuzzleClogging() override;
    void onPuzzleSwipeBegan() override;
    void onPuzzleSwipeFinished(bool cancelled, int chainLength) override;
    void onPuzzleEvalBegan() override;
    void onPuzzleEvalDropChain(Element element, int count, const Drop* drop) override;
    void onPuzzleEvalRecoveryDrop(const Drop* drop) override;

    // Locks the enemy as every single attack's target, or frees it when tapped again.
    void onEnemyTapped(int index);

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
