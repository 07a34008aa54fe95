// One battle written as pictures for a person to look at ($FENWARO_SCREENSHOT_DIR, else the test's
// temporary folder): stage start, an attack in flight, the boss intro, game over, the help menu and
// the stage clear.
#include <cstdlib>
#include <iostream>

#include "desktop/demos/Demos.h"
#include "desktop/demos/StandInArt.h"
#include "game/scenes/quest/help/HelpDialogLayer.h"
#include "game/scenes/quest/scene/LayoutInfo.h"
#include "tests/game/quest/scene/QuestSceneTestSupport.h"

namespace questscene_test {
namespace {

namespace Layout = Fenwaro::Scenes::Quest::LayoutInfo;

class QuestSceneScreenshotTest : public QuestSceneTest {
protected:
    std::size_t visibleQuads(const std::string& name) const { return mApp.quadsNamed(name).size(); }
    void shoot(const std::string& name) {
        const char* dir = std::getenv("FENWARO_SCREENSHOT_DIR");
        const std::string folder = dir ? dir : ::testing::TempDir();
        ASSERT_TRUE(mApp.screenshot(folder + "/battle_" + name + ".png")) << name;
        std::cout << "screenshot " << folder << "/battle_" << name << ".png\n";
    }
};

TEST_F(QuestSceneScreenshotTest, StageStartAttackBossIntroGameOverHelpAndClear) {
    demos::registerDialogStandIns();  // the dialogs' panes and buttons, drawn
    // A hall of the stage background's own size: the software renderer reads past its target when a
    // picture reaches far beyond it, as the served 720 x 1280 one does.
    const std::string hall = Fenwaro::DLResourcesPath::getDungeonTextureName(1);
    ASSERT_TRUE(Keltra::FileUtils::getInstance()->removeFileWithinWD(hall));
    demos::storeStandInDungeonBackground(1);
    ASSERT_NE(open(), nullptr);
    mApp.advance(1.2);
    EXPECT_GE(visibleQuads("quest_makimono.png"), 1u) << "the name scroll";
    ASSERT_NO_FATAL_FAILURE(shoot("1_stage_start"));

    ASSERT_TRUE(untilPlayerMove());
    ASSERT_NO_FATAL_FAILURE(clearWave());
    ASSERT_TRUE(runFor(5, [&] { return world().getBattleState() == Fenwaro::Scenes::Quest::AllyAttack; }));
    mApp.advance(0.5);
    ASSERT_NO_FATAL_FAILURE(shoot("2_mid_attack"));

    ASSERT_TRUE(runFor(20, [&] { return progress().mCurBattle == 1; }));
    ASSERT_TRUE(untilPlayerMove());
    ASSERT_NO_FATAL_FAILURE(clearWave());
    ASSERT_TRUE(runFor(20, [&] { return bossIntro() != nullptr; }));
    mApp.advance(3.6);
    ASSERT_NO_FATAL_FAILURE(shoot("3_boss_intro"));

    ASSERT_TRUE(untilPlayerMove());
    press(dynamic_cast<engine::ControlButton*>(Layout::Info::getHelpButton(mScene.get())));
    mApp.advance(0.5);
    EXPECT_TRUE(mScene->getHelpDialogLayer()->isActive());
    ASSERT_NO_FATAL_FAILURE(shoot("4_help_menu"));
    press(mScene->getHelpDialogLayer()->getButton(Fenwaro::Scenes::Quest::HelpDialogLayer::BackButton));
    mApp.advance(1);

    ASSERT_TRUE(untilPlayerMove());
    ASSERT_NO_FATAL_FAILURE(loseTurn());
    auto* ask = waitForQuestion();
    ASSERT_NE(ask, nullptr);
    mApp.advance(0.5);
    ASSERT_NO_FATAL_FAILURE(shoot("5_game_over"));
    press(ask->getYesButton());
    ASSERT_TRUE(mApp.runUntil([&] { return world().isAllowUserAction(); }));

    ASSERT_NO_FATAL_FAILURE(clearWave());
    ASSERT_TRUE(runFor(20, [&] { return world().getSequence() == World::StageClear; }));
    mApp.advance(1.5);
    EXPECT_GE(visibleQuads("quest_clear.png"), 1u);
    ASSERT_NO_FATAL_FAILURE(shoot("6_stage_clear"));
}

}  // namespace
}  // namespace questscene_test
