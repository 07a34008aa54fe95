// The third tutorial battle over the real battle scene and the local server's first stage: the element
// lesson that holds the battle until the picture panel's OK, the skill lesson that readies the leader
// once and takes only its icon, and the last message.
#include <gtest/gtest.h>

#include "game/data/preferences/PreferenceManager.h"
#include "game/data/quest/InterruptionDataPath.h"
#include "game/data/quest/InterruptionFile.h"
#include "game/data/server/DataWriter.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/quest/status/QuestAllyZelvakStatus.h"
#include "game/scenes/tutorial/Quest3Scene.h"
#include "game/scenes/tutorial/SupportLayer.h"
#include "game/scenes/tutorial/TutorialElementDescriptionDialog.h"
#include "keltra/ui/NodeDialog.h"
#include "tests/game/tutorial/TutorialSceneTestSupport.h"

namespace {

using Fenwaro::Scenes::Quest::BattleSequence;
using Fenwaro::Scenes::Tutorial::Quest3Scene;
using Fenwaro::Scenes::Tutorial::TutorialElementDescriptionDialog;

class Quest3SceneTest : public tutorial_test::TutorialSceneTest<Quest3Scene> {
protected:
    // Opens the battle, takes the element lesson and waits for the first turn.
    void openPastElementLesson() {
        ASSERT_NE(openTutorial(), nullptr);
        ASSERT_NO_FATAL_FAILURE(
            expectMessageWithin(10, "ゼルバクは火・水・地・闇・光の中のどれかの属性を持っているよ！"));
        // Two OKs are needed here: the one on the message brings up the picture panel, and the one
        // on the panel lets the battle go on.
        ASSERT_NO_FATAL_FAILURE(pressOK());
        press(okButton());
        ASSERT_TRUE(untilPlayerMove());
    }
    // The assertion on the wait comes first, because there is no text to read when no message has
    // come up.
    void expectMessageWithin(double seconds, const std::string& text) {
        ASSERT_TRUE(runFor(seconds, [&] { return message() != nullptr; })) << "no message: " << text;
        EXPECT_EQ(messageText(), text);
    }
    // The button is looked up by its tag inside the panel, and the result is null if that child is
    // missing or is no ControlButton.
    engine::ControlButton* okButton() const {
        return dynamic_cast<engine::ControlButton*>(
            tutorial()->getElementDialogContent()->getInner()->getChildByTag(
                TutorialElementDescriptionDialog::OK));
    }
    // The leader is party slot 0. The tests assert that the pointer is not null before they change
    // the skill turns through it.
    static Fenwaro::Data::QuestAllyZelvakStatus* leader() { return progress().getAllyZelvakInfo(0); }
};

TEST_F(Quest3SceneTest, TheFirstTurnWaitsForThePicturePanelsOK) {
    Quest3Scene* scene = openTutorial();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Fenwaro::Data::Local::PreferenceManager::getInstance()->getTutorialProgressFlag(), 7);
    ASSERT_NE(scene->getElementDialog(), nullptr);
    // The panel is built together with the scene and stays hidden until the message before it is
    // closed.
    EXPECT_FALSE(scene->getElementDialog()->isVisible());

    ASSERT_NO_FATAL_FAILURE(
        expectMessageWithin(10, "ゼルバクは火・水・地・闇・光の中のどれかの属性を持っているよ！"));
    EXPECT_EQ(world().getBattleState(), BattleSequence::Waiting);
    ASSERT_NO_FATAL_FAILURE(pressOK());
    mApp.advance(1);
    EXPECT_TRUE(scene->getElementDialog()->isVisible());
    // The panel suppresses taps from its appearance until its own OK, which is how the later check
    // tells an answered panel from a waiting one.
    EXPECT_TRUE(scene->getElementDialogContent()->isSuppressingTap());
    EXPECT_EQ(world().getBattleState(), BattleSequence::Waiting) << "the message's OK does not resume";
    EXPECT_FALSE(world().isAllowUserAction());

    // The sounds are counted from here, so the ones played before, such as on the message's OK, do
    // not disturb the check.
    const std::size_t selects = effects(Fenwaro::ResourcesPath::SE::Select);
    press(okButton());
    EXPECT_EQ(effects(Fenwaro::ResourcesPath::SE::Select), selects + 1);
    // The handler is called directly, as a second tap during the closing animation would do. It
    // must play no sound and must not start the turn twice.
    scene->onTapTutorialElementDescDialog(okButton(), engine::ControlEvent::TouchUpInside);
    EXPECT_EQ(effects(Fenwaro::ResourcesPath::SE::Select), selects + 1) << "a second OK while it shrinks";
    EXPECT_FALSE(scene->getElementDialogContent()->isSuppressingTap());
    ASSERT_TRUE(untilPlayerMove()) << "the panel's hide starts the first turn";
    EXPECT_FALSE(scene->getElementDialog()->isVisible());
    EXPECT_EQ(scene->hookStartTurn(BattleSequence::StartPuzzle), BattleSequence::StartPuzzle) << "once";
}

