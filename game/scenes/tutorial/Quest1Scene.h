#pragma once

#include <vector>

#include "engine/layout/NodeLoader.h"
#include "game/scenes/tutorial/TutorialQuestScene.h"

namespace Fenwaro::Scenes::Tutorial {

class Quest1Scene;
using Quest1SceneLoader = engine::layout::CustomNodeLoader<Quest1Scene, engine::layout::NodeKind::Layer>;

// The first tutorial battle: a preset board and rigged refills for the player's element, one forced path
// per wave with the finger tracing it, and the messages that explain attacks, coins, talismans and the
// boss.
class Quest1Scene : public TutorialQuestScene {
public:
    static constexpr int kRiggedBeads = 14;

    // Null when the layout or the quest cannot be set up.
    static engine::Scene* createScene();

    static const std::vector<engine::Vec2>& forcedPath(int battle);
    // The preset element of (column, row) for a starter element 0-4.
    static int presetElement(int starter, int column, int row);
    static int riggedElement(int starter, int index);

    bool onSwipeContinue(const engine::Vec2& cell) override;
    bool onSwipeFinished(const std::vector<engine::Vec2>& cells) override;
    Quest::Element rewriteCreateDropElement(int x, int y, Quest::Element element) override;
    BattleSequence hookStartBattle(BattleSequence next) override;
    BattleSequence hookStartTurn(BattleSequence next) override;
    BattleSequence hookFinishTurn(BattleSequence next) override;
    bool hookPartyIconTapped(int) override { return false; }
    bool hookEnemyTapped(int) override { return false; }

    void setupBattle1Tutorial();
    void setupBattle2Tutorial();
    void setupBattle3Tutorial();
    void showArrowOfIndicateCoin();
    void showArrowOfIndicateOfuda();

    int getRefillCount() const { return mRefillCount; }

protected:
    int progressOnSetUp() const override { return 1; }
    void setUpTutorial() override;

private:
    // The guide of a wave, or, when its path cannot be chained on the beads there, a free turn.
    void showGuideOrFree(int battle, const char* text);

    int mRefillCount = 0;
    bool mOpeningShown = false;
    bool mFirstResultShown = false;
    bool mCoinShown = false;
    bool mSecondResultShown = false;
    bool mOfudaShown = false;
    bool mBossShown = false;
};

}  // namespace Fenwaro::Scenes::Tutorial
