/*
 * Checks how BattleOverlays opens the help menu and the skill dialogs over a battle, one at a
 * time. A fake host supplies the "waiting for the player" answer and counts pauses, resumes and
 * give-ups, while a steadily moving node shows whether the view really stands still. Each test
 * opens an overlay, sees the board's drop order switched off, closes the overlay through its
 * buttons and sees the order restored.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"
#include "game/scenes/quest/help/BattleOverlays.h"
#include "game/scenes/quest/puzzle/PuzzleLayer.h"
#include "keltra/ui/MessageDialog.h"
#include "keltra/ui/NodeUtils.h"
#include "keltra/ui/YesNoDialog.h"

namespace Fenwaro::Scenes::Quest::testing {
namespace {

using engine::testing::TestApp;

// Waiting starts as true, so overlays may open unless a test clears it; the counters show that a
// call came and that it came once.
struct FakeBattle final : BattleOverlayHost {
    bool isWaitingForPlayer() const override { return waiting; }
    void pauseBattle() override { ++pauses; }
    void resumeBattle() override { ++resumes; }
    void giveUpBattle() override { ++giveUps; }
    bool waiting = true;
    int pauses = 0, resumes = 0, giveUps = 0;
};

template <class T>
T* findFirst(engine::Node* node) {
    if (auto* found = dynamic_cast<T*>(node)) return found;
    for (engine::Node* child : node->getChildren())
        if (T* found = findFirst<T>(child)) return found;
    return nullptr;
}

// A scene whose view layer holds a moving node (standing for the battle) and the help menu.
class BattleOverlaysTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        view = engine::Layer::create();
        scene->addChild(view);
        mover = engine::Node::create();
        view->addChild(mover);
        // 600 units in 10 s is 60 a second, far longer than a test runs, so a standstill can't be
        // the action having ended.
        mover->runAction(engine::MoveBy::create(10, {600, 0}));
        board = PuzzleLayer::createWithSize({660, 500});
        board->setDropGlobalZOrder(1);
        board->enableDropGlobalZOrder();
        view->addChild(board);
        // The menu and the overlays need each other: the menu is made without a listener, handed
        // to the overlays, and given them as its listener afterwards.
        help = HelpDialogLayer::create(nullptr);
        view->addChild(help, 9);
        overlays = std::make_unique<BattleOverlays>(view, help, board, &battle);
        help->setListener(overlays.get());
        app.step();
    }
    void tap(engine::Node* node) { app.tap(TestApp::centerOf(node)); }

    // Members are destroyed in reverse order, so the overlays go before the battle they point to,
    // and the app goes last.
    TestApp app;
    engine::Scene* scene = nullptr;
    engine::Layer* view = nullptr;
    engine::Node* mover = nullptr;
    HelpDialogLayer* help = nullptr;
    PuzzleLayer* board = nullptr;
    FakeBattle battle;
    std::unique_ptr<BattleOverlays> overlays;
};

TEST_F(BattleOverlaysTest, TheHelpMenuPausesTheViewButNotTheSceneAndResumesWhenGone) {
    ASSERT_TRUE(overlays->showHelpDialog());
    EXPECT_TRUE(overlays->isDialogOpen());
    EXPECT_TRUE(overlays->isViewPaused());
    EXPECT_EQ(battle.pauses, 1);
    EXPECT_FALSE(board->isDropGlobalZOrderEnabled()) << "the beads go under the menu";
    EXPECT_FALSE(overlays->showHelpDialog()) << "one at a time";
    EXPECT_FALSE(overlays->showSkillDialog(true, true, "a", "b", {}, {}));

    bool delayed = false;
    Keltra::delayExecution(0.05f, [&] { delayed = true; });
    const float x = mover->getPosition().x;
    app.advance(0.3);
    EXPECT_EQ(mover->getPosition().x, x) << "the battle's nodes stand still";
    EXPECT_TRUE(delayed) << "delayed calls on the scene still run (leaving from a paused menu needs them)";
    // The menu is itself a child of the paused view, so its finished fade shows that the pause
    // leaves it out.
    EXPECT_EQ(help->getChildByTag(HelpDialogLayer::Dim)->getOpacity(), 160) << "the menu itself runs";

    tap(help->getButton(HelpDialogLayer::GiveUpButton));
    EXPECT_EQ(battle.giveUps, 1);
    tap(help->getButton(HelpDialogLayer::BackButton));
    // Closing takes about 0.55 s, a 0.3 s fade and a 0.25 s tail, so the view is still paused
    // after 0.5 s and released by 0.6 s.
    app.advance(0.5);
    EXPECT_TRUE(overlays->isViewPaused()) << "still fading out";
    app.advance(0.1);
    EXPECT_FALSE(overlays->isViewPaused());
    EXPECT_FALSE(overlays->isDialogOpen());
    EXPECT_EQ(battle.resumes, 1);
    EXPECT_TRUE(board->isDropGlobalZOrderEnabled());
    app.advance(0.1);
    EXPECT_GT(mover->getPosition().x, x) << "moving again";
}

TEST_F(BattleOverlaysTest, TheSkillDialogOffersItsSkillOnlyDuringThePlayersMove) {
    battle.waiting = false;
    EXPECT_FALSE(overlays->showSkillDialog(true, true, "火炎", "敵全体に攻撃", {}, {}));
    battle.waiting = true;

    int yes = 0, no = 0;
    // The first flag picks the yes/no dialog and the second whether its yes button is enabled;
    // here the skill can be looked at but not used.
    ASSERT_TRUE(overlays->showSkillDialog(
        true, false, "火炎", "敵全体に攻撃", [&] { ++yes; }, [&] { ++no; }));
    EXPECT_TRUE(overlays->isDialogOpen());
    EXPECT_FALSE(board->isDropGlobalZOrderEnabled());
    EXPECT_FALSE(overlays->showHelpDialog());
    app.advance(0.3);
    auto* dialog = findFirst<Keltra::YesNoDialog>(scene);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getPosition(), engine::Vec2(360, 448));
    EXPECT_EQ(dialog->getYesButton()->getTitleLabel()->getString(), "発動");
    EXPECT_FALSE(dialog->getYesButton()->isEnabled()) << "not usable now";
    EXPECT_EQ(dialog->getNoButton()->getTitleLabel()->getString(), "戻る");
    tap(dialog->getNoButton());
    app.advance(1);
    EXPECT_EQ(no, 1);
    EXPECT_EQ(yes, 0);
    EXPECT_FALSE(overlays->isDialogOpen());
    EXPECT_TRUE(board->isDropGlobalZOrderEnabled()) << "back above the pictures once closed";

    // With the first flag false a one-button message comes up instead, and its button runs the yes
    // callback. The counters carry on from above, where yes was still 0.
    ASSERT_TRUE(overlays->showSkillDialog(
        false, false, "火炎", "あと2ターン", [&] { ++yes; }, [&] { ++no; }));
    app.advance(0.3);
    auto* message = findFirst<Keltra::MessageDialog>(scene);
    ASSERT_NE(message, nullptr);
    tap(message->getButton());
    app.advance(1);
    EXPECT_EQ(yes, 1) << "OK of the message";
    EXPECT_FALSE(overlays->isDialogOpen());
}

}  // namespace
}  // namespace Fenwaro::Scenes::Quest::testing
