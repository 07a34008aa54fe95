#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/quest/QuestProgressDataManager.h"
#include "game/scenes/quest/enemy/Enemy.h"
#include "game/scenes/quest/enemy/EnemyLayer.h"
#include "game/scenes/quest/party/PartyLayer.h"
#include "game/scenes/quest/world/World.h"
#include "tests/game/quest/party/PartyTestSupport.h"
#include "tests/game/quest/world/BattleFakes.h"

namespace world_test {
namespace {

using engine::testing::TestApp;
using Fenwaro::Data::Local::QuestProgressDataManager;

// World over the recording view, the fake board and virtual time, listening to the real party panel
// and enemy row on a headless app: World itself holds no node.
class WorldListenerTest : public partytest::Fixture {
protected:
    QuestProgressDataManager& progress() { return *QuestProgressDataManager::getInstance(); }
    void runUntilPlayerMove() {
        for (int frame = 0; frame < 60 * 30 && !world.isAllowUserAction(); ++frame) {
            mTime += 1.0 / 60;
            scheduler.advanceTo(mTime);
            world.update(1.0f / 60);
        }
        ASSERT_TRUE(world.isAllowUserAction());
    }

    std::vector<std::string> log;
    ManualScheduler scheduler;
    FakeBattleView view{scheduler, [this](const std::string& call) { log.push_back(call); }};
    FakeBoard board{[this](const std::string& call) { log.push_back(call); }};
    FakeContinueRequester continues;
    World world{view, &board, scheduler, continues};
    double mTime = 0;
};

TEST_F(WorldListenerTest, PartyAndEnemyLayersReachTheBattleThroughTheirListeners) {
    startQuest();
    ASSERT_TRUE(world.init());
    world.start();
    runUntilPlayerMove();

    PartyLayer* party = makeLayer({101, 102, 103, -1, -1, -1});
    ASSERT_NE(party, nullptr);
    party->setListener(&world);
    std::vector<const Fenwaro::Data::EnemyZelvakInfo*> records;
    for (const auto* enemy : progress().getEnemyZelvakInfoList())
        records.push_back(enemy->getEnemyRecord());
    EnemyLayer* enemies = EnemyLayer::createWithEnemies(engine::Size(720, 400), records);
    ASSERT_NE(enemies, nullptr);
    enemies->setPosition(0, 700);
    scene->addChild(enemies);
    enemies->setListener(&world);
    app.step();

    // A long press opens the skill panel; a touch the system takes away closes it and the move goes on.
    const engine::Vec2 leader = TestApp::centerOf(party->getIcon(0)->getIcon());
    app.touchBegan(leader);
    app.advance(0.6);
    EXPECT_TRUE(world.isSkillInfoShown());
    EXPECT_EQ(world.getBattleState(), Waiting);
    app.touchCancelled(leader);
    EXPECT_FALSE(world.isSkillInfoShown());
    EXPECT_EQ(world.getBattleState(), StartPuzzle);
    EXPECT_EQ(log.back(), "hideAllySkillInfo");
    runUntilPlayerMove();

    // A tap opens the slot's skill dialog (not ready yet: information only).
    app.tap(TestApp::centerOf(party->getIcon(1)->getIcon()));
    EXPECT_EQ(view.dialog, "showSkillDialog waiting  / ");
    view.choose(0);

    // A tap on an enemy locks it as the target.
    app.tap(TestApp::centerOf(enemies->getEnemy(1)));
    EXPECT_EQ(progress().mCurTargetEnemyIdx, 1);
    EXPECT_EQ(log.back(), "runTargetEnemyAnimation 1");
}

}  // namespace
}  // namespace world_test
