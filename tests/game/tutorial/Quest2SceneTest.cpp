// The second tutorial battle over the real battle scene and the local server's first stage: the top row
// and its heart, the first wave's path by turn step, the scripted damage, the messages that hold the
// battle, the aiming lesson's gated taps, and the way out of a script the quest data do not fit.
#include <gtest/gtest.h>

#include "game/data/preferences/PreferenceManager.h"
#include "game/data/quest/EnemyZelvakInfo.h"
#include "game/scenes/quest/puzzle/Drop.h"
#include "game/scenes/quest/status/QuestEnemyZelvakStatus.h"
#include "game/scenes/tutorial/Quest2Scene.h"
#include "game/scenes/tutorial/SupportLayer.h"
#include "tests/game/tutorial/TutorialSceneTestSupport.h"

namespace {

using Fenwaro::Data::EnemyZelvakInfo;
using Fenwaro::Data::QuestEnemyZelvakStatus;
using Fenwaro::Scenes::Quest::BattleSequence;
using Fenwaro::Scenes::Tutorial::Quest2Scene;
using Fenwaro::Scenes::Tutorial::TutorialQuestScene;

// The tests mix two ways of driving the battle: they let it run to a state, or they set the wave
// index and call the hooks directly to ask one question at a time.
class Quest2SceneTest : public tutorial_test::TutorialSceneTest<Quest2Scene> {
protected:
    // Opens the battle and waits for the first turn; skips when the seeded player has no element.
    void openAtFirstTurn() {
        // An ASSERT that fails in a helper returns from the helper alone, so callers wrap these
        // helpers in ASSERT_NO_FATAL_FAILURE to stop the test too.
        ASSERT_NE(openTutorial(), nullptr);
        ASSERT_TRUE(untilPlayerMove());
    }
    // Closes the counter-attack message of the first turn's end, which moves the turn step on.
    void closeCounterAttack() {
        EXPECT_EQ(tutorial()->hookFinishTurn(BattleSequence::FinishTurn), BattleSequence::Waiting);
        ASSERT_NO_FATAL_FAILURE(
            expectMessage("敵に攻撃されてしまった！\nここの数字が１のときに攻撃すると\n敵が反撃してくるから気"
                          "をつけてね。\n"));
        EXPECT_TRUE(tutorial()->getSupportLayer()->getArrow()->isVisible())
            << "the arrow at the turn counter";
        ASSERT_NO_FATAL_FAILURE(pressOK());
        // The step is 1 only after the OK. Tests that need the second turn's rules call this
        // helper instead of playing a turn.
        EXPECT_EQ(tutorial()->getTurnStep(), 1);
    }
    // Only the full HP is filled in. Callers keep the record in a named local, because the enemy
    // status is built from its address.
    static EnemyZelvakInfo enemyOf(int hp) {
        EnemyZelvakInfo record;
        record.setHp(hp);
        return record;
    }
};

TEST_F(Quest2SceneTest, SetUpGivesTheTopRowTheStarterElementAndOneHeart) {
    Quest2Scene* scene = openTutorial();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Fenwaro::Data::Local::PreferenceManager::getInstance()->getTutorialProgressFlag(), 4);
    auto* board = scene->getPuzzleLayer();
    const int starter = TutorialQuestScene::starterElement();
    if (knownStarter(starter)) {
        for (int column = 0; column < 6; ++column)
            EXPECT_EQ(board->getDrop(column, 4)->getElement(), starter) << column;
    }
    // Option 0 is the heart. It sits on column 3, the first cell of the right half of the top row,
    // which is the path the second turn guides.
    EXPECT_TRUE(board->getDrop(3, 4)->isValidOption(0));
    EXPECT_FALSE(board->getDrop(4, 4)->isValidOption(0));
    EXPECT_FALSE(board->getDrop(5, 4)->isValidOption(0));

    ASSERT_TRUE(untilPlayerMove()) << "no message holds the first turn";
    EXPECT_EQ(scene->getSupportLayer()->getMessageLabel()->getString(),
              "早速敵ゼルバクが現れた！\n数珠を繋いで攻撃しよう！\n");
    EXPECT_TRUE(scene->getSupportLayer()->getFinger()->isVisible());
}

