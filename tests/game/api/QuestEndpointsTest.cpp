// A quest over loopback: the helper list, the stage with its interruption files, and the result.
#include "game/api/QuestEndpoints.h"

#include "game/api/ShopEndpoints.h"
#include "game/api/SocialEndpoints.h"
#include "game/data/quest/QuestDataManager.h"
#include "tests/game/api/EndpointTestSupport.h"

namespace endpoint_test {
namespace {

using namespace Fenwaro::API;
using Fenwaro::Data::Server::QuestDataManager;

class QuestEndpointsTest : public EndpointTest {
protected:
    static QuestDataManager& quest() { return *QuestDataManager::getInstance(); }

    // Helpers for dungeon 1, stage 101, then the stage with the first helper offered.
    void startQuest(Recorder& caller) {
        ASSERT_TRUE(FriendsAvailable::getInstance()->request(&caller, 1, 1, 101));
        // The size is read before the app is pumped, so this waits for one completion more than
        // there are now, whatever the recorder already holds.
        ASSERT_TRUE(waitFor(caller, caller.calls.size() + 1));
        ASSERT_EQ(caller.calls.back().outcome, Outcome::Succeeded);
        // Takes the first id in the mirror's list, which the helper answer has just filled. An id
        // chosen earlier in the same test is kept.
        for (const auto& f : mirror().getUserFriendInfoList())
            if (mHelper == -1) mHelper = f->getUserId();
        ASSERT_NE(mHelper, -1);
        ASSERT_TRUE(QuestStage::getInstance()->request(&caller, 2, 1, 101, 1, mHelper));
        ASSERT_TRUE(waitFor(caller, caller.calls.size() + 1));
        ASSERT_EQ(caller.calls.back().outcome, Outcome::Succeeded);
    }

