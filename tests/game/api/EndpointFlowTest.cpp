// One player's road over loopback, with the mirror checked after every step and the local server
// restarted half-way over the same player database.
#include <filesystem>

#include "game/data/quest/QuestDataManager.h"
#include "tests/game/api/EndpointCalls.h"

namespace endpoint_test {
namespace {

using namespace Fenwaro::API;
using Fenwaro::Data::Server::QuestDataManager;

// Runs a player's steps against a server that can be replaced midway. The client side, meaning
// preferences, mirror and quest data, lives in the test process and outlasts a restart; what the
// server knows afterwards has to come from the database file.
class EndpointFlowTest : public EndpointTest {
protected:
    // A server on the database file, as the desktop build runs it; a new port each time.
    void restartServer() {
        // The old server must be stopped first: the assignment below builds the new one before it
        // destroys the old, and both would otherwise be running at that moment. The first call
        // replaces the server of the base fixture.
        if (mServer) mServer->stop();
        devserver::DevServer::Options options;
        options.dataDir = sourceDir() / "devserver" / "data";
        // The time is the same after each restart, so logging in again falls on the same day and
        // adds no further stone for a first login.
        options.game.clock = [] { return kNow; };
        options.game.database = mDir / "players.sqlite";
        mServer = std::make_unique<devserver::DevServer>(options);
        // The address is taken after the start because it includes the port, which is new each
        // time. The client finds the server through the environment variable set next.
        ASSERT_TRUE(mServer->start());
        ::setenv("FENWARO_API_URL", (mServer->baseUrl() + "/v1/").c_str(), 1);
    }

    // n is the number of reports r should hold by now, not an index, so the newest is at n - 1. An
    // ASSERT here leaves just this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
    // the test as well.
    void expectSuccess(Recorder& r, std::size_t n, Outcome outcome = Outcome::Succeeded) {
        ASSERT_TRUE(waitFor(r, n));
        ASSERT_EQ(r.calls[n - 1].outcome, outcome) << r.calls[n - 1].body.size() << " bytes";
    }
};

TEST_F(EndpointFlowTest, ANewPlayerCreatesLogsInPlaysAQuestAndDrawsAcrossAServerRestart) {
    ASSERT_NO_FATAL_FAILURE(restartServer());
    Recorder r;

    ASSERT_TRUE(UserCreate::getInstance()->request(&r, 1, "たびびと", "よろしく", 4));
    ASSERT_NO_FATAL_FAILURE(expectSuccess(r, 1));
    const int userId = prefs()->getUserID();
    EXPECT_GT(userId, 4);

    // Logins have their own Recorder, so they don't count towards r: the status call below is the
    // second report of r, not the third.
    Recorder login;
    ASSERT_TRUE(UserLogin::getInstance()->request(&login, 2));
    ASSERT_NO_FATAL_FAILURE(expectSuccess(login, 1, Outcome::LoginSucceeded));
    EXPECT_FALSE(prefs()->getSessionID().empty());

    ASSERT_TRUE(UserStatus::getInstance()->request(&r, 3));
    ASSERT_NO_FATAL_FAILURE(expectSuccess(r, 2));
    EXPECT_EQ(mirror().getUserId(), userId);
    EXPECT_EQ(mirror().getName(), "たびびと");
    ASSERT_EQ(mirror().getUserZelvakInfoList().size(), 1u);
    EXPECT_EQ(mirror().getUserZelvakInfoList()[0]->getId(), 4) << "the chosen starter";
    const int stamina = mirror().getStamina();
    const int stones = mirror().getZelvakStones();
    // The paid draw further down costs 5 stones, so a player with fewer could not make it.
    EXPECT_GE(stones, 5);

    ASSERT_TRUE(FriendsAvailable::getInstance()->request(&r, 4, 1, 101));
    ASSERT_NO_FATAL_FAILURE(expectSuccess(r, 3));
    ASSERT_FALSE(mirror().getUserFriendInfoList().empty());
    // The stage request needs a helper, and the list that friends/available has just filled
    // provides one.
    const int helper = mirror().getUserFriendInfoList()[0]->getUserId();

    ASSERT_TRUE(QuestStage::getInstance()->request(&r, 5, 1, 101, mirror().getPartyId(), helper));
    ASSERT_NO_FATAL_FAILURE(expectSuccess(r, 4));
    // Holds what the stage answer brought: the challenge id and the encountered creatures, both
    // sent back with the result.
    QuestDataManager& quest = *QuestDataManager::getInstance();
    EXPECT_GT(quest.getStageChallengeId(), 0);
    EXPECT_LT(mirror().getStamina(), stamina) << "the stage's cost is paid";

    // The server goes down and comes back over the same database: the session and the quest hold.
    ASSERT_NO_FATAL_FAILURE(restartServer());
    const int money = mirror().getMoney();
    const int exp = mirror().getExp();
    // No login comes between the restart and this request, so it can succeed just if the new
    // server still accepts the old session.
    ASSERT_TRUE(QuestResult::getInstance()->request(&r, 6, quest.getStageChallengeId(), true,
                                                    quest.getEncountZelvakIDs()));
    ASSERT_NO_FATAL_FAILURE(expectSuccess(r, 5));
    EXPECT_GT(mirror().getMoney(), money);
    EXPECT_GT(mirror().getExp(), exp);
    EXPECT_NE(mirror().getDungeonStatusInfo(1), nullptr);

    // Counted after the quest result, which may itself have changed the creatures or stones.
    const std::size_t owned = mirror().getUserZelvakInfoList().size();
    const int stonesBeforeDraw = mirror().getZelvakStones();
    ASSERT_TRUE(GachaPaid::getInstance()->request(&r, 7, 2, 1));
    ASSERT_NO_FATAL_FAILURE(expectSuccess(r, 6));
    EXPECT_EQ(mirror().getUserZelvakInfoList().size(), owned + 1);
    EXPECT_EQ(mirror().getZelvakStones(), stonesBeforeDraw - 5);

    // Logged in again after a second restart, the same player sees the same state.
    const int moneyNow = mirror().getMoney();
    const int expNow = mirror().getExp();
    ASSERT_NO_FATAL_FAILURE(restartServer());
    ASSERT_TRUE(UserLogin::getInstance()->request(&login, 8));
    ASSERT_NO_FATAL_FAILURE(expectSuccess(login, 2, Outcome::LoginSucceeded));
    // The mirror still holds the values from before the restart, so the status is loaded again;
    // the checks below then compare what the database kept.
    ASSERT_TRUE(UserStatus::getInstance()->request(&r, 9));
    ASSERT_NO_FATAL_FAILURE(expectSuccess(r, 7));
    EXPECT_EQ(mirror().getUserId(), userId);
    EXPECT_EQ(mirror().getMoney(), moneyNow);
    EXPECT_EQ(mirror().getExp(), expNow);
    EXPECT_EQ(mirror().getUserZelvakInfoList().size(), owned + 1);
    EXPECT_EQ(mirror().getZelvakStones(), stonesBeforeDraw - 5);
}

}  // namespace
}  // namespace endpoint_test
