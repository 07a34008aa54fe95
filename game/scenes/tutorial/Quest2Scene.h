#pragma once

#include <vector>

#include "engine/layout/NodeLoader.h"
#include "game/scenes/tutorial/TutorialQuestScene.h"

namespace Fenwaro::Scenes::Tutorial {

class Quest2Scene;
using Quest2SceneLoader = engine::layout::CustomNodeLoader<Quest2Scene, engine::layout::NodeKind::Layer>;

// The second tutorial battle: scripted damage that lets the first wave's enemy strike back so that the
// heart beads can heal, the material creatures of the second wave, and aiming at the strong enemy of
// the third.
class Quest2Scene : public TutorialQuestScene {
public:
    // Null when the layout or the quest cannot be set up.
    static engine::Scene* createScene();

    // The first wave's forced path for the turn step (0 for the first turn, 1 for every later one).
    static const std::vector<engine::Vec2>& forcedPath(int turnStep);

    bool onSwipeStart(const engine::Vec2& cell) override;
    bool onSwipeContinue(const engine::Vec2& cell) override;
    bool onSwipeFinished(const std::vector<engine::Vec2>& cells) override;
    float rewriteAllyAttackValue(float value, int element, int enemyIndex,
                                 Data::QuestEnemyZelvakStatus* enemy) override;
    BattleSequence hookStartTurn(BattleSequence next) override;
    BattleSequence hookFinishTurn(BattleSequence next) override;
    bool hookPartyIconTapped(int slot) override;
    bool hookEnemyTapped(int enemyIndex) override;

    void setupBattle1Tutorial(int turnStep);
    void setupBattle3Tutorial();
    void showArrowOfIndicateBoss();

    int getTurnStep() const { return mTurnStep; }
    bool isTargetChosen() const { return mTargetChosen; }

protected:
    int progressOnSetUp() const override { return 4; }
    void setUpTutorial() override;

private:
    // Whether the first wave's path for this turn can be chained; when not, the wave is left free.
    bool pathForced() const;

    int mTurnStep = 0;
    bool mFirstStrikeDone = false;
    bool mSecondStrikeDone = false;
    bool mRecoveryShown = false;
    bool mMaterialShown = false;
    bool mStrongEnemyShown = false;
    bool mTargetChosen = false;
    // The counter-attack message is up or was closed (the turn step moves on its OK).
    bool mCounterShown = false;
};

}  // namespace Fenwaro::Scenes::Tutorial