TEST_F(Quest2SceneTest, TheFirstWaveAcceptsOnlyThePathOfItsTurnStep) {
    ASSERT_NO_FATAL_FAILURE(openAtFirstTurn());
    // The top row is known to hold one colour only when the starter element is known, so without
    // one the table of paths below does not apply.
    if (!knownStarter(TutorialQuestScene::starterElement())) GTEST_SKIP() << "no starter element";
    Quest2Scene* scene = tutorial();
    // Every swipe is asked at both turn steps, so the table shows the accepted half of the row
    // changing sides and the wrong swipes staying refused.
    struct Case {
        const char* what;
        std::vector<engine::Vec2> cells;
        bool atStep0, atStep1;
    };
    const Case cases[] = {
        {"left half of the top row", {{0, 4}, {1, 4}, {2, 4}}, true, false},
        {"right half, the heart path", {{3, 4}, {4, 4}, {5, 4}}, false, true},
        {"left half backwards", {{2, 4}, {1, 4}, {0, 4}}, false, false},
        {"right half backwards", {{5, 4}, {4, 4}, {3, 4}}, false, false},
        {"one cell too many", {{0, 4}, {1, 4}, {2, 4}, {3, 4}}, false, false},
    };
    // Accepting a swipe does not move the turn step on: the left half is accepted first, and the
    // right half is still refused after it. The step changes with the counter-attack message
    // alone.
    for (const Case& c : cases)
        EXPECT_EQ(scene->onSwipeFinished(c.cells), c.atStep0) << "step 0: " << c.what;
    ASSERT_NO_FATAL_FAILURE(closeCounterAttack());
    for (const Case& c : cases)
        EXPECT_EQ(scene->onSwipeFinished(c.cells), c.atStep1) << "step 1: " << c.what;
    ASSERT_TRUE(untilPlayerMove());
    EXPECT_EQ(scene->getSupportLayer()->getMessageLabel()->getString(),
              "HPが減ったら\nハートのついた\n数珠を消して回復しよう！\n")
        << "the next turn guides the heart path";
}

