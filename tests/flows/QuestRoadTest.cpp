// One player from a fresh install to a won first stage: terms, title, user creation, data sync into the
// normal menu (the tutorial marked as done), the quest tab, the first normal dungeon and stage, a helper,
// the party and "挑戦する", the battle won by drags on the real board, the result and back to the quest
// top; then the server's record of the player says what the quest cost and paid.
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <string>

#include "devserver/DevServer.h"
#include "game/data/dungeon/DungeonDataManager.h"
#include "game/data/dungeon/DungeonInfo.h"
#include "game/data/dungeon/StageInfo.h"
#include "game/data/quest/InterruptionDataPath.h"
#include "game/data/server/UserDataManager.h"
#include "game/scenes/menu/scene/MenuScene.h"
#include "keltra/services/FileUtils.h"
#include "tests/flows/FlowTest.h"
#include "tests/flows/support/Roads.h"

namespace {

using flows::FreshInstall;

class QuestRoadFlowTest : public flows::FlowTest {};

TEST_F(QuestRoadFlowTest, ANewPlayerWinsTheFirstStageAndTheServerKeepsWhatItCostAndPaid) {
    // The tutorial is behind this player: the data sync opens the normal menu.
    ASSERT_TRUE(prefs()->saveTutorialProgressFlag(9));
    ASSERT_NO_FATAL_FAILURE(launch());

    ASSERT_TRUE(flows::playOpening(mPlayer, "たびびと", 1)) << trail();
    ASSERT_GT(userId(), 0);
    EXPECT_EQ(record("SELECT COUNT(*) FROM user_zelvaks WHERE user_id = ?"), 1) << "the starter alone";
    const std::int64_t moneyBefore = record("SELECT money FROM users WHERE id = ?");
    const std::int64_t stonesBefore = record("SELECT stones FROM users WHERE id = ?");
    ASSERT_TRUE(mPlayer.settleMenu()) << trail();
    EXPECT_EQ(mPlayer.menu()->getEntranceType(), 7) << "the menu's opening is over";

    std::int64_t fullAtInBattle = -1;
    ASSERT_TRUE(flows::playFirstNormalStage(mPlayer, [&](const std::string& step) {
        if (step == "battle") fullAtInBattle = record("SELECT stamina_full_at FROM users WHERE id = ?");
    })) << trail();
    EXPECT_GT(mPlayer.dragsMade(), 0);

    // The quest as the server closed it.
    const std::string quest = "FROM challenges WHERE user_id = ?";
    ASSERT_EQ(record("SELECT COUNT(*) " + quest), 1);
    EXPECT_EQ(record("SELECT open " + quest), 0) << "its result was taken";
    const int dungeon = static_cast<int>(record("SELECT dungeon_id " + quest));
    const int stage = static_cast<int>(record("SELECT stage_id " + quest));
    const auto* dungeons = Fenwaro::Data::Local::DungeonDataManager::getInstance();
    const auto* stageInfo = dungeons->getStageInfo(dungeon, stage);
    ASSERT_NE(stageInfo, nullptr);
    int firstNormal = 0;
    for (const auto& d : dungeons->getDungeonInfoList().records())
        if (d && d->getCategory() == 0 && !firstNormal) firstNormal = d->getId();
    EXPECT_EQ(dungeon, firstNormal) << "the first normal dungeon";

    // Stamina spent from a full gauge at the start: full again one recovery period per point later; a
    // level gained on the way refills it.
    EXPECT_EQ(fullAtInBattle, FreshInstall::kServerNow + 300 * stageInfo->getRequiredStamina());
    const bool levelledUp = record("SELECT level FROM users WHERE id = ?") > 1;
    EXPECT_EQ(record("SELECT stamina_full_at FROM users WHERE id = ?"),
              levelledUp ? FreshInstall::kServerNow : fullAtInBattle);
    // The money and experience the quest was worth, and one creature per talisman.
    EXPECT_EQ(record("SELECT money FROM users WHERE id = ?"), moneyBefore + record("SELECT money " + quest));
    const std::int64_t exp = record("SELECT exp " + quest);
    EXPECT_GT(exp, 0);
    EXPECT_EQ(record("SELECT exp FROM users WHERE id = ?"), exp);
    const std::string drops = [&] {
        std::string out;
        mInstall.server().game().database().transact([&](SQLite::Database& db) {
            SQLite::Statement q(db,
                                "SELECT drops FROM challenges WHERE user_id = " + std::to_string(userId()));
            if (q.executeStep()) out = q.getColumn(0).getString();
        });
        return out;
    }();
    const std::int64_t talismans = drops.empty() ? 0 : 1 + std::count(drops.begin(), drops.end(), ',');
    EXPECT_EQ(record("SELECT COUNT(*) FROM user_zelvaks WHERE user_id = ?"), 1 + talismans) << drops;
    EXPECT_EQ(static_cast<std::int64_t>(
                  Fenwaro::Data::Server::UserDataManager::getInstance()->getUserZelvakInfoList().size()),
              1 + talismans)
        << "the game's mirror agrees";
    // The stage cleared for the first time: its stone, less what the continues took.
    EXPECT_EQ(record("SELECT status FROM stages WHERE user_id = ? AND stage_id = " + std::to_string(stage)),
              2);
    EXPECT_EQ(record("SELECT stones FROM users WHERE id = ?"), stonesBefore + 1 - mPlayer.continuesTaken());
    EXPECT_FALSE(
        Keltra::FileUtils::getInstance()->isExistFileInWD(Fenwaro::InterruptionDataPath::QuestDataPath))
        << "nothing left to resume";
}

}  // namespace
