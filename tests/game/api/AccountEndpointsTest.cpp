// The account calls that decide success themselves, and the whole user status.
#include "game/api/AccountEndpoints.h"

#include "tests/game/api/EndpointTestSupport.h"

namespace endpoint_test {
namespace {

using namespace Fenwaro::API;
using devserver::MsgMap;

// Adds a reader for the UUID the client sent, so a test can compare it with the one kept in the
// preferences. A request returns true when the endpoint accepts it, and its outcome arrives later
// in a Recorder, so the checks on preferences and mirror have to come after waitFor().
class AccountEndpointsTest : public EndpointTest {
protected:
    // The `uuid` of `initial_user_data` in the latest user/create the server received.
    std::string sentCreateUuid() {
        // The field holds JSON text, so the value is found by searching for its key and taking the
        // 36 characters that a UUID with hyphens has. No create call, or no such key, gives an
        // empty string, which fails the length check in the test. The last call is the one wanted,
        // because a test may have sent refused attempts before it.
        const auto calls = mServer->api().receivedCalls("user/create");
        if (calls.empty()) return "";
        const std::string text = calls.back().dataFields.at("initial_user_data");
        const std::string key = "\"uuid\":\"";
        const auto at = text.find(key);
        return at == std::string::npos ? "" : text.substr(at + key.size(), 36);
    }
};

// The refused answers come before the good one because each round expects the id -1 and the empty
// UUID of an account that was never stored. After the successful request that no longer holds.
TEST_F(AccountEndpointsTest, UserCreateStoresTheAccountOnlyWhenTheAnswerNamesIt) {
    struct Case {
        const char* what;
        int status;
        std::string body;
    };
    // Each answer has HTTP status 200, so the failure has to come from reading the body. In the
    // last one 0xc1 is a byte that MessagePack never uses, and the length 2 is given because a
    // plain C string would end at the zero byte.
    const std::vector<Case> failures = {
        {"a user without an id", 200,
         answerBody(MsgMap(mZone).set("user", MsgMap(mZone).setText("name", "x").object()).object())},
        {"no user at all", 200, answerBody(MsgMap(mZone).object())},
        {"a body that is not MessagePack", 200, std::string("\xc1\x00", 2)},
    };
    for (const auto& c : failures) {
        SCOPED_TRACE(c.what);
        answerOnce("user/create", c.status, c.body);
        // A new Recorder in each round starts counting at zero, so calls[0] belongs to this
        // round's request.
        Recorder caller;
        ASSERT_TRUE(UserCreate::getInstance()->request(&caller, 3, "しんき", "はじめまして", 1));
        ASSERT_TRUE(waitFor(caller, 1));
        EXPECT_EQ(caller.calls[0].outcome, Outcome::Failed);
        EXPECT_EQ(caller.calls[0].tag, 3);
        EXPECT_FALSE(UserCreate::getInstance()->isPending());
        EXPECT_EQ(prefs()->getUserID(), -1);
        EXPECT_EQ(prefs()->getUserUUID(), "");
    }

    Recorder caller;
    ASSERT_TRUE(UserCreate::getInstance()->request(&caller, 4, "しんき", "はじめまして", 1));
    ASSERT_TRUE(waitFor(caller, 1));
    ASSERT_EQ(caller.calls[0].outcome, Outcome::Succeeded);
    // The UUID goes out with the request and the id comes back in the answer, so the stored UUID
    // is compared with the one sent.
    const std::string uuid = sentCreateUuid();
    EXPECT_EQ(uuid.size(), 36u);
    EXPECT_EQ(prefs()->getUserUUID(), uuid);
    EXPECT_GT(prefs()->getUserID(), 4) << "a new account after the seeded players";
    EXPECT_NE(prefs()->getUserUUID(), fixtureUuid(1));
    const auto sent = mServer->api().receivedCalls("user/create").back().dataFields.at("initial_user_data");
    EXPECT_NE(sent.find("\"name\":\"しんき\""), std::string::npos) << sent;
    EXPECT_NE(sent.find("\"zelvak_id\":1"), std::string::npos) << sent;

    // The stored UUID logs the new account in.
    Recorder login;
    ASSERT_TRUE(UserLogin::getInstance()->request(&login, 5));
    ASSERT_TRUE(waitFor(login, 1));
    EXPECT_EQ(login.calls[0].outcome, Outcome::LoginSucceeded);
    // dataFields keeps each value as JSON text, hence the quotes added around a string.
    EXPECT_EQ(mServer->api().receivedCalls("user/login").back().dataFields.at("uuid"), "\"" + uuid + "\"");
}

TEST_F(AccountEndpointsTest, UserLoginStoresTheSessionTheAnswerCarriesAndFailsWithoutOne) {
    loginAs(2);
    const std::string session = prefs()->getSessionID();
    ASSERT_FALSE(session.empty());

    struct Case {
        const char* what;
        int status;
        std::string body;
        std::string storedAfter;
    };
    // The stored session is not reset between rounds, so the order counts: the two answers that
    // keep it must come before the two that clear it. With status 200 the answer decides about the
    // session, and a session_id of 123, a number and not text, leaves an empty one.
    const std::vector<Case> cases = {
        {"an authentication failure keeps the old session", 401, answerBody(MsgMap(mZone).object()), session},
        {"a server error keeps it too", 500, answerBody(MsgMap(mZone).object()), session},
        {"a numeric session id", 200, answerBody(MsgMap(mZone).setInt("session_id", 123).object()), ""},
        {"no session id", 200, answerBody(MsgMap(mZone).object()), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answerOnce("user/login", c.status, c.body);
        Recorder caller;
        ASSERT_TRUE(UserLogin::getInstance()->request(&caller, 8));
        ASSERT_TRUE(waitFor(caller, 1));
        // A 401 gives LoginFailed here too, not the AuthFailed that other endpoints report for it.
        EXPECT_EQ(caller.calls[0].outcome, Outcome::LoginFailed);
        EXPECT_EQ(caller.calls[0].tag, 8);
        EXPECT_FALSE(UserLogin::getInstance()->isPending());
        EXPECT_EQ(prefs()->getSessionID(), c.storedAfter);
    }
}

// Plays both devices in one process: player 2 has a code issued and reads it from the operator
// mail, then the preferences are emptied to stand for the new device, which confirms the code and
// migrates with it.
TEST_F(AccountEndpointsTest, AMigratedAccountIsStoredUnderTheNewUuidAndSkipsTheTutorial) {
    loginAs(2);
    Recorder issuer;
    ASSERT_TRUE(DataMigrationIssue::getInstance()->request(&issuer, 1));
    ASSERT_TRUE(waitFor(issuer, 1));
    ASSERT_EQ(issuer.calls[0].outcome, Outcome::Succeeded);
    ASSERT_TRUE(UserStatus::getInstance()->request(&issuer, 2));
    ASSERT_TRUE(waitFor(issuer, 2));
    std::string code;
    // find() and substr() count bytes, so the step past the full-width colon is its size in UTF-8,
    // 3 bytes and not 1: a colon at byte 21 puts the code at bytes 24 to 33. Mails without the
    // marker text or a colon are passed over, and of several matches the last in the list wins.
    // With no match, the length check below stops the test.
    for (const auto& mail : mirror().getOperatorMailInfoList()) {
        const std::string& text = mail->getContents();
        const auto at = text.find("：");
        if (text.find("機種変更コード") != std::string::npos && at != std::string::npos)
            code = text.substr(at + std::string("：").size(), 10);
    }
    ASSERT_EQ(code.size(), 10u);

    // The new device knows nothing yet.
    ASSERT_TRUE(prefs()->saveUserID(-1));
    // Values left over from the first device could let the checks below pass without the migration
    // storing anything.
    ASSERT_TRUE(prefs()->saveUserUUID(""));
    ASSERT_TRUE(prefs()->saveSessionID(""));
    ASSERT_TRUE(prefs()->saveTutorialProgressFlag(0));

    Recorder caller;
    ASSERT_TRUE(DataMigrationConfirm::getInstance()->request(&caller, 1, 2, code));
    ASSERT_TRUE(waitFor(caller, 1));
    EXPECT_EQ(caller.calls[0].outcome, Outcome::Succeeded);
    EXPECT_EQ(prefs()->getUserID(), -1) << "confirming stores nothing";

    // A success without an id is a failure and stores nothing.
    answerOnce("data_migration/migrate", 200,
               answerBody(MsgMap(mZone).set("user", MsgMap(mZone).object()).object()));
    // A dummy code will do, because the prepared answer replaces the server's own. The request is
    // still recorded, which is why two are expected below.
    ASSERT_TRUE(DataMigrationMigrate::getInstance()->request(&caller, 2, 2, "0000000000"));
    ASSERT_TRUE(waitFor(caller, 2));
    EXPECT_EQ(caller.calls[1].outcome, Outcome::Failed);
    EXPECT_EQ(prefs()->getUserID(), -1);
    EXPECT_EQ(prefs()->getUserUUID(), "");
    EXPECT_EQ(prefs()->getTutorialProgressFlag(), 0);

    // One Recorder serves confirm, the failed attempt and this one, so their results are calls[0],
    // calls[1] and calls[2], and waitFor() takes the running total.
    ASSERT_TRUE(DataMigrationMigrate::getInstance()->request(&caller, 3, 2, code));
    ASSERT_TRUE(waitFor(caller, 3));
    ASSERT_EQ(caller.calls[2].outcome, Outcome::Succeeded);
    const auto sent = mServer->api().receivedCalls("data_migration/migrate");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[0].dataFields.at("uuid"), sent[1].dataFields.at("uuid")) << "a new UUID for each request";
    EXPECT_EQ(sent[1].dataFields.at("user_id"), "2");
    EXPECT_EQ(sent[1].dataFields.at("code"), "\"" + code + "\"");
    EXPECT_EQ(prefs()->getUserID(), 2);
    EXPECT_EQ("\"" + prefs()->getUserUUID() + "\"", sent[1].dataFields.at("uuid"));
    EXPECT_NE(prefs()->getUserUUID(), fixtureUuid(2));
    // The flag was set to 0 above and was still 0 after the failed attempt, so the 9 comes from
    // this success.
    EXPECT_EQ(prefs()->getTutorialProgressFlag(), 9);

    Recorder login;
    ASSERT_TRUE(UserLogin::getInstance()->request(&login, 4));
    ASSERT_TRUE(waitFor(login, 1));
    EXPECT_EQ(login.calls[0].outcome, Outcome::LoginSucceeded) << "the account now answers to the new UUID";
}

TEST_F(AccountEndpointsTest, UserStatusReplacesTheWholeMirror) {
    loginAs(2);
    Recorder caller;
    ASSERT_TRUE(UserStatus::getInstance()->request(&caller, 6));
    ASSERT_TRUE(waitFor(caller, 1));
    ASSERT_EQ(caller.calls[0].outcome, Outcome::Succeeded);
    EXPECT_EQ(mirror().getUserId(), 2);
    EXPECT_EQ(mirror().getName(), "ナカバ");
    EXPECT_EQ(mirror().getMoney(), 48000);
    EXPECT_EQ(mirror().getZelvakStones(), 24) << "23 and the first login of the day";
    EXPECT_EQ(mirror().getUserZelvakInfoList().size(), 7u);
    EXPECT_EQ(mirror().getUserPartyInfoList().size(), 2u);
    EXPECT_EQ(mirror().getUserMailInfoList().size(), 1u);
    EXPECT_FALSE(mirror().getUserFriendInfoList().empty());
    EXPECT_FALSE(mirror().getOperatorMailInfoList().empty());
    EXPECT_GT(mirror().getStamina(), 0);

    // The profile call patches the user and leaves the creatures alone.
    ASSERT_TRUE(UserProfile::getInstance()->request(&caller, 7, "アラタ", "よろしく"));
    ASSERT_TRUE(waitFor(caller, 2));
    ASSERT_EQ(caller.calls[1].outcome, Outcome::Succeeded);
    EXPECT_EQ(mirror().getName(), "アラタ");
    EXPECT_EQ(mirror().getIntroduce(), "よろしく");
    // Compared with the 7 loaded above: a profile answer handled like a whole status could lose
    // the creatures.
    EXPECT_EQ(mirror().getUserZelvakInfoList().size(), 7u);
}

}  // namespace
}  // namespace endpoint_test
