// World's sequences: set-up and view, the stage start, the battle and turn states, the turn end and the
// next wave, game over with the continue, stage clear, and the board's reports.

#include "game/scenes/quest/world/World.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/data/dungeon/DungeonDataManager.h"
#include "game/data/dungeon/DungeonInfo.h"
#include "game/data/dungeon/StageInfo.h"
#include "game/data/quest/QuestDataManager.h"
#include "game/data/quest/QuestProgressDataManager.h"
#include "game/scenes/quest/puzzle/BattleBoard.h"
#include "game/scenes/quest/world/BattleScheduler.h"
#include "game/scenes/quest/world/BattleView.h"
#include "game/scenes/quest/world/QuestContinueRequester.h"
#include "game/scenes/quest/world/WorldController.h"

namespace Fenwaro::Scenes::Quest {

namespace {

using Data::QuestEnemyZelvakStatus;
using Data::Local::QuestProgressDataManager;

// Waits chain from one step to the next a little after the longest animation.
constexpr float kStepGap = 0.1f;
constexpr float kClogMessageDelay = 0.1f;
// Seconds between refilling a clogged board and starting the puzzle again.
constexpr float kAfterReshuffle = 0.75f;
// Seconds between the end of the refill after a continue and the next turn.
constexpr float kAfterContinueRefill = 0.5f;
constexpr float kInfoCounterSeconds = 0.3f;

// Gives 0 when the stage is not found.
int battleCount() {
    const Data::StageInfo* stage = Data::Server::QuestDataManager::getInstance()->getStageInfo();
    return stage ? stage->getBattleCount() : 0;
}

}  // namespace

// The view, scheduler and requester are held by reference and must outlive World. The board may be
// null, so its uses are guarded.
World::World(BattleView& view, BattleBoard* board, BattleScheduler& scheduler,
             QuestContinueRequester& continues)
    : mView(view), mBoard(board), mScheduler(scheduler), mContinues(continues) {}

World::~World() = default;

QuestProgressDataManager& World::progress() const {
    return *QuestProgressDataManager::getInstance();
}

// Returns false before the view has been touched. On success the order is set-up, turn reset,
// save, view, because the view is filled from the progress data.
bool World::init() {
    initVariables();
    // A party or wave that cannot be set up leaves nothing to fight: the scene leaves the quest.
    if (!progress().init()) return false;
    // The turn is reset only now: before the set-up the statuses are the last quest's, whose records
    // a new quest may have replaced.
    resetTurn();
    progress().serialize();
    initView();
    return true;
}

void World::initVariables() {
    mPaused = false;
    mSkillInfoShown = false;
    mContinueInFlight = false;
    // With no sequence set, update does nothing until start has run the opening animation.
    mSequence = None;
    mSubStep = 0;
    mBattleState = StartBattle;
}

void World::initView() {
    const auto* quest = Data::Server::QuestDataManager::getInstance();
    mView.setBattleMapCount(battleCount());
    refreshInfoLayer();
    // The gauge opens full: the maximum is passed as the current HP too.
    mView.setPlayerHP(progress().mMaxPlayerHP, progress().mMaxPlayerHP);

    const Data::DungeonInfo* dungeon =
        Data::Local::DungeonDataManager::getInstance()->getDungeonInfo(quest->getDungeonId());
    const Data::StageInfo* stage = quest->getStageInfo();
    mView.setDungeonStageName(dungeon ? dungeon->getName() : std::string(),
                              stage ? stage->getName() : std::string());

    std::vector<int> ids;
    for (int slot = 0; slot < QuestProgressDataManager::kSlotCount; ++slot) {
        const auto* ally = progress().getAllyZelvakInfo(slot);
        // An empty slot adds -1 instead of being skipped, so the list index stays the slot number.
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
    // mCurBattle counts from 0, the display from 1.
    mView.setCurrentBattleMap(p.mCurBattle + 1, 0);
    mView.setCoinCount(p.mCurGetCoinCount, kInfoCounterSeconds);
    mView.setOfudaCount(p.mCurGetOfudaCount, kInfoCounterSeconds);
    mView.setupHelpAcquiredInfo(p.mCurGetCoinCount, p.mCurGetExp, p.mOfudaZelvakIds);
}

// The running flag is saved before the opening animation, so a quest broken off during it is
// already on record as running.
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
    // Runs in three steps, each begun by the callback of the one before: the animation, the advice
    // dialog, then triumph, which records the win.
    mView.runStageClearAnimation([this] { mView.showAdviceDialogAndFinishQuest([this] { triumph(); }); });
}

// Steps only the battle and game-over sequences; the stage start and stage clear move on through
// view callbacks. A pause holds back this stepping, but the callbacks shown here don't test it.
void World::update(float /*dt*/) {
    if (mPaused) return;
    if (mSequence == Battle)
        updateBattle();
    else if (mSequence == GameOver)
        updateGameOver();
}

// Runs the handler of the current state once per frame. A handler that leaves the state unchanged
// is entered again on the next frame, so it must either move on or bear being repeated. The states
// under default wait for a callback or a report from the board.
void World::updateBattle() {
    switch (mBattleState) {
        case StartBattle:
            startBattle();
            break;
        case StartTurn:
            resetTurn();
            // The hook receives the state that would follow and returns the one to use; the turn
            // has already been reset by then.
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
        // Getting its own argument back means the normal start goes on; any other state replaces
        // it, and nothing below runs.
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
    // Set before the transition starts, so the next frame doesn't start the battle again; the
    // callbacks below lead out of it.
    mBattleState = Waiting;
    const int count = battleCount();
    mView.setupHelpMapInfo(progress().mCurBattle + 1, count);
    if (mBoard) mBoard->setHeartMultiplier(progress().mBoostHealDropRate);
    if (progress().isBossBattle()) {
        mView.runBossBattleTransitionAnimation([this] { mBattleState = StartTurn; });
    } else {
        // Here the enemies appear after the transition and the turn starts once they are shown;
        // the boss branch starts it straight after its transition.
        mView.runBattleTransitionAnimation(progress().mCurBattle + 1, count, [this] {
            mView.showEnemies([this] { mBattleState = StartTurn; });
        });
    }
}

// A missing board counts as idle, so nothing waits for it.
bool World::boardIdle() const {
    return !mBoard || mBoard->isIdle();
}

// Takes at least two frames with an idle board: the first starts it and keeps the state, and a
// later one, finding it busy, hands over to the player.
void World::startPuzzle() {
    if (mBoard && mBoard->isIdle())
        mBoard->startPuzzle();
    else
        mBattleState = PlayerMove;
}

// While the board is busy the state stays the same, so each frame asks the hook again and repeats
// stopPuzzle until the board is idle.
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

// Without a wait the step runs at once, inside this call. Otherwise the state becomes Waiting and
// the step follows 0.1 seconds after the animation, so a wait of 0.5 runs it after 0.6.
void World::afterWait(float wait, void (World::*step)()) {
    if (wait <= 0) {
        (this->*step)();
        return;
    }
    mBattleState = Waiting;
    // The callback captures a bare this and relies on the scheduler dropping it when the battle
    // scene goes.
    mScheduler.delay(wait + kStepGap, [this, step] { (this->*step)(); });
}

// Moves the party, the allies and the living enemies on by one turn, then waits for the longest of
// the counter animations before afterTurnWait decides between the next turn and the next battle.
void World::finishCurrentTurn() {
    auto& p = progress();
    p.elapsedTurn(1);
    float wait = 0;
    for (int slot = 0; slot < QuestProgressDataManager::kSlotCount; ++slot) {
        auto* ally = p.getAllyZelvakInfo(slot);
        if (!ally) continue;
        ally->elapsedTurn(1);
        if (hasSkill(ally))
            wait = std::max(wait, mView.setAllySkillTurn(slot, ally->getRemainingSkillTurn()));
    }
    const auto enemies = p.getEnemyZelvakInfoList();
    for (int i = 0; i < static_cast<int>(enemies.size()); ++i) {
        // Dead enemies keep their place in the list, so i still names the same enemy in the view.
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
    if (allEnemiesDead())
        finishCurrentBattle();
    else
        mBattleState = StartTurn;
}

void World::finishCurrentBattle() {
    auto& p = progress();
    // Must come before isClear, which is asked about the progress after this step.
    if (!p.nextBattle()) {
        // The stage has gone from the master data: the battle cannot go on, so the quest ends.
        mBattleState = Waiting;
        mView.showRequestFailedDialog([this] { retreat(); });
        return;
    }
    // With a wave left, the next frame enters startBattle. On a clear this state is never stepped,
    // because the sequence changes to StageClear.
    mBattleState = StartBattle;
    if (p.isClear()) {
        startClearStageSequence();
        return;
    }
    loadCurrentBattleEnemies();
    refreshInfoLayer();
}

// Ends the turn for the enemies here, since a continue resumes at StartTurn and never passes
// finishCurrentTurn for the lost turn. The allies' skill counters are not moved.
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

// Sub-step 0 lets a frame pass, 1 stops the board until it is idle, 2 plays the animation and 3
// means the continue dialog is open. From 2 on, only callbacks move the game.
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
                                 // Cancelling leads back to the continue dialog, so the player
                                 // leaves this loop by continuing or giving up.
                                 mView.showGiveupDialog(
                                     true, [this] { retreat(); }, [this] { showContinueDialog(); });
                             });
}

