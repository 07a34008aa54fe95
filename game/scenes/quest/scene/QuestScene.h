#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Events.h"
#include "engine/layout/AnimationManager.h"
#include "engine/layout/LayoutOwner.h"
#include "engine/layout/NodeLoader.h"
#include "game/scenes/quest/help/BattleOverlays.h"
#include "game/scenes/quest/stage/BossBattleTransitionAnimationListener.h"
#include "game/scenes/quest/world/BattleScheduler.h"
#include "game/scenes/quest/world/BattleView.h"
#include "game/scenes/quest/world/QuestContinueRequester.h"
#include "keltra/ui/BaseScene.h"
#include "keltra/ui/CreateFuncWithLayoutTemplate.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace Fenwaro::Scenes {
class NumericLabel;
}

namespace Fenwaro::Scenes::Quest {

class AllySkillPanel;
class BattleCounterLabel;
class Enemy;
class EnemyLayer;
class HelpDialogLayer;
class PartyLayer;
class PartyZelvakIcon;
class PlayerHPGauge;
class PuzzleLayer;
class ScrollTitleLabel;
class StageBGLayer;
class Target;
class World;

class QuestScene;
using QuestSceneLoader = engine::layout::CustomNodeLoader<QuestScene, engine::layout::NodeKind::Layer>;

// Sends the continue request through its endpoint.
class EndpointContinueRequester final : public QuestContinueRequester {
public:
    bool requestQuestContinue(API::ZelvakAPIRequestListener* listener, int tag) override;
};

// The battle screen, read from its layout file: the info bar, the bead board, the party, the HP gauge,
// the enemies with the target marker, the stage background, the help menu and skill panel, and the
// timelines of stage start, battle change, stage clear and game over. It owns the battle controller
// World and is its view: every operation that animates returns its length so World can wait, and every
// operation with a callback calls it even when its widget is missing. It takes its quest from the data
// managers and leaves for the menu's quest result. The scripted battles derive from it.
class QuestScene : public Keltra::BaseScene,
                   public Keltra::CreateFuncWithLayoutTemplate<QuestScene, QuestSceneLoader>,
                   public BossBattleTransitionAnimationListener,
                   public engine::layout::AnimationManagerDelegate,
                   public engine::layout::SelectorResolver,
                   public engine::layout::NodeLoaderListener,
                   public BattleView,
                   public BattleOverlayHost {
public:
    static constexpr int kMenuEntranceQuestResult = 1;
    static constexpr float kLeaveDelay = 0.05f;
    static constexpr float kDialogY = 448;
    static constexpr int kTipCount = 23;
    static constexpr int kDungeonNameTag = 10;
    static constexpr int kStageNameTag = 11;
    // The info bar's counters; the layout's anchors use 1-5 under the bar.
    static constexpr int kCoinCounterTag = 12;
    static constexpr int kOfudaCounterTag = 13;
    static constexpr int kBattleCounterTag = 14;

    static std::string getLayoutClassName() { return "QuestScene"; }

    // Null when the layout or the quest cannot be set up.
    static engine::Scene* createScene(bool scripted = false);
    // Makes the battle what data sync hands a resumed quest over to.
    static void registerHandOver();

    ~QuestScene() override;

    // `scripted`: made for a scripted battle (the tutorial's); a normal battle passes false and the
    // scene behaves the same either way.
    virtual bool initSceneWithArgs(bool scripted);
    void finishQuest() override;
    virtual void onTapBack();
    virtual void onTapHelp();
    virtual void showContinueDialog();
    void onBossBattleTransitionAnimStarted() override;
    void onBossBattleTransitionAnimFinished() override;

    // Layout hooks.
    ControlHandler onResolveControlSelector(const std::string& name) override;
    CallFuncHandler onResolveCallFuncSelector(const std::string& name) override;
    void onNodeLoaded(engine::Node* node, engine::layout::NodeLoader* loader) override;
    void completedAnimationSequenceNamed(const std::string& name) override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void update(float dt) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    // --- BattleView ----------------------------------------------------------------------------
    void setDungeonStageName(const std::string& dungeon, const std::string& stage) override;
    void setBattleMapCount(int count) override;
    void setCurrentBattleMap(int battle, float seconds) override;
    void setCoinCount(int coins, float seconds) override;
    void setOfudaCount(int talismans, float seconds) override;
    void setupHelpMapInfo(int battle, int count) override;
    void setupHelpAcquiredInfo(int coins, int exp, const std::vector<int>& talismanZelvakIds) override;

    void setPartyZelvakIcons(const std::vector<int>& zelvakIds) override;
    void setPlayerHP(int hp, int maxHP) override;
    float setPlayerHPWithAnimation(int hp) override;
    void updateCombo(int combo) override;
    void finishCombo() override;
    void runDropPower(float seconds, const Drop* from, int slot, Element element, Callback arrived) override;
    void setAllyAttack(int slot, int value, bool reset) override;
    float setAllySkillTurn(int slot, int turns) override;
    float resetAllySkillTurn(int slot) override;
    void runAllyIconScaleAnimation(int slot, float seconds) override;
    float runAllyBlinkAnimation(int slot) override;
    float runAllyAttackAnimation(int slot, int target, Element element, Callback hit, float delay) override;
    float runDropRecoveryAnimation(const Drop* drop, Callback arrived) override;
    float setRecoveryValueWithAnimation(int value) override;
    float hideRecoveryValueWithAnimation() override;
    float runRecoveryEffect() override;
    float runDamageEffect(int damage) override;
    float runWithstandEffect() override;

    void resetEnemies(const EnemyList& enemies) override;
    void showEnemies(Callback shown) override;
    void setEnemyHP(int index, int hp) override;
    float setEnemyAttackInterval(int index, int turns, float seconds) override;
    void setEnemyStateTurn(int index, int kind, int turns) override;
    float runEnemyDamageAnimation(int index, int damage, int hp) override;
    float killEnemy(int index, Callback rewarded) override;
    float runEnemyAttackAnimation(int index, int damage) override;
    void runTargetEnemyAnimation(int index) override;
    void hideTargetEnemyAnimation() override;
    float runPoisonAttackSkillEffect(const std::vector<int>& enemies) override;
    float runEnemyGuardBreakSkillEffect(const std::vector<int>& enemies) override;
    float runSlowdownSkillEffect(const std::vector<std::pair<int, int>>& turnsAndEnemies) override;
    float runAcquireDropMoneyAnimation(int index, Callback arrived) override;
    float runAcquireDropOfudaAnimation(int index, int rarity, Callback arrived) override;
    float changePuzzleDropElement(Element from, Element to) override;

    void runStageStartAnimation(Callback finished) override;
    void runBattleTransitionAnimation(int battle, int count, Callback finished) override;
    void runBossBattleTransitionAnimation(Callback finished) override;
    void runStageClearAnimation(Callback finished) override;
    void runGameOverAnimation(Callback finished) override;
    void runHideGameOverAnimation(Callback finished) override;
    void resumeBackgroundMusic() override;
    void playSoundEffect(const char* path) override;

    void showHelpDialog() override;
    void showPuzzleRefleshDialog(Callback closed) override;
    void showContinueDialog(Callback yes, Callback no) override;
    void showGiveupDialog(bool afterGameOver, Callback giveUp, Callback cancel) override;
    void showRequestFailedDialog(Callback closed) override;
    void showAdviceDialogAndFinishQuest(Callback closed) override;
    void showSkillDialog(bool ready, bool usable, const std::string& name, const std::string& description,
                         Callback yes, Callback no) override;
    bool showAllySkillInfo(int slot, bool leaderSkillActive) override;
    void hideAllySkillInfo() override;
    void pauseGameView() override;
    void resumeGameView() override;
    void setPuzzleLayerGlobalZOrder(bool on);

    // The help menu's questions to the battle.
    bool isWaitingForPlayer() const override;
    void pauseBattle() override;
    void resumeBattle() override;
    void giveUpBattle() override;

    // --- Parts, for tests and scripted battles --------------------------------------------------
    World* getWorld() const { return mWorld.get(); }
    PuzzleLayer* getPuzzleLayer() const { return mPuzzle.get(); }
    PartyLayer* getPartyLayer() const { return mParty.get(); }
    EnemyLayer* getEnemyLayer() const { return mEnemies.get(); }
    Target* getTarget() const { return mTarget.get(); }
    PlayerHPGauge* getPlayerHPGauge() const { return mHPGauge.get(); }
    StageBGLayer* getStageBGLayer() const { return mBackground.get(); }
    HelpDialogLayer* getHelpDialogLayer() const { return mHelp.get(); }
    BattleOverlays* getOverlays() const { return mOverlays.get(); }
    NumericLabel* getCoinCounter() const;
    NumericLabel* getOfudaCounter() const;
    BattleCounterLabel* getBattleCounter() const;
    ScrollTitleLabel* getDungeonNameLabel() const;
    ScrollTitleLabel* getStageNameLabel() const;
    bool isScriptedBattle() const { return mScripted; }
    bool isGameViewPaused() const { return mGameViewPaused; }
    bool isDialogOpen() const { return mDialogOpen; }
    int getMapCount() const { return mMapCount; }
    int getCurrentMap() const { return mCurrentMap; }
    // The opened share of the stage-start scroll, 0 to 1.
    float getScrollOpening() const;

    // The 23 advice tips shown at a stage's clear.
    struct Tip {
        const char* title;
        const char* text;
    };
    static const Tip& getTip(int index);
    // The combo sound of a count; counts above ten play the tenth.
    static const char* comboSound(int combo);
    // Seconds an attack ball's impact lasts before its damage is due.
    static float impactSeconds(int element, bool allEnemies);

    QuestScene();

private:
    bool initInfoBar();
    bool initPuzzleLayer();
    bool initPartyLayer();
    bool initHPGauge();
    bool initEnemyLayer();
    bool initHelpMenu();
    bool initStageBG();
    bool initSkillPanel();
    bool initAnimationParts();
    bool initWorld();

    PartyZelvakIcon* icon(int slot) const;
    Enemy* enemy(int index) const;
    // The centre of an enemy in this scene's space; the enemy row's centre for -1 or a missing enemy.
    engine::Vec2 enemyCentre(int index) const;
    engine::Vec2 enemyRowCentre() const;
    engine::Vec2 iconCentre(int slot) const;
    engine::Vec2 toScene(const engine::Node* node, const engine::Vec2& local) const;
    // Runs a stored callback once and clears it.
    static void runStored(Callback& stored);
    // Calls `callback` after `seconds` on this scene; at once when the scene is not running.
    void later(float seconds, Callback callback);
    void startScrollOpening();
    void applyScrollOpening(float opened);
    void playClearEffects();
    void stepScrollOpening(float dt);
    // Marks a dialog open; the callback returned marks it closed, then runs `next`.
    Callback openDialog(Callback next);
    void showMessage(const engine::Vec2& position, const std::string& title, const std::string& text,
                     Callback closed);

    bool mScripted = false;
    std::unique_ptr<World> mWorld;
    SceneBattleScheduler mScheduler;
    EndpointContinueRequester mContinues;

    engine::RefPtr<PuzzleLayer> mPuzzle;
    engine::RefPtr<PartyLayer> mParty;
    engine::RefPtr<EnemyLayer> mEnemies;
    engine::RefPtr<Target> mTarget;
    engine::RefPtr<PlayerHPGauge> mHPGauge;
    engine::RefPtr<StageBGLayer> mBackground;
    engine::RefPtr<HelpDialogLayer> mHelp;
    std::unique_ptr<BattleOverlays> mOverlays;
    std::unique_ptr<AllySkillPanel> mSkillPanel;

    int mMapCount = 10;
    int mCurrentMap = 1;
    bool mGameViewPaused = false;
    bool mDialogOpen = false;
    bool mLeaving = false;

    Callback mStageStartEnd;
    Callback mStageClearEnd;
    Callback mGameOverEnd;
    Callback mTransitionEnd;

    // The stage-start scroll: its full width and left edge, and the seconds it has been opening.
    engine::Rect mScrollRect;
    float mScrollWidth = 0;
    float mScrollLeft = 0;
    float mScrollProgress = 0;
    bool mScrollOpening = false;
};

}  // namespace Fenwaro::Scenes::Quest
