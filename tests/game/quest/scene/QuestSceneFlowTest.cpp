// A stage of the first dungeon played in the battle scene against the local server: the real World, the
// real board and the player's moves as drags.
#include <algorithm>

#include "game/data/dungeon/DungeonDataManager.h"
#include "game/data/dungeon/DungeonInfo.h"
#include "game/data/quest/EnemyZelvakInfo.h"
#include "game/data/quest/InterruptionDataPath.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/NumericLabel.h"
#include "game/scenes/quest/enemy/Enemy.h"
#include "game/scenes/quest/enemy/EnemyLayer.h"
#include "game/scenes/quest/help/HelpDialogLayer.h"
#include "game/scenes/quest/scene/BattleCounterLabel.h"
#include "game/scenes/quest/scene/LayoutInfo.h"
#include "game/scenes/quest/scene/ScrollTitleLabel.h"
#include "game/scenes/quest/stage/BossBattleTransitionAnimation.h"
#include "tests/game/quest/scene/QuestSceneTestSupport.h"

namespace questscene_test {
namespace {

namespace SE = Fenwaro::ResourcesPath::SE;
namespace Layout = Fenwaro::Scenes::Quest::LayoutInfo;
using Fenwaro::Scenes::Opening::HandOver;
using Fenwaro::Scenes::Opening::HandOverPlaceholderScene;
using Fenwaro::Scenes::Quest::BattleSequence;
using Fenwaro::Scenes::Quest::HelpDialogLayer;

// Adds three readers to the shared scene fixture: the progress flag as saved on disk, the text of
// a node that should be a label, and the arrival at the menu's placeholder scene.
class QuestSceneFlowTest : public QuestSceneTest {
protected:
    // Reads the flag from the saved file rather than from memory, so it shows what an interrupted
    // battle would find. The parse fills flag by reference; -1 comes back if it leaves it
    // untouched.
    int savedFlag() {
        int flag = -1;
        QuestProgressDataManager::parseProgressFlag(
            savedBody(Fenwaro::InterruptionDataPath::ProgressDataPath), flag);
        return flag;
    }
    // A null node or one of another type fails the cast and gives "<no label>", so a wrong layout
    // shows up as a readable mismatch instead of a crash.
    std::string labelText(engine::Node* node) const {
        auto* label = dynamic_cast<engine::Label*>(node);
        return label ? label->getString() : "<no label>";
    }
    // This is a wait as well as a check: the game runs on until the placeholder scene is up or the
    // limit of 2 is reached. Call it after the press that should leave the battle.
    bool onMenu() {
        return runFor(2, [&] { return openingtest::screenOf<HandOverPlaceholderScene>(mApp) != nullptr; });
    }
};

TEST_F(QuestSceneFlowTest, StageStartOpensTheScrollLetterByLetterThenWaitsForTheFirstMove) {
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(savedFlag(), QuestProgressDataManager::Running) << "the battle is marked running on entry";
    const auto* dungeon = Fenwaro::Data::Local::DungeonDataManager::getInstance()->getDungeonInfo(kDungeon);
    ASSERT_NE(dungeon, nullptr);
    auto* dungeonName = mScene->getDungeonNameLabel();
    ASSERT_NE(dungeonName, nullptr);
    EXPECT_EQ(dungeonName->getString(), dungeon->getName());
    EXPECT_EQ(mScene->getStageNameLabel()->getString(), "はじまりの草原 1");
    EXPECT_EQ(dungeonName->getVisibleLetterCount(), 0);
    EXPECT_EQ(effects(SE::Puzzle_PuzzleStart), 1u);
    EXPECT_EQ(effects(SE::Puzzle_MakimonoOpen), 1u);

    // The opening starts at 0.35 s and takes 0.5 s; letters show as the edge passes them.
    mApp.advance(0.6);
    // At 0.6 s the opening is about half done: (0.6 - 0.35) / 0.5 = 0.5. The wide bounds leave
    // room for easing and frame steps, and the letter count must lie strictly between none and
    // all.
    EXPECT_GT(mScene->getScrollOpening(), 0.3f);
    EXPECT_LT(mScene->getScrollOpening(), 0.7f);
    EXPECT_GT(dungeonName->getVisibleLetterCount(), 0);
    EXPECT_LT(dungeonName->getVisibleLetterCount(), dungeonName->getLetterCount());
    mApp.advance(0.4);
    // Now 1.0 s in, past the end of the opening at 0.35 + 0.5 = 0.85 s.
    EXPECT_FLOAT_EQ(mScene->getScrollOpening(), 1.0f);
    EXPECT_EQ(dungeonName->getVisibleLetterCount(), dungeonName->getLetterCount());
    EXPECT_TRUE(mApp.audio().callsNamed("playBackgroundMusic").empty())
        << "music waits for the timeline's end";

    ASSERT_TRUE(untilPlayerMove());
    const auto music = mApp.audio().callsNamed("playBackgroundMusic");
    // Exactly one call: the music was still silent at 1.0 s and must have started once by the
    // first move.
    ASSERT_EQ(music.size(), 1u);
    EXPECT_NE(music[0].find(Fenwaro::ResourcesPath::BGM::QuestNormal), std::string::npos);
    EXPECT_EQ(labelText(Layout::Animation::getMapLabel(mScene.get())), "01/03");
    EXPECT_EQ(mScene->getBattleCounter()->getText(), "01/03");
    EXPECT_EQ(mScene->getMapCount(), 3);
    EXPECT_EQ(mScene->getEnemyLayer()->getEnemyCount(), 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(mScene->getEnemyLayer()->getEnemy(i), nullptr);
        EXPECT_TRUE(mScene->getEnemyLayer()->getEnemy(i)->isVisible());
    }
    EXPECT_FALSE(Layout::Animation::getBattleChangeLayer(mScene.get())->isVisible());
}

// Follows one wave from the drag to the next wave's first move. The expected rewards are worked
// out from the enemies before the attack and compared once the drops have landed.
TEST_F(QuestSceneFlowTest, AFiveBeadDragKillsTheWaveShowsDamageCreditsTheRewardsAndBringsTheNextWave) {
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(untilPlayerMove());
    // Baselines are taken before the attack, since the kills change the coin count and the enemy
    // list belongs to the current wave.
    const int coins = progress().mCurGetCoinCount;
    std::size_t talismans = 0, wallets = 0;
    for (const auto* enemy : progress().getEnemyZelvakInfoList()) {
        const auto kind = enemy->getEnemyRecord()->getDropKind();
        // Each comparison adds 1 or 0, so an enemy counts for one kind at most and other kinds for
        // neither.
        talismans += kind == Fenwaro::Data::EnemyZelvakInfo::DropZelvak;
        wallets += kind == Fenwaro::Data::EnemyZelvakInfo::DropMoney;
    }
    // Without at least one drop, the sound and talisman checks below could pass as 0 equals 0.
    ASSERT_GT(talismans + wallets, 0u) << "the fixture's first wave drops something";
    // A fatal assertion inside a helper only leaves that helper; this wrapper also stops the test,
    // so the waits below do not run on a wave that was never attacked.
    ASSERT_NO_FATAL_FAILURE(clearWave());
    // The attack lands: the enemies take damage and die.
    ASSERT_TRUE(runFor(10, [&] {
        const auto enemies = progress().getEnemyZelvakInfoList();
        return std::all_of(enemies.begin(), enemies.end(), [](auto* e) { return e->isDead(); });
    }));
    EXPECT_GT(effects(SE::Puzzle_Combo[0]), 0u) << "the run's combo sound";
    bool damageShown = false;
    for (const std::string& text : mApp.texts())
        damageShown = damageShown || text.find_first_of("0123456789") != std::string::npos;
    EXPECT_TRUE(damageShown);
    // mCurBattle counts from 0, so 1 is the second wave, which the labels show as "02/03".
    ASSERT_TRUE(runFor(10, [&] { return progress().mCurBattle == 1; }));
    EXPECT_GT(progress().mCurGetCoinCount, coins) << "the kills' money is credited";
    // Each drop flies from its enemy and is credited on arrival, before the next wave's first move.
    ASSERT_TRUE(untilPlayerMove());
    // One sound for each drop of either kind, whereas only talismans raise the ofuda count; money
    // goes to the coins.
    EXPECT_EQ(effects(SE::Puzzle_EnemyDropItem), talismans + wallets);
    EXPECT_EQ(progress().mCurGetOfudaCount, static_cast<int>(talismans));
    EXPECT_EQ(static_cast<int>(mScene->getOfudaCounter()->getTargetValue()), static_cast<int>(talismans));
    EXPECT_EQ(mScene->getBattleCounter()->getText(), "02/03");
    EXPECT_EQ(labelText(Layout::Animation::getMapLabel(mScene.get())), "02/03");
    EXPECT_EQ(mScene->getEnemyLayer()->getEnemyCount(), 1);
    EXPECT_EQ(static_cast<int>(mScene->getCoinCounter()->getTargetValue()), progress().mCurGetCoinCount);
}

TEST_F(QuestSceneFlowTest, TheBossWaveOpensWithItsIntroFinishedAt555AndGoneAt605) {
    ASSERT_NO_FATAL_FAILURE(playToBossIntro());
    // The clock starts when the helper returns at the intro, so both times below are measured from
    // here and not from the start of the stage.
    const double start = now();
    EXPECT_EQ(mScene->getEnemyLayer()->getEnemyCount(), 1);
    // Either state ends the wait, so the finish is still noticed if the turn has already moved on
    // to the player's move. The limit of 8 leaves room beyond the expected 5.55.
    ASSERT_TRUE(runFor(8, [&] {
        return world().getBattleState() == BattleSequence::StartTurn || world().isAllowUserAction();
    }));
    EXPECT_NEAR(now() - start, 5.55, 0.05) << "the intro's finish starts the turn";
    ASSERT_NE(bossIntro(), nullptr) << "still there just after finishing";
    // The intro outlives its finish by about half a second, 6.05 - 5.55, so the turn starts while
    // its layer is still in the scene.
    ASSERT_TRUE(runFor(2, [&] { return bossIntro() == nullptr; }));
    EXPECT_NEAR(now() - start, 6.05, 0.05);
    ASSERT_TRUE(untilPlayerMove());
    EXPECT_EQ(mScene->getBattleCounter()->getText(), "03/03");
}

TEST_F(QuestSceneFlowTest, GameOverContinuesOverTheServerWithFullHPAgainstTheSameWave) {
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(untilPlayerMove());
    // Read before the loss, because both the dialog text and the later check for one stone less
    // are built from this number.
    const int stones = mirror().getZelvakStones();
    ASSERT_NO_FATAL_FAILURE(loseTurn());
    auto* ask = waitForQuestion();
    ASSERT_NE(ask, nullptr) << "the continue dialog after the game-over timeline";
    EXPECT_EQ(world().getSequence(), World::GameOver);
    EXPECT_EQ(ask->getTitleLabel()->getString(), "コンティニュー");
    EXPECT_EQ(ask->getMessageLabel()->getString(),
              "ゼルバク石を１個使用して\nコンティニューしますか？\n所持ゼルバク石： " +
                  std::to_string(stones) + "個");
    EXPECT_EQ(effects(SE::Puzzle_GameOver), 1u);
    EXPECT_TRUE(Layout::Animation::getGameOverLayer(mScene.get())->isVisible());
    EXPECT_FALSE(mApp.audio().callsNamed("pauseBackgroundMusic").empty());

    press(ask->getYesButton());
    // Continuing goes through the server, so the wait is for the player's move itself rather than
    // for a set stretch of game time. The stone count, HP and wave are only read after that.
    ASSERT_TRUE(mApp.runUntil([&] { return world().isAllowUserAction(); }));
    EXPECT_EQ(mirror().getZelvakStones(), stones - 1) << "the server took one stone";
    EXPECT_EQ(progress().mCurPlayerHP, progress().mMaxPlayerHP);
    EXPECT_EQ(progress().mCurBattle, 0) << "the same wave";
    EXPECT_FALSE(Layout::Animation::getGameOverLayer(mScene.get())->isVisible());
    EXPECT_FALSE(mApp.audio().callsNamed("resumeBackgroundMusic").empty());
}

// Walks the dialogs in a loop before leaving: continue, give up, back to continue, give up again,
// then confirm. Only the last press may end the battle.
TEST_F(QuestSceneFlowTest, GivingUpAtGameOverSavesTheLossAndLeavesForTheQuestResult) {
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(untilPlayerMove());
    ASSERT_NO_FATAL_FAILURE(loseTurn());
    auto* ask = waitForQuestion();
    ASSERT_NE(ask, nullptr);
    const std::string giveUpTitle = "このステージを\nあきらめます";
    press(ask->getNoButton());
    // Dialogs are looked up by title again after each press, because a pointer to the earlier one
    // may no longer be the dialog on screen.
    ASSERT_TRUE(runFor(2, [&] { return question(giveUpTitle) != nullptr; }));
    EXPECT_EQ(question(giveUpTitle)->getMessageLabel()->getString(),
              "ここまでに獲得した\n経験値、お金、おふだ(ゼルバク)は\n入手できなくなります。");
    // "戻る" brings the continue dialog back.
    EXPECT_EQ(question(giveUpTitle)->getNoButton()->getTitleLabel()->getString(), "戻る");
    press(question(giveUpTitle)->getNoButton());
    // Both halves matter: the give-up dialog must be gone and the continue dialog back, or the
    // next press could reach the wrong one.
    ASSERT_TRUE(runFor(2, [&] { return question(giveUpTitle) == nullptr && question("コンティニュー"); }));
    press(question("コンティニュー")->getNoButton());
    ASSERT_TRUE(runFor(2, [&] { return question(giveUpTitle) != nullptr; }));
    EXPECT_EQ(question(giveUpTitle)->getYesButton()->getTitleLabel()->getString(), "あきらめる");
    press(question(giveUpTitle)->getYesButton());
    ASSERT_TRUE(onMenu());
    EXPECT_EQ(HandOver::lastMenuEntrance(), QuestScene::kMenuEntranceQuestResult);
    // The menu entrance is the same as after a win; the saved flag is what tells the result
    // screen's two cases apart here.
    EXPECT_EQ(savedFlag(), QuestProgressDataManager::Lost);
}

// Plays through to the last wave, then checks the order of the ending: clear layer, clear sound,
// tip, and only after the tip is closed the change to the menu.
TEST_F(QuestSceneFlowTest, ClearingTheBossShowsTheClearAndATipThenOpensTheQuestResult) {
    ASSERT_NO_FATAL_FAILURE(playToBossIntro());
    ASSERT_TRUE(untilPlayerMove());
    ASSERT_NO_FATAL_FAILURE(clearWave());
    ASSERT_TRUE(runFor(20, [&] { return world().getSequence() == World::StageClear; }));
    EXPECT_TRUE(Layout::Animation::getStageClearLayer(mScene.get())->isVisible());
    ASSERT_TRUE(runFor(2, [&] { return effects(SE::Puzzle_PuzzleClear) == 1; }));
    ASSERT_TRUE(runFor(6, [&] { return dialog<Keltra::MessageDialog>() != nullptr; }));
    auto* tip = dialog<Keltra::MessageDialog>();
    bool known = false;
    // Any tip may come up, so all are tried; title and text must match the same index, which rules
    // out a title paired with another tip's text.
    for (int i = 0; i < QuestScene::kTipCount; ++i)
        known = known || (tip->getTitleLabel()->getString() == QuestScene::getTip(i).title &&
                          tip->getMessageLabel()->getString() == QuestScene::getTip(i).text);
    EXPECT_TRUE(known) << tip->getTitleLabel()->getString();
    // -1 stands for no hand-over so far, so the press on the tip's button is what causes the one
    // checked below.
    EXPECT_EQ(HandOver::lastMenuEntrance(), -1) << "nothing leaves before the tip is closed";
    press(tip->getButton());
    ASSERT_TRUE(onMenu());
    EXPECT_EQ(HandOver::lastMenuEntrance(), QuestScene::kMenuEntranceQuestResult);
    EXPECT_EQ(savedFlag(), QuestProgressDataManager::Won);
}

TEST_F(QuestSceneFlowTest, TheHelpMenuPausesTheBattleAndItsBackButtonResumesIt) {
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(untilPlayerMove());
    press(dynamic_cast<engine::ControlButton*>(Layout::Info::getHelpButton(mScene.get())));
    HelpDialogLayer* help = mScene->getHelpDialogLayer();
    // Opening takes time, so the press is followed by a wait; the pause is checked only once the
    // menu is active. World and overlays are paused separately and both are checked.
    ASSERT_TRUE(runFor(1, [&] { return help->isActive(); }));
    EXPECT_TRUE(world().isPaused());
    EXPECT_TRUE(mScene->getOverlays()->isViewPaused());
    EXPECT_EQ(labelText(help->getColumn()->getChildByTag(HelpDialogLayer::DungeonName)), "はじまりの草原");
    EXPECT_EQ(labelText(help->getColumn()->getChildByTag(HelpDialogLayer::BattleText)), "バトル  1 /  3");
    // The paused board takes no drag.
    dragFive();
    // If the drag had been played, the turn would have moved on from the player's move; it is
    // still open, so the board ignored it.
    EXPECT_TRUE(world().isAllowUserAction());

    press(help->getButton(HelpDialogLayer::BackButton));
    // Two separate moments: the menu goes inactive within the press, while the world stays paused
    // until the menu has gone, which the next wait covers.
    EXPECT_FALSE(help->isActive()) << "the buttons stop acting as the menu starts to go";
    ASSERT_TRUE(runFor(1, [&] { return !world().isPaused(); }));
    EXPECT_FALSE(mScene->getOverlays()->isViewPaused());
    EXPECT_TRUE(world().isAllowUserAction());
}

TEST_F(QuestSceneFlowTest, TheBackKeyOpensHelpOnlyDuringThePlayersMove) {
    ASSERT_NE(open(), nullptr);
    // Pressed right after opening, before the first move is allowed. It must have no effect at
    // once, and the second press, made during the player's move, is the one that opens the menu.
    mApp.back();
    EXPECT_FALSE(mScene->getHelpDialogLayer()->isActive()) << "not during the stage start";
    EXPECT_FALSE(world().isPaused());
    ASSERT_TRUE(untilPlayerMove());
    mApp.back();
    ASSERT_TRUE(runFor(1, [&] { return mScene->getHelpDialogLayer()->isActive(); }));
    EXPECT_TRUE(world().isPaused());
}

}  // namespace
}  // namespace questscene_test