    // User id of the helper taken along on the stage, -1 until startQuest has picked one. The busy
    // tests reuse it to send further stage requests.
    int mHelper = -1;
};

TEST_F(QuestEndpointsTest, TheHelperListAndTheStageAreSavedAsReceivedAndFillTheQuest) {
    loginAs(2);
    Recorder caller;
    ASSERT_NO_FATAL_FAILURE(startQuest(caller));
    // The decrypted files must match the bodies byte for byte; decoding to equal values would not
    // be enough.
    EXPECT_EQ(savedBody(Fenwaro::InterruptionDataPath::QuestHelperListDataPath), caller.calls[0].body);
    EXPECT_EQ(savedBody(Fenwaro::InterruptionDataPath::QuestDataPath), caller.calls[1].body);
    // Two empty strings would also compare equal, so the stage body has to hold something.
    EXPECT_FALSE(caller.calls[1].body.empty());

    EXPECT_GT(quest().getStageChallengeId(), 0);
    EXPECT_EQ(quest().getDungeonId(), 1);
    EXPECT_EQ(quest().getStageId(), 101);
    ASSERT_NE(quest().getQuestInfo(), nullptr);
    EXPECT_FALSE(quest().getQuestInfo()->getBattles().empty());
    EXPECT_NE(quest().getHelperInfo(), nullptr);
}

TEST_F(QuestEndpointsTest, AWonQuestPaysOutIntoTheMirror) {
    loginAs(2);
    Recorder caller;
    ASSERT_NO_FATAL_FAILURE(startQuest(caller));
    // Read after the stage has started, so the gains measured below belong to the result alone.
    const int moneyBefore = mirror().getMoney();
    const int expBefore = mirror().getExp();
    // The challenge id came with the stage answer and tells the server which run is being
    // finished.
    ASSERT_TRUE(QuestResult::getInstance()->request(&caller, 3, quest().getStageChallengeId(), true,
                                                    quest().getEncountZelvakIDs()));
    ASSERT_TRUE(waitFor(caller, 3));
    ASSERT_EQ(caller.calls[2].outcome, Outcome::Succeeded);
    EXPECT_GT(mirror().getMoney(), moneyBefore);
    EXPECT_GT(mirror().getExp(), expBefore);
    EXPECT_NE(mirror().getDungeonStatusInfo(1), nullptr);

    // The same result again is refused by the server; the mirror keeps what it had.
    const int moneyAfter = mirror().getMoney();
    ASSERT_TRUE(QuestResult::getInstance()->request(&caller, 4, quest().getStageChallengeId(), true, {}));
    ASSERT_TRUE(waitFor(caller, 4));
    EXPECT_EQ(caller.calls[3].outcome, Outcome::Failed);
    EXPECT_EQ(mirror().getMoney(), moneyAfter);
}

TEST_F(QuestEndpointsTest, AStageRefusedByTheRequesterStillEmptiesTheQuest) {
    loginAs(2);
    Recorder caller;
    ASSERT_NO_FATAL_FAILURE(startQuest(caller));
    const int challenge = quest().getStageChallengeId();
    ASSERT_GT(challenge, 0);

    // The endpoint itself busy: nothing happens.
    delayOnce("quest/stage", 300ms);
    // The stage answer is held back for 300 ms, so the first request is still pending while the
    // second is tried.
    Recorder first;
    ASSERT_TRUE(QuestStage::getInstance()->request(&first, 5, 1, 101, 1, mHelper));
    EXPECT_EQ(quest().getStageChallengeId(), 0) << "emptied as it sends";
    Recorder second;
    EXPECT_FALSE(QuestStage::getInstance()->request(&second, 8, 1, 101, 1, mHelper))
        << "one caller at a time";
    ASSERT_TRUE(waitFor(first, 1));
    EXPECT_TRUE(second.calls.empty()) << "the answer reaches the first caller only";
    ASSERT_EQ(first.calls[0].outcome, Outcome::Succeeded);
    // The late answer has filled the quest again, which gives the next part something to empty.
    ASSERT_GT(quest().getStageChallengeId(), 0);

    delayOnce("user/status", 300ms);
    // Now the stage endpoint is free and another endpoint occupies the shared requester, so the
    // refusal comes from one level further down.
    Recorder other;
    ASSERT_TRUE(UserStatus::getInstance()->request(&other, 6));
    Recorder refused;
    EXPECT_FALSE(QuestStage::getInstance()->request(&refused, 7, 1, 101, 1, mHelper));
    EXPECT_EQ(quest().getStageChallengeId(), 0) << "the requester refused, the quest is emptied all the same";
    // No completion follows a refused request, so a slot kept here would never be released and
    // would block later stages.
    EXPECT_FALSE(QuestStage::getInstance()->isPending());
    ASSERT_TRUE(waitFor(other, 1));
    EXPECT_TRUE(refused.calls.empty());
}

TEST_F(QuestEndpointsTest, StonesContinueTheQuestAndRefillStamina) {
    loginAs(2);
    Recorder caller;
    // loadStatus records into its own Recorder, so the caller's numbering still starts with the
    // two calls of startQuest. The full status also has to be there before stones and stamina are
    // compared.
    ASSERT_NO_FATAL_FAILURE(loadStatus());
    ASSERT_NO_FATAL_FAILURE(startQuest(caller));
    const int stones = mirror().getZelvakStones();
    ASSERT_TRUE(QuestContinue::getInstance()->request(&caller, 9));
    ASSERT_TRUE(waitFor(caller, 3));
    ASSERT_EQ(caller.calls[2].outcome, Outcome::Succeeded);
    // Continuing costs one stone.
    EXPECT_EQ(mirror().getZelvakStones(), stones - 1);

    // With stamina already full, the last comparison would hold even if the refill did nothing.
    ASSERT_LT(mirror().getStamina(), mirror().getMaxStamina()) << "the stage took stamina";
    ASSERT_TRUE(StoneStamina::getInstance()->request(&caller, 10));
    ASSERT_TRUE(waitFor(caller, 4));
    ASSERT_EQ(caller.calls[3].outcome, Outcome::Succeeded);
    // Counted from the amount before both purchases: one stone for continuing and one for the
    // refill.
    EXPECT_EQ(mirror().getZelvakStones(), stones - 2);
    EXPECT_EQ(mirror().getStamina(), mirror().getMaxStamina());
}

}  // namespace
}  // namespace endpoint_test