TEST_F(Quest3SceneTest, TheSkillWaveReadiesTheLeaderOnceAndTakesOnlyItsIcon) {
    ASSERT_NO_FATAL_FAILURE(openPastElementLesson());
    Quest3Scene* scene = tutorial();
    ASSERT_NE(leader(), nullptr);
    // Four turns are set so that the drop to 0 can be seen; a skill that was ready already would
    // prove nothing.
    leader()->setRemainingSkillTurn(4);
    progress().mCurBattle = 1;

    // Unlike the element lesson, this one does not hold the battle. The hook lets the puzzle
    // start, and the guide overlay together with the refused inputs keeps the player to the
    // leader's icon.
    EXPECT_EQ(scene->hookStartTurn(BattleSequence::StartPuzzle), BattleSequence::StartPuzzle);
    EXPECT_EQ(leader()->getRemainingSkillTurn(), 0);
    EXPECT_TRUE(scene->isSkillReadied());
    auto* support = scene->getSupportLayer();
    EXPECT_EQ(support->getMessageLabel()->getString(),
              "ゼルバクが光り出したら妖術発動の合図！\n\nゼルバクをタップして妖術を発動してみよう！\n");

    EXPECT_FALSE(scene->onSwipeStart({0, 0})) << "the board cannot be used";
    for (int slot = 1; slot < 6; ++slot)
        EXPECT_FALSE(scene->hookPartyIconTapped(slot)) << slot;
    EXPECT_TRUE(scene->hookPartyIconTapped(0));
    // The guide fades out after the tap, so its visibility is read a second later.
    mApp.advance(1);
    EXPECT_FALSE(support->getMessageBox()->isVisible()) << "the tap clears the guide";

    // A cancelled skill matters only for slot 0, the one the lesson teaches. For another slot the
    // guide must stay away.
    scene->hookCancelExertSkill(1);
    EXPECT_FALSE(support->getMessageBox()->isVisible()) << "another slot's cancel";
    scene->hookCancelExertSkill(0);
    mApp.advance(1);
    EXPECT_TRUE(support->getMessageBox()->isVisible()) << "cancelling brings the guide back";
    EXPECT_TRUE(support->getShadow()->isVisible());
    EXPECT_TRUE(support->getArrow()->isVisible());
}

TEST_F(Quest3SceneTest, ASpentSkillThatLeftTheWaveStandingFreesTheBoard) {
    ASSERT_NO_FATAL_FAILURE(openPastElementLesson());
    Quest3Scene* scene = tutorial();
    ASSERT_NE(leader(), nullptr);
    progress().mCurBattle = 1;
    scene->hookStartTurn(BattleSequence::StartPuzzle);
    // On a later turn start the scene takes remaining turns above 0 as a skill that was spent. If
    // it still waited for the leader's icon then, neither board nor skill could be used and the
    // wave could not be finished.
    leader()->setRemainingSkillTurn(5);  // as after the skill was used
    EXPECT_EQ(scene->hookStartTurn(BattleSequence::StartPuzzle), BattleSequence::StartPuzzle);
    EXPECT_EQ(leader()->getRemainingSkillTurn(), 5) << "readied only once";
    EXPECT_TRUE(scene->onSwipeStart({0, 0}));
    EXPECT_TRUE(scene->hookPartyIconTapped(2));
}

TEST_F(Quest3SceneTest, TheLastWaveShowsItsMessageOnceThenPlaysNormally) {
    ASSERT_NO_FATAL_FAILURE(openPastElementLesson());
    Quest3Scene* scene = tutorial();
    progress().mCurBattle = 2;
    // The last message holds the battle with Waiting the first time; the second call below passes
    // StartPuzzle through, so it is shown once.
    EXPECT_EQ(scene->hookStartTurn(BattleSequence::StartPuzzle), BattleSequence::Waiting);
    ASSERT_NO_FATAL_FAILURE(expectMessage("操作の説明は終わりだよ。\n\n最後に自力でろくろ首を倒そう！\n"));
    ASSERT_NO_FATAL_FAILURE(pressOK());
    EXPECT_EQ(scene->hookStartTurn(BattleSequence::StartPuzzle), BattleSequence::StartPuzzle);
    EXPECT_TRUE(scene->onSwipeStart({0, 0}));
    EXPECT_TRUE(scene->hookPartyIconTapped(3));
}

TEST_F(Quest3SceneTest, AQuestWithAnEmptyLeaderSlotOpensNoBattleAndStoresNothing) {
    // The quest as the server gave it, with its party's leader slot emptied.
    engine::ValueMap body;
    ASSERT_TRUE(
        Fenwaro::Data::InterruptionFile::loadBody(Fenwaro::InterruptionDataPath::QuestDataPath, body));
    // A boss_zelvak_id of -1 stands for an empty leader slot. The rest of the stored quest stays
    // as it was, so nothing else can be the reason for the refusal.
    body["data"].asValueMap()["zelvak_party"].asValueMap()["boss_zelvak_id"] = engine::Value(-1);
    Fenwaro::Data::Server::DataWriter::updateQuestData(body);
    // The flag is set to 6 because opening this battle stores 7. Finding 6 afterwards shows that
    // the refusal comes before anything is stored.
    prefs()->saveTutorialProgressFlag(6);
    EXPECT_EQ(Quest3Scene::createScene(), nullptr) << "no leader, no battle to teach its skill in";
    EXPECT_EQ(prefs()->getTutorialProgressFlag(), 6);
}

}  // namespace
