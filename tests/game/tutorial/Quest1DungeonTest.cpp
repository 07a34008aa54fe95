// The first tutorial battle played end to end on the tutorial dungeon by a new player of each starter:
// the preset board and the board after each rigged refill, the forced paths and the chains they refuse,
// the messages holding the battle until OK, the free continue, and the tutorial menu at the end.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/data/preferences/PreferenceManager.h"
#include "game/scenes/quest/puzzle/Drop.h"
#include "game/scenes/tutorial/Quest1Scene.h"
#include "game/scenes/tutorial/SupportLayer.h"
#include "tests/game/tutorial/TutorialSceneTestSupport.h"

namespace {

using Fenwaro::Scenes::Quest::BattleSequence;
using Fenwaro::Scenes::Tutorial::Quest1Scene;
using Fenwaro::Scenes::Tutorial::TutorialQuestScene;
using Cells = std::vector<engine::Vec2>;

// The boards as worked out by hand from the preset, the paths and the rigged beads (new beads fill the
// emptied cells by ascending cell, after the beads above have fallen): rows 0 (bottom) to 4.
struct Boards {
    int starterId, element;
    const char* preset;
    const char* afterWave[3];
};
const Boards kBoards[] = {
    {1,
     0,
     "4 3 0 0 0 2 / 4 0 2 3 3 1 / 0 4 3 2 2 0 / 4 1 2 0 3 1 / 3 0 1 0 0 0",
     {"4 3 0 0 0 2 / 4 0 2 3 3 1 / 0 4 3 2 2 0 / 4 1 2 0 3 1 / 3 0 1 2 1 1",
      "4 3 2 3 3 2 / 4 4 3 2 2 1 / 4 1 2 0 3 0 / 3 0 1 2 1 1 / 1 1 4 4 1 1",
      "4 3 2 3 3 2 / 4 4 3 0 3 1 / 4 1 4 2 1 0 / 3 0 1 4 1 1 / 0 2 2 2 0 1"}},
    {4,
     1,
     "4 3 1 1 1 2 / 4 1 2 3 3 1 / 1 4 3 3 3 0 / 4 1 3 0 3 1 / 3 0 2 1 1 1",
     {"4 3 1 1 1 2 / 4 1 2 3 3 1 / 1 4 3 3 3 0 / 4 1 3 0 3 1 / 3 0 2 2 1 1",
      "4 3 2 3 3 2 / 4 4 3 3 3 1 / 4 1 3 0 3 0 / 3 0 2 2 1 1 / 2 2 4 4 1 1",
      "4 3 2 3 3 2 / 4 4 3 0 3 1 / 4 1 4 2 1 0 / 3 0 1 4 1 1 / 0 2 2 2 0 1"}},
    {7,
     2,
     "4 3 2 2 2 2 / 4 2 2 3 3 1 / 2 4 3 4 4 0 / 4 1 4 0 3 1 / 3 0 3 2 2 2",
     {"4 3 2 2 2 2 / 4 2 2 3 3 1 / 2 4 3 4 4 0 / 4 1 4 0 3 1 / 3 0 3 2 1 1",
      "4 3 2 3 3 2 / 4 4 3 4 4 1 / 4 1 4 0 3 0 / 3 0 3 2 1 1 / 3 3 4 4 1 1",
      "4 3 2 3 3 2 / 4 4 3 0 3 1 / 4 1 4 2 1 0 / 3 0 1 4 1 1 / 0 2 2 2 0 1"}},
};

const char* const kOpening = "ゼルバクティルメルは数珠をつないで悪いゼルバク？を倒していくゲームだよ！";
const char* const kGuide[3] = {
    "早速敵ゼルバクが現れた！\n数珠を繋いで攻撃しよう！\n",
    "敵がたくさんいるときは全体攻撃だ！\n\n５コ以上の数珠を繋いで攻撃しよう！\n",
    "同じ色の数珠を3個以上\nつなげるとつぎの色に\n行けるよ！\nコンボが組めて大ダメージ！",
};

// Per wave: a neighbour of the path's last cell, and one of its second-to-last cell off the path.
const engine::Vec2 kExtraCell[3] = {{5, 3}, {5, 0}, {5, 1}};
const engine::Vec2 kOtherLastCell[3] = {{4, 3}, {3, 1}, {4, 2}};

class Quest1DungeonTest : public tutorial_test::TutorialDungeonTest<Quest1Scene>,
                          public ::testing::WithParamInterface<Boards> {
protected:
    Quest1DungeonTest() { mStarter = GetParam().starterId; }

    void TearDown() override {
        TutorialQuestScene::setMenuSceneFactory(nullptr);
        tutorial_test::TutorialDungeonTest<Quest1Scene>::TearDown();
    }

    std::string board() const {
        std::ostringstream out;
        for (int row = 0; row < 5; ++row) {
            out << (row ? " / " : "");
            for (int column = 0; column < 6; ++column) {
                const auto* drop = tutorial()->getPuzzleLayer()->getDrop(column, row);
                out << (column ? " " : "") << (drop ? std::to_string(drop->getElement()) : "-");
            }
        }
        return out.str();
    }
    Fenwaro::Scenes::Tutorial::SupportLayer& support() const { return *tutorial()->getSupportLayer(); }
    std::string guideText() const {
        return support().getMessageBox()->isVisible() ? support().getMessageLabel()->getString() : "(hidden)";
    }
    void waitForMessage(const std::string& text) {
        ASSERT_TRUE(runFor(30, [&] { return message() != nullptr; })) << "no message: " << text;
        EXPECT_EQ(messageText(), text);
    }
    // The message of a pause: World stays on its waiting state until OK, then goes on.
    void expectHeldUntilOK(const std::string& text) {
        ASSERT_NO_FATAL_FAILURE(waitForMessage(text));
        mApp.advance(3);
        EXPECT_EQ(world().getBattleState(), BattleSequence::Waiting) << text;
        EXPECT_FALSE(world().isAllowUserAction());
        ASSERT_NO_FATAL_FAILURE(pressOK());
    }
    void untilWave(int wave) {
        ASSERT_TRUE(untilPlayerMove()) << "wave " << wave;
        EXPECT_EQ(TutorialQuestScene::battleIndex(), wave);
    }
};

TEST_P(Quest1DungeonTest, TheFirstBattleRunsItsScriptToTheTutorialMenu) {
    const Boards& b = GetParam();
    int menus = 0;
    TutorialQuestScene::setMenuSceneFactory([&menus] {
        ++menus;
        return engine::Scene::create();
    });
    Quest1Scene* scene = openTutorial();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Fenwaro::Data::Local::PreferenceManager::getInstance()->getTutorialProgressFlag(), 1);
    ASSERT_EQ(TutorialQuestScene::starterElement(), b.element);
    EXPECT_EQ(board(), b.preset);

