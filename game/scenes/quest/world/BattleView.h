#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/scenes/quest/board/BoardTypes.h"

namespace Fenwaro::Data {
class QuestEnemyZelvakStatus;
}

namespace Fenwaro::Scenes::Quest {

class Drop;

// What the battle controller asks of the battle scene: animations, counters and dialogs. Operations
// returning a float give the length of their animation in seconds (0 when the widget is missing), so
// the controller can wait for the longest before its next step. Callbacks are called once, later, on
// the main thread. The scene implements it; tests use a recording fake.
class BattleView {
public:
    using Callback = std::function<void()>;
    using EnemyList = std::vector<Data::QuestEnemyZelvakStatus*>;

    virtual ~BattleView() = default;

    // Info layer and help page.
    virtual void setDungeonStageName(const std::string& dungeon, const std::string& stage) = 0;
    virtual void setBattleMapCount(int count) = 0;
    virtual void setCurrentBattleMap(int battle, float seconds) = 0;
    virtual void setCoinCount(int coins, float seconds) = 0;
    virtual void setOfudaCount(int talismans, float seconds) = 0;
    virtual void setupHelpMapInfo(int battle, int count) = 0;
    virtual void setupHelpAcquiredInfo(int coins, int exp, const std::vector<int>& talismanZelvakIds) = 0;

    // Party icons and the HP gauge.
    virtual void setPartyZelvakIcons(const std::vector<int>& zelvakIds) = 0;
    virtual void setPlayerHP(int hp, int maxHP) = 0;
    virtual float setPlayerHPWithAnimation(int hp) = 0;
    virtual void updateCombo(int combo) = 0;
    virtual void finishCombo() = 0;
    // An orb flies from the bead of an erased run to the slot's icon.
    virtual void runDropPower(float seconds, const Drop* from, int slot, Element element,
                              Callback arrived) = 0;
    virtual void setAllyAttack(int slot, int value, bool reset) = 0;
    virtual float setAllySkillTurn(int slot, int turns) = 0;
    virtual float resetAllySkillTurn(int slot) = 0;
    virtual void runAllyIconScaleAnimation(int slot, float seconds) = 0;
    virtual float runAllyBlinkAnimation(int slot) = 0;
    // The hit callback runs at three quarters of the returned length.
    virtual float runAllyAttackAnimation(int slot, int target, Element element, Callback hit,
                                         float delay) = 0;
    virtual float runDropRecoveryAnimation(const Drop* drop, Callback arrived) = 0;
    virtual float setRecoveryValueWithAnimation(int value) = 0;
    virtual float hideRecoveryValueWithAnimation() = 0;
    virtual float runRecoveryEffect() = 0;
    virtual float runDamageEffect(int damage) = 0;
    virtual float runWithstandEffect() = 0;

    // Enemies.
    virtual void resetEnemies(const EnemyList& enemies) = 0;
    virtual void showEnemies(Callback shown) = 0;
    virtual void setEnemyHP(int index, int hp) = 0;
    virtual float setEnemyAttackInterval(int index, int turns, float seconds) = 0;
    // kind: 0 poison, 1 defence down; turns -1 permanent, 0 none.
    virtual void setEnemyStateTurn(int index, int kind, int turns) = 0;
    virtual float runEnemyDamageAnimation(int index, int damage, int hp) = 0;
    virtual float killEnemy(int index, Callback rewarded) = 0;
    virtual float runEnemyAttackAnimation(int index, int damage) = 0;
    virtual void runTargetEnemyAnimation(int index) = 0;
    virtual void hideTargetEnemyAnimation() = 0;
    virtual float runPoisonAttackSkillEffect(const std::vector<int>& enemies) = 0;
    virtual float runEnemyGuardBreakSkillEffect(const std::vector<int>& enemies) = 0;
    // (turns, enemy index) pairs.
    virtual float runSlowdownSkillEffect(const std::vector<std::pair<int, int>>& turnsAndEnemies) = 0;
    virtual float runAcquireDropMoneyAnimation(int index, Callback arrived) = 0;
    virtual float runAcquireDropOfudaAnimation(int index, int rarity, Callback arrived) = 0;
    virtual float changePuzzleDropElement(Element from, Element to) = 0;

    // Sequences; each callback runs when its animation ends.
    virtual void runStageStartAnimation(Callback finished) = 0;
    virtual void runBattleTransitionAnimation(int battle, int count, Callback finished) = 0;
    virtual void runBossBattleTransitionAnimation(Callback finished) = 0;
    virtual void runStageClearAnimation(Callback finished) = 0;
    virtual void runGameOverAnimation(Callback finished) = 0;
    virtual void runHideGameOverAnimation(Callback finished) = 0;
    virtual void resumeBackgroundMusic() = 0;
    // A sound effect by its path (ResourcesPath::SE).
    virtual void playSoundEffect(const char* path) = 0;
    virtual void finishQuest() = 0;

    // Dialogs and panels; each callback runs when the player closes it that way.
    virtual void showHelpDialog() = 0;
    virtual void showPuzzleRefleshDialog(Callback closed) = 0;
    virtual void showContinueDialog(Callback yes, Callback no) = 0;
    // afterGameOver: opened from the continue dialog rather than the help menu.
    virtual void showGiveupDialog(bool afterGameOver, Callback giveUp, Callback cancel) = 0;
    virtual void showRequestFailedDialog(Callback closed) = 0;
    virtual void showAdviceDialogAndFinishQuest(Callback closed) = 0;
    // A ready skill offers "発動" (enabled when usable, runs `yes`) and "戻る" (runs `no`); one that
    // is not ready only informs, and closing it runs `yes`.
    virtual void showSkillDialog(bool ready, bool usable, const std::string& name,
                                 const std::string& description, Callback yes, Callback no) = 0;
    // Whether the panel was shown.
    virtual bool showAllySkillInfo(int slot, bool leaderSkillActive) = 0;
    virtual void hideAllySkillInfo() = 0;
    virtual void pauseGameView() = 0;
    virtual void resumeGameView() = 0;
};

}  // namespace Fenwaro::Scenes::Quest
