// The first tutorial battle over the real battle scene and the tutorial dungeon: the preset board, the
// messages that hold the battle, the forced paths, the rigged refills, the refused taps, the free
// continue and the way out.
#include <gtest/gtest.h>

#include "game/data/preferences/PreferenceManager.h"
#include "game/scenes/quest/puzzle/Drop.h"
#include "game/scenes/tutorial/Quest1Scene.h"
#include "game/scenes/tutorial/SupportLayer.h"
#include "keltra/ui/MessageDialog.h"
#include "tests/game/tutorial/TutorialSceneTestSupport.h"

namespace {

using Fenwaro::Scenes::Quest::BattleSequence;
using Fenwaro::Scenes::Tutorial::Quest1Scene;
using Fenwaro::Scenes::Tutorial::TutorialQuestScene;

class Quest1SceneTest : public tutorial_test::TutorialDungeonTest<Quest1Scene> {};

// The scene calls in this fixture act on a battle that really runs, so a state is reached by
// letting the app's clock pass and not by setting it. The preset depends on the starter element,
// which is why a known starter is asserted before the board is read.
TEST_F(Quest1SceneTest, TheFirstTurnWaitsForTheOpeningMessageThenGuidesTheForcedPath) {
    Quest1Scene* scene = openTutorial();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Fenwaro::Data::Local::PreferenceManager::getInstance()->getTutorialProgressFlag(), 1);

    const int starter = TutorialQuestScene::starterElement();
    ASSERT_TRUE(knownStarter(starter));
    // All 30 cells are compared, 6 columns by 5 rows, and both getDrop and presetElement take the
    // column before the row.
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 6; ++column)
            EXPECT_EQ(scene->getPuzzleLayer()->getDrop(column, row)->getElement(),
                      Quest1Scene::presetElement(starter, column, row))
                << column << "," << row;

    ASSERT_TRUE(runFor(10, [&] { return message() != nullptr; }));
    EXPECT_EQ(messageText(), "ゼルバクティルメルは数珠をつないで悪いゼルバク？を倒していくゲームだよ！");
    // Two seconds pass with the message still open, so the next check sees a hold that lasts and
    // not just its first frame.
    mApp.advance(2);
    EXPECT_FALSE(world().isAllowUserAction()) << "the battle holds behind the message";
    pressOK();
    ASSERT_TRUE(untilPlayerMove());
    auto* support = scene->getSupportLayer();
    ASSERT_NE(support, nullptr);
    EXPECT_TRUE(support->getMessageBox()->isVisible());
    EXPECT_EQ(support->getMessageLabel()->getString(),
              "早速敵ゼルバクが現れた！\n数珠を繋いで攻撃しよう！\n");
}

TEST_F(Quest1SceneTest, OnlyTheForcedPathIsAcceptedAndTapsOnIconsAndEnemiesAreRefused) {
    Quest1Scene* scene = openTutorial();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(runFor(10, [&] { return message() != nullptr; }));
    pressOK();
    ASSERT_TRUE(untilPlayerMove());

    // The swipe is compared as an ordered list, so the three cells of the top row, row 4, are
    // refused when they run from column 5 down to 3.
    EXPECT_FALSE(scene->onSwipeFinished({{5, 4}, {4, 4}, {3, 4}})) << "the right cells in the wrong order";
    EXPECT_FALSE(scene->onSwipeFinished({{3, 4}, {4, 4}})) << "too short";
    EXPECT_TRUE(scene->onSwipeFinished(Quest1Scene::forcedPath(0)));
    EXPECT_FALSE(scene->hookPartyIconTapped(0));
    EXPECT_FALSE(scene->hookEnemyTapped(0));
    scene->onKeyReleased(engine::KeyCode::Back, nullptr);
    EXPECT_EQ(message(), nullptr) << "the back key does nothing";
}

TEST_F(Quest1SceneTest, AMessageAppearsATenthOfASecondAfterItsHookHeldTheBattle) {
    Quest1Scene* scene = openTutorial();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(runFor(10, [&] { return message() != nullptr; }));
    pressOK();
    ASSERT_TRUE(untilPlayerMove());
    // The hook gets the state the battle is about to enter and returns the one it shall enter
    // instead. Waiting in place of FinishTurn is what stops the battle until the message is
    // closed.
    EXPECT_EQ(scene->hookFinishTurn(BattleSequence::FinishTurn), BattleSequence::Waiting);
    // The two steps straddle the tenth of a second: nothing at 0.08 s, the message at 0.12 s.
    mApp.advance(0.08);
    EXPECT_EQ(message(), nullptr);
    mApp.advance(0.04);
    ASSERT_NE(message(), nullptr);
    EXPECT_EQ(messageText(), "お見事！敵を倒したね。\n\n繋げた数珠の色と同じ属性のゼルバクが攻撃するよ！\n");
}