    ASSERT_NO_FATAL_FAILURE(expectHeldUntilOK(kOpening));
    for (int wave = 0; wave < 3; ++wave) {
        SCOPED_TRACE("wave " + std::to_string(wave));
        if (wave == 2) {
            ASSERT_NO_FATAL_FAILURE(
                expectHeldUntilOK("ボスゼルバクが現れた！\n\nこのゼルバクを倒せばクリアだ！\n"));
        }
        ASSERT_NO_FATAL_FAILURE(untilWave(wave));
        EXPECT_EQ(guideText(), kGuide[wave]);
        EXPECT_TRUE(support().getShadow()->isVisible());
        EXPECT_TRUE(support().getFinger()->isVisible());
        const Cells& path = Quest1Scene::forcedPath(wave);
        EXPECT_EQ(scene->getPuzzleLayer()->getBoard().swipeDropsRestriction().size(), path.size());

        // Chains that differ from the path in number or order are refused.
        Cells extra = path, swapped = path;
        extra.push_back(kExtraCell[wave]);
        swapped.back() = kOtherLastCell[wave];
        const struct {
            const char* what;
            Cells cells;
        } refused[] = {
            {"prefix", Cells(path.begin(), path.end() - 1)},
            {"wrong order", Cells(path.rbegin(), path.rend())},
            {"extra cell", extra},
            {"another last cell", swapped},
        };
        for (const auto& c : refused)
            EXPECT_FALSE(scene->onSwipeFinished(c.cells)) << c.what;
        if (path.size() > 3) {
            // Dragged for real, the first three cells are cancelled: the board and the guide stay.
            const std::string before = board();
            drag({path[0], path[1], path[2]});
            ASSERT_TRUE(untilPlayerMove());
            EXPECT_EQ(board(), before);
            EXPECT_EQ(guideText(), kGuide[wave]);
            EXPECT_TRUE(support().getShadow()->isVisible());
        }

        if (wave == 2) {
            // Whatever the helper hits, the boss outlasts the scripted turn.
            progress().getEnemyZelvakInfo(0)->setCurrentHP(100000);
        }
        drag(path);
        if (wave == 0) {
            ASSERT_NO_FATAL_FAILURE(expectHeldUntilOK(
                "お見事！敵を倒したね。\n\n繋げた数珠の色と同じ属性のゼルバクが攻撃するよ！\n"));
            ASSERT_NO_FATAL_FAILURE(waitForMessage(
                "敵がお金を落としていったみたいだね！\n\nダンジョンで獲得したお金はここで確認できるよ。\n"));
            EXPECT_TRUE(support().getArrow()->isVisible()) << "at the coin counter";
            ASSERT_NO_FATAL_FAILURE(pressOK());
            EXPECT_TRUE(runFor(2, [&] { return !support().getArrow()->isVisible(); })) << "faded out";
        } else if (wave == 1) {
            ASSERT_NO_FATAL_FAILURE(
                expectHeldUntilOK("敵を全員倒したね。\nたくさんの数珠を繋げば繋ぐほど\n大きなダメージを与える"
                                  "ことができるよ！"));
            ASSERT_NO_FATAL_FAILURE(
                waitForMessage("おふだをゲットしたね。\n倒したゼルバクが仲間になったよ！\nバトル"
                               "で獲得したおふだはここで確認できるよ！\n"));
            EXPECT_TRUE(support().getArrow()->isVisible()) << "at the talisman counter";
            ASSERT_NO_FATAL_FAILURE(pressOK());
        }
        ASSERT_TRUE(runFor(20, [&] { return board() == b.afterWave[wave]; })) << board();
    }