TEST_F(Quest2SceneTest, TheFirstStrikeHalvesTheEnemyThenStrikesDealOneUntilTheNextTurnKills) {
    struct Case {
        const char* what;
        int full, current, element;
        float first;
    };
    // The first strike takes half of the full HP, 100 giving 50 and 99 giving 49.5 rounded up to
    // 50, while element 3 gets half of that, 25. An enemy already at or below half loses just 1.
    // The 777 the battle offers has no influence on the result.
    const Case cases[] = {
        {"water at full HP", 100, 100, 1, 50}, {"light at full HP", 100, 100, 3, 25},
        {"already at half", 100, 50, 1, 1},    {"below half", 100, 20, 2, 1},
        {"odd full HP", 99, 99, 0, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scene remembers that the first strike was dealt, so each case needs a scene of its
        // own. The holder keeps it alive for the length of the case.
        engine::RefPtr<engine::Scene> holder(Quest2Scene::createScene());
        ASSERT_NE(holder.get(), nullptr);
        Quest2Scene* scene = nullptr;
        // createScene returns a plain scene with the battle as one of its children, so the battle
        // has to be searched for.
        for (engine::Node* child : holder->getChildren())
            if (auto* q = dynamic_cast<Quest2Scene*>(child)) scene = q;
        ASSERT_NE(scene, nullptr);
        const EnemyZelvakInfo record = enemyOf(c.full);
        QuestEnemyZelvakStatus enemy(&record);
        enemy.setCurrentHP(c.current);
        EXPECT_FLOAT_EQ(scene->rewriteAllyAttackValue(777, c.element, 0, &enemy), c.first);
        // The test leaves the enemy's HP as it was, so with the same inputs it is the scene's
        // memory of the first strike that turns 50 into 1.
        EXPECT_FLOAT_EQ(scene->rewriteAllyAttackValue(777, c.element, 0, &enemy), 1)
            << "the rest of the turn";
    }
}

TEST_F(Quest2SceneTest, FromTheSecondTurnEveryStrikeKillsAndOnlyTheFirstWaveIsRewritten) {
    ASSERT_NO_FATAL_FAILURE(openAtFirstTurn());
    Quest2Scene* scene = tutorial();
    const EnemyZelvakInfo record = enemyOf(100);
    QuestEnemyZelvakStatus enemy(&record);
    enemy.setCurrentHP(100);
    ASSERT_NO_FATAL_FAILURE(closeCounterAttack());
    // The rewritten strike is 200, twice the enemy's 100 HP, so it kills whatever the offered
    // value of 7 would have done.
    EXPECT_FLOAT_EQ(scene->rewriteAllyAttackValue(7, 1, 0, &enemy), 200);
    // Setting the index moves the script to the second wave without playing the first to its end,
    // and the offered 7 then comes back unchanged.
    progress().mCurBattle = 1;
    EXPECT_FLOAT_EQ(scene->rewriteAllyAttackValue(7, 1, 0, &enemy), 7);
}

TEST_F(Quest2SceneTest, TheRecoveryMessageComesOnceAfterARewrittenLaterTurn) {
    ASSERT_NO_FATAL_FAILURE(openAtFirstTurn());
    Quest2Scene* scene = tutorial();
    ASSERT_NO_FATAL_FAILURE(closeCounterAttack());
    ASSERT_TRUE(untilPlayerMove());
    EXPECT_EQ(scene->hookFinishTurn(BattleSequence::FinishTurn), BattleSequence::FinishTurn)
        << "no attack of the later turn yet";
    const EnemyZelvakInfo record = enemyOf(100);
    QuestEnemyZelvakStatus enemy(&record);
    // Called for its side effect, so the result is dropped: a rewritten attack in a later turn is
    // what makes the next finish hook hold the battle for the recovery message.
    scene->rewriteAllyAttackValue(7, 1, 0, &enemy);
    EXPECT_EQ(scene->hookFinishTurn(BattleSequence::FinishTurn), BattleSequence::Waiting);
    ASSERT_NO_FATAL_FAILURE(
        expectMessage("HPが回復したね！HPが０になると\nゲームオーバーになっちゃうから気をつけてね。\nこのまま"
                      "敵を倒しちゃおう！\n"));
    EXPECT_EQ(scene->hookFinishTurn(BattleSequence::FinishTurn), BattleSequence::FinishTurn)
        << "taken on as soon as it shows";
}

TEST_F(Quest2SceneTest, TheLaterWavesHoldTheBattleBehindTheirMessages) {
    ASSERT_NO_FATAL_FAILURE(openAtFirstTurn());
    Quest2Scene* scene = tutorial();
    struct Case {
        int battle;
        const char* text;
        bool spotlit;
    };
    const Case cases[] = {
        {1, "そざいゼルバクだ！\n強化や進化に役立つよ。\nそざいゼルバクを倒してゲットしよう！", false},
        {2, "強敵 赤鬼 だ！\n\n先に攻撃されると危険だぞ。照準を合わせて先に赤鬼を倒そう！\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.battle);
        scene->getSupportLayer()->resetAll(0);  // as the accepted chain of the wave before leaves it
        progress().mCurBattle = c.battle;
        // Putting the live battle back to the start of a turn makes it run through the start hook
        // by itself, so this covers the real hold and not just the hook's return value.
        world().setBattleState(BattleSequence::StartTurn);  // the next turn
        ASSERT_NO_FATAL_FAILURE(expectMessage(c.text));
        mApp.advance(1);
        EXPECT_EQ(world().getBattleState(), BattleSequence::Waiting) << "held until OK";
        ASSERT_NO_FATAL_FAILURE(pressOK());
        ASSERT_TRUE(untilPlayerMove());
        EXPECT_EQ(scene->getSupportLayer()->getShadow()->isVisible(), c.spotlit);
        EXPECT_EQ(scene->getSupportLayer()->getArrow()->isVisible(), c.spotlit);
        // Asked again in the same wave, the hook lets the puzzle start, so closing the message
        // cannot lead to the same message again.
        EXPECT_EQ(scene->hookStartTurn(BattleSequence::StartPuzzle), BattleSequence::StartPuzzle) << "once";
    }
    progress().mCurBattle = 1;
    // These cells do not even touch each other. The scene answers only whether a forced path is
    // broken, and the second wave has none.
    EXPECT_TRUE(scene->onSwipeFinished({{5, 0}, {0, 3}, {2, 2}})) << "the second wave forces no path";
}

TEST_F(Quest2SceneTest, TapsAreGatedUntilTheStrongEnemyIsAimedAtOnce) {
    ASSERT_NO_FATAL_FAILURE(openAtFirstTurn());
    Quest2Scene* scene = tutorial();
    EXPECT_FALSE(scene->hookPartyIconTapped(0)) << "first wave";
    EXPECT_FALSE(scene->hookEnemyTapped(0)) << "first wave";
    // The second wave opens the party icons but still refuses taps on enemies.
    progress().mCurBattle = 1;
    EXPECT_TRUE(scene->hookPartyIconTapped(0)) << "second wave";
    EXPECT_FALSE(scene->hookEnemyTapped(1)) << "second wave";

    // Setting the wave index does not load other enemies, so the list at hand must have an index 1
    // to aim at and an index 2 to be refused.
    ASSERT_GE(progress().getEnemyZelvakInfoList().size(), 3u) << "the fixture wave stands in for the third";
    progress().mCurBattle = 2;
    const engine::Vec2 anyCell{0, 0};
    EXPECT_FALSE(scene->onSwipeStart(anyCell));
    EXPECT_FALSE(scene->hookPartyIconTapped(0));
    EXPECT_FALSE(scene->hookEnemyTapped(0));
    EXPECT_FALSE(scene->hookEnemyTapped(2));
    EXPECT_FALSE(scene->isTargetChosen());
    // Index 1 is the enemy to aim at. Until it is tapped, the board, the icons and the other
    // enemies are all locked; the tap opens the board and the icons and closes aiming again.
    EXPECT_TRUE(scene->hookEnemyTapped(1));
    EXPECT_TRUE(scene->isTargetChosen());
    EXPECT_TRUE(scene->onSwipeStart(anyCell));
    EXPECT_TRUE(scene->hookPartyIconTapped(0));
    EXPECT_FALSE(scene->hookEnemyTapped(1)) << "only once";
}

TEST_F(Quest2SceneTest, AScriptTheQuestDataDoNotFitFallsBackToTheNormalRules) {
    ASSERT_NO_FATAL_FAILURE(openAtFirstTurn());
    Quest2Scene* scene = tutorial();
    auto* board = scene->getPuzzleLayer();
    const auto top = board->getDrop(1, 4)->getElement();
    // Adding 1 modulo 5 always gives another of the five elements, for example 4 becomes 0, so the
    // second cell no longer matches its neighbours and the left half cannot be chained.
    board->changeDropElement(1, 4, static_cast<Fenwaro::Scenes::Quest::Element>((top + 1) % 5));
    scene->setupBattle1Tutorial(0);
    // The swipe runs up column 4, far from the guided top row, so it can pass only if the forced
    // path was given up.
    EXPECT_TRUE(scene->onSwipeFinished({{4, 0}, {4, 1}, {4, 2}}))
        << "a path that cannot be chained is lifted";

    progress().mCurBattle = 2;
    // Enemy 0 stays alive, so the wave is not over, yet the enemy to aim at is dead. A lock
    // waiting for that tap could never be opened.
    for (int i : {1, 2})
        progress().getEnemyZelvakInfo(i)->setDead(true);
    EXPECT_TRUE(scene->onSwipeStart({0, 0})) << "no strong enemy to aim at";
    EXPECT_TRUE(scene->hookEnemyTapped(0));
    EXPECT_TRUE(scene->hookPartyIconTapped(0));
}

}  // namespace