void World::requestQuestContinue() {
    // One request at a time, and only while the continue dialog is what the game waits on.
    if (mSequence != GameOver || mSubStep != 3 || mContinueInFlight) return;
    // Raised before sending, because both answer handlers ignore an answer while it is down; a
    // failed send lowers it again.
    mContinueInFlight = true;
    if (!mContinues.requestQuestContinue(this, kContinueRequestTag)) {
        mContinueInFlight = false;
        showRequestFailed();
    }
}

void World::showRequestFailed() {
    mView.showRequestFailedDialog([this] {
        // Reopens the dialog only if the game is still over when the message is closed.
        if (mSequence == GameOver) showContinueDialog();
    });
}

// The in-flight flag stays up until restart, so no second request can be sent while the game-over
// picture is being hidden.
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

// The sequence stays GameOver here; the battle resumes when the board reports its refill through
// onPuzzleRefillFinished. The gauge is animated after progress has restarted, so it shows the
// restored HP.
void World::restart() {
    mContinueInFlight = false;
    if (mBoard) mBoard->refillDrops();
    progress().restart();
    mView.setPlayerHPWithAnimation(progress().mCurPlayerHP);
    mView.resumeBackgroundMusic();
}

void World::onPuzzleRefillFinished() {
    // The refill after a clogged board reports here too, but during a battle it is ignored, as
    // onPuzzleClogging sets the next state itself.
    if (mSequence != GameOver) return;
    mScheduler.delay(kAfterContinueRefill, [this] {
        mSequence = Battle;
        mSubStep = 0;
        mBattleState = StartTurn;
    });
}