    // The boss stands: the path over the natural beads of its next turn cannot be chained, so the turn
    // is free and any chain goes.
    ASSERT_TRUE(untilPlayerMove());
    EXPECT_EQ(TutorialQuestScene::battleIndex(), 2);
    EXPECT_TRUE(scene->getPuzzleLayer()->getBoard().swipeDropsRestriction().empty());
    EXPECT_FALSE(support().getShadow()->isVisible());
    EXPECT_TRUE(mLog.contains("wave 3's guided path cannot be chained"));

    // Losing offers the free continue: full HP, the same wave, nothing asked of the server.
    // Leaders may heal every turn (the fire starter by 300): with 20 HP at most the boss's blow still fells
    // the party.
    progress().mMaxPlayerHP = 20;
    ASSERT_NO_FATAL_FAILURE(loseTurn());
    ASSERT_TRUE(runFor(20, [&] { return message() != nullptr; })) << "HP " << progress().mCurPlayerHP;
    EXPECT_EQ(dialog<Keltra::YesNoDialog>(), nullptr) << "no paid continue";
    EXPECT_EQ(message()->getTitleLabel()->getString(), "コンティニュー");
    ASSERT_NO_FATAL_FAILURE(pressOK());
    ASSERT_TRUE(untilPlayerMove());
    EXPECT_EQ(progress().mCurPlayerHP, 20) << "full again";
    EXPECT_EQ(TutorialQuestScene::battleIndex(), 2);
    EXPECT_TRUE(mServer->api().receivedCalls("quest/continue").empty());
    // The continue reshuffles the board, which may by chance fit the path again; the clear below is
    // about the way out, not the guide.
    scene->getPuzzleLayer()->setSwipeDropsRestriction({});

    ASSERT_NO_FATAL_FAILURE(clearWave());
    // The stage clear's advice, then the tutorial menu.
    ASSERT_TRUE(runFor(30, [&] { return message() != nullptr; }))
        << "boss dead " << progress().getEnemyZelvakInfo(0)->isDead();
    ASSERT_NO_FATAL_FAILURE(pressOK());
    ASSERT_TRUE(runFor(5, [&] { return menus == 1; })) << "the clear ends in the tutorial menu";
    EXPECT_TRUE(mServer->api().receivedCalls("quest/result").empty()) << "the result page reports it";
}

INSTANTIATE_TEST_SUITE_P(EachStarter, Quest1DungeonTest, ::testing::ValuesIn(kBoards),
                         [](const ::testing::TestParamInfo<Boards>& param) {
                             return "Starter" + std::to_string(param.param.starterId);
                         });

}  // namespace
