// Friends and mail over loopback: what each success leaves in the mirror, and the remembered mail id.
#include "game/api/SocialEndpoints.h"

#include "tests/game/api/EndpointTestSupport.h"

namespace endpoint_test {
namespace {

using namespace Fenwaro::API;

class SocialEndpointsTest : public EndpointTest {
protected:
    // Null means the user is not in the list. The pointer belongs to the mirror's list, so it
    // should be fetched again after an answer that may change it. Being listed is not proof of
    // friendship by itself, which is why isFriend is asked separately.
    static const Fenwaro::Data::UserFriendInfo* friendOf(int userId) {
        for (const auto& f : mirror().getUserFriendInfoList())
            if (f->getUserId() == userId) return f.get();
        return nullptr;
    }
    static bool hasUserMail(int mailId) {
        for (const auto& m : mirror().getUserMailInfoList())
            if (m->getMailId() == mailId) return true;
        return false;
    }
};

TEST_F(SocialEndpointsTest, AnAcceptRefusedAtTheRequesterStillSetsTheMailIdAndTheNextAcceptUsesItsOwn) {
    loginAs(2);
    ASSERT_NO_FATAL_FAILURE(loadStatus());
    // Mail 1 is there and player 4 is not listed yet, so both changes checked at the end come from
    // the accept.
    ASSERT_TRUE(hasUserMail(1));
    ASSERT_EQ(friendOf(4), nullptr);

    delayOnce("user/status", 300ms);
    // The delayed status call occupies the requester, which makes it refuse the accept that
    // follows.
    Recorder busy;
    ASSERT_TRUE(UserStatus::getInstance()->request(&busy, 1));
    Recorder refused;
    // Mail 99 differs from the mail accepted later: if this id were carried over, mail 1 would
    // still be in the mirror at the end.
    EXPECT_FALSE(FriendsAccept::getInstance()->request(&refused, 2, 99, true));
    EXPECT_FALSE(FriendsAccept::getInstance()->isPending());
    // The requester has to be free again before the real accept is sent.
    ASSERT_TRUE(waitFor(busy, 1));

    Recorder caller;
    ASSERT_TRUE(FriendsAccept::getInstance()->request(&caller, 3, 1, true));
    ASSERT_TRUE(waitFor(caller, 1));
    ASSERT_EQ(caller.calls[0].outcome, Outcome::Succeeded);
    EXPECT_FALSE(hasUserMail(1)) << "the mail of this request is gone";
    ASSERT_NE(friendOf(4), nullptr);
    EXPECT_TRUE(friendOf(4)->isFriend());
    EXPECT_TRUE(refused.calls.empty());
}

TEST_F(SocialEndpointsTest, ReadingAndDeletingOperatorMailMarkTheRememberedMail) {
    loginAs(2);
    ASSERT_NO_FATAL_FAILURE(loadStatus());
    const std::size_t creatures = mirror().getUserZelvakInfoList().size();
    ASSERT_NE(mirror().getOperatorMailInfo(2), nullptr);
    // Status 0 is the state before reading; the steps below move one mail to 1 by reading and
    // another to 2 by deleting.
    ASSERT_EQ(mirror().getOperatorMailInfo(2)->getStatus(), 0);

    Recorder caller;
    ASSERT_TRUE(MailRead::getInstance()->request(&caller, 1, 2));
    ASSERT_TRUE(waitFor(caller, 1));
    ASSERT_EQ(caller.calls[0].outcome, Outcome::Succeeded);
    EXPECT_EQ(mirror().getOperatorMailInfo(2)->getStatus(), 1);
    ASSERT_EQ(mirror().getUserZelvakInfoList().size(), creatures + 1) << "the mail's creature";
    // The new creature is appended, so it is looked up at the end of the list.
    EXPECT_EQ(mirror().getUserZelvakInfoList().back()->getId(), 27);

    // A different mail from the one just read: if id 2 were still remembered, the deletion would
    // mark the wrong mail. That is why both are checked afterwards.
    ASSERT_TRUE(MailDelete::getInstance()->request(&caller, 2, 3));
    ASSERT_TRUE(waitFor(caller, 2));
    ASSERT_EQ(caller.calls[1].outcome, Outcome::Succeeded);
    // A deleted operator mail stays in the mirror with a new status and is not removed.
    EXPECT_EQ(mirror().getOperatorMailInfo(3)->getStatus(), 2);
    EXPECT_EQ(mirror().getOperatorMailInfo(2)->getStatus(), 1);
}

TEST_F(SocialEndpointsTest, DeletingAFriendRemovesThemAndASearchLeavesTheListAlone) {
    loginAs(2);
    ASSERT_NO_FATAL_FAILURE(loadStatus());
    ASSERT_NE(friendOf(3), nullptr);

    Recorder caller;
    ASSERT_TRUE(FriendsSearch::getInstance()->request(&caller, 1, 4));
    ASSERT_TRUE(waitFor(caller, 1));
    ASSERT_EQ(caller.calls[0].outcome, Outcome::Succeeded);
    // The search succeeded for player 4, yet its answer must not add them to the friends.
    EXPECT_EQ(friendOf(4), nullptr);
    const auto sent = receivedData("friends/search");
    // The server hands the fields over as text, so the number 4 is compared with "4".
    EXPECT_EQ(sent.at("friend_user_id"), "4");

    ASSERT_TRUE(FriendsDelete::getInstance()->request(&caller, 2, 3));
    ASSERT_TRUE(waitFor(caller, 2));
    ASSERT_EQ(caller.calls[1].outcome, Outcome::Succeeded);
    EXPECT_EQ(friendOf(3), nullptr);
}

}  // namespace
}  // namespace endpoint_test