// Keeps the battle in Waiting through the message, the refill and a pause of 0.75 seconds, then
// returns to StartPuzzle within the same turn.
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
    // A cancelled swipe costs no turn: it goes back to StartTurn without passing FinishTurn, so no
    // countdown moves.
    if (mSequence == Battle && cancelled) mBattleState = StartTurn;
}

// Refills and darkens the board but leaves the state alone; the combo count waits for
// onPuzzleFinished.
void World::onPuzzleEvalFinished(int /*comboCount*/) {
    if (mSequence != Battle || !mBoard) return;
    mBoard->setDropToCenterAfterFinishedSwipe();
    mBoard->fillDrops();
    mBoard->darken(true);
}

void World::onPuzzleFinished() {
    // After a cancelled swipe the state is already StartTurn, and this test keeps the board's
    // closing report from starting a combo count.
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
    // Cancelling needs no action, as the battle state was not changed to open this dialog.
    mView.showGiveupDialog(
        false, [this] { retreat(); }, [] {});
}

// The result is saved before the scene is told to finish, so it is on record by the time the quest
// is left; retreat keeps the same order.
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

// The dead flag alone says an enemy is gone: its death has been shown and paid.
bool World::allEnemiesDead() const {
    const auto enemies = progress().getEnemyZelvakInfoList();
    // Missing enemies count as dead, and an empty list gives true.
    return std::all_of(enemies.begin(), enemies.end(),
                       [](const QuestEnemyZelvakStatus* e) { return !e || e->isDead(); });
}

}  // namespace Fenwaro::Scenes::Quest