TEST_F(Quest1SceneTest, AWaveThatOutlivesItsSwipeGetsAFreeTurnOverTheMixedBeadsRefilledThere) {
    Quest1Scene* scene = openTutorial();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(runFor(10, [&] { return message() != nullptr; }));
    pressOK();
    ASSERT_TRUE(untilPlayerMove());
    // Quest data that do not fit the script: the first wave's enemy survives the guided swipe.
    progress().getEnemyZelvakInfo(0)->setCurrentHP(100000);
    drag(Quest1Scene::forcedPath(0));
    // Two messages come up in the turn of the guided swipe, and each holds the battle until its
    // OK, so both must be closed before the next player move can come.
    for (int closed = 0; closed < 2; ++closed) {
        ASSERT_TRUE(runFor(20, [&] { return message() != nullptr; }));
        pressOK();
    }
    ASSERT_TRUE(untilPlayerMove());
    // The wave index must still be 0, or the checks below would be looking at the next wave's
    // guide and not at the fallback for a surviving enemy.
    ASSERT_EQ(TutorialQuestScene::battleIndex(), 0);
    EXPECT_TRUE(mLog.contains("wave 1's guided path cannot be chained"));
    // An empty restriction list leaves the whole board free to swipe.
    EXPECT_TRUE(scene->getPuzzleLayer()->getBoard().swipeDropsRestriction().empty());
    EXPECT_FALSE(scene->getSupportLayer()->getShadow()->isVisible());
    EXPECT_FALSE(scene->getSupportLayer()->getMessageBox()->isVisible());

    // The normal rules: any chain goes and attacks.
    ASSERT_NO_FATAL_FAILURE(dealFiveOfLeader());
    dragFive();
    // The enemy was set to 100000 HP, so any value below that shows that the free chain ended in
    // an attack.
    EXPECT_TRUE(runFor(10, [&] { return progress().getEnemyZelvakInfo(0)->getCurrentHP() < 100000; }));
}

TEST_F(Quest1SceneTest, TheFirstFourteenNewBeadsAreRiggedThenTheBoardChooses) {
    Quest1Scene* scene = openTutorial();
    ASSERT_NE(scene, nullptr);
    const int starter = TutorialQuestScene::starterElement();
    ASSERT_TRUE(knownStarter(starter));
    // The scene counts the calls itself: cell and offered element stay the same here, yet call i
    // must give rigged element i. The first call has to give index 0, so opening the preset board
    // may not use up any of the rigged beads.
    for (int i = 0; i < Quest1Scene::kRiggedBeads; ++i)
        EXPECT_EQ(scene->rewriteCreateDropElement(0, 0, 6), Quest1Scene::riggedElement(starter, i)) << i;
    EXPECT_EQ(scene->rewriteCreateDropElement(0, 0, 3), 3) << "the fifteenth is the board's own";
}

TEST_F(Quest1SceneTest, LosingOffersOnlyTheFreeContinue) {
    Quest1Scene* scene = openTutorial();
    ASSERT_NE(scene, nullptr);
    // The dialog is asked for directly, with no battle lost first. The test stops before the OK,
    // so it covers what is offered and that showing it sends no continue request.
    scene->showContinueDialog();
    mApp.advance(0.3);
    ASSERT_NE(message(), nullptr);
    EXPECT_EQ(message()->getTitleLabel()->getString(), "コンティニュー");
    EXPECT_EQ(messageText(), "残念！ 負けてしまったね。\n\n今回は特別に、\nコンティニューさせてあげる！");
    EXPECT_EQ(mServer->api().receivedCalls("quest/continue").size(), 0u);
}

TEST_F(Quest1SceneTest, TheEndOfTheQuestOpensTheTutorialMenu) {
    int made = 0;
    TutorialQuestScene::setMenuSceneFactory([&made] {
        ++made;
        return engine::Scene::create();
    });
    Quest1Scene* scene = openTutorial();
    ASSERT_NE(scene, nullptr);
    scene->onTapBack();
    mApp.step(2);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(openingtest::screenOf<Quest1Scene>(mApp), nullptr);
    // The factory is static and outlives this test, while its lambda refers to the local counter,
    // so it has to be taken out before the counter goes.
    TutorialQuestScene::setMenuSceneFactory(nullptr);
}

}  // namespace
