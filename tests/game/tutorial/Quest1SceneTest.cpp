// The first tutorial battle over the real battle scene and the local server's first stage: the preset
// board, the messages that hold the battle, the forced paths, the rigged refills, the refused taps, the
// free continue and the way out.
#include <gtest/gtest.h>

#include "game/data/preferences/PreferenceManager.h"
#include "game/scenes/quest/puzzle/Drop.h"
#include "game/scenes/tutorial/Quest1Scene.h"
#include "game/scenes/tutorial/SupportLayer.h"
#include "keltra/ui/MessageDialog.h"
#include "tests/game/tutorial/TutorialSceneTestSupport.h"

namespace {

using Fenwaro::Scenes::Tutorial::Quest1Scene;
using Fenwaro::Scenes::Tutorial::TutorialQuestScene;

class Quest1SceneTest : public tutorial_test::TutorialSceneTest<Quest1Scene> {};

TEST_F(Quest1SceneTest, TheFirstTurnWaitsForTheOpeningMessageThenGuidesTheForcedPath) {
    Quest1Scene* scene = openTutorial();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Fenwaro::Data::Local::PreferenceManager::getInstance()->getTutorialProgressFlag(), 1);

    const int starter = TutorialQuestScene::starterElement();
    if (starter >= 0 && starter <= 4) {
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 6; ++column)
                EXPECT_EQ(scene->getPuzzleLayer()->getDrop(column, row)->getElement(),
                          Quest1Scene::presetElement(starter, column, row))
                    << column << "," << row;
    }

    ASSERT_TRUE(runFor(10, [&] { return message() != nullptr; }));
    EXPECT_EQ(messageText(), "ゼルバクティルメルは数珠をつないで悪いゼルバク？を倒していくゲームだよ！");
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

    EXPECT_FALSE(scene->onSwipeFinished({{5, 4}, {4, 4}, {3, 4}})) << "the right cells in the wrong order";
    EXPECT_FALSE(scene->onSwipeFinished({{3, 4}, {4, 4}})) << "too short";
    EXPECT_TRUE(scene->onSwipeFinished(Quest1Scene::forcedPath(0)));
    EXPECT_FALSE(scene->hookPartyIconTapped(0));
    EXPECT_FALSE(scene->hookEnemyTapped(0));
    scene->onKeyReleased(engine::KeyCode::Back, nullptr);
    EXPECT_EQ(message(), nullptr) << "the back key does nothing";
}

TEST_F(Quest1SceneTest, TheFirstFourteenNewBeadsAreRiggedThenTheBoardChooses) {
    Quest1Scene* scene = openTutorial();
    ASSERT_NE(scene, nullptr);
    const int starter = TutorialQuestScene::starterElement();
    if (starter < 0 || starter > 4) GTEST_SKIP() << "the seeded player has no starter element";
    for (int i = 0; i < Quest1Scene::kRiggedBeads; ++i)
        EXPECT_EQ(scene->rewriteCreateDropElement(0, 0, 6), Quest1Scene::riggedElement(starter, i)) << i;
    EXPECT_EQ(scene->rewriteCreateDropElement(0, 0, 3), 3) << "the fifteenth is the board's own";
}

TEST_F(Quest1SceneTest, LosingOffersOnlyTheFreeContinue) {
    Quest1Scene* scene = openTutorial();
    ASSERT_NE(scene, nullptr);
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
    TutorialQuestScene::setMenuSceneFactory(nullptr);
}

}  // namespace
