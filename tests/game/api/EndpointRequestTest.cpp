// What each endpoint sends, and the slot rules every endpoint shares.
#include <functional>

#include "game/api/CreatureEndpoints.h"
#include "game/api/QuestEndpoints.h"
#include "game/api/ShopEndpoints.h"
#include "game/api/SocialEndpoints.h"
#include "game/data/server/UserPartyInfo.h"
#include "tests/game/api/EndpointCalls.h"

namespace endpoint_test {
namespace {

using namespace Fenwaro::API;
using devserver::MsgMap;
using Fields = std::map<std::string, std::string>;

class EndpointRequestTest : public EndpointTest {};

// The argument table is everyEndpointCall(); a case carries the path, the call itself and the data
// fields the server should have received as text.
TEST_F(EndpointRequestTest, EachEndpointSendsItsArgumentsUnderItsKeys) {
    loginAs(2);
    const std::vector<SentCase>& cases = everyEndpointCall();
    // A refused call would never complete, so every case waits for its own answer before the next
    // is sent. The Recorder lives for one pass only and must outlast its call.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Recorder caller;
        ASSERT_TRUE(c.request(&caller));
        ASSERT_TRUE(waitFor(caller, 1));
        // receivedData also expects exactly one recorded call, so a path listed twice, or one
        // already called by the login, fails here.
        EXPECT_EQ(receivedData(c.path), c.data);
        const auto calls = mServer->api().receivedCalls(c.path);
        ASSERT_FALSE(calls.empty());
        EXPECT_TRUE(calls.back().dataIsMap);
    }
}

TEST_F(EndpointRequestTest, AFailedCallReachesTheCallerAsItCameAndFreesTheEndpoint) {
    loginAs(2);
    struct Case {
        const char* what;
        devserver::DevServer::Hook hook;
        Outcome outcome;
    };
    devserver::DevServer::Hook unauthorized;
    unauthorized.status = 401;
    devserver::DevServer::Hook broken;
    broken.status = 500;
    devserver::DevServer::Hook dropped;
    dropped.drop = true;
    devserver::DevServer::Hook truncated;
    truncated.truncate = true;
    const std::vector<Case> cases = {
        {"401", unauthorized, Outcome::AuthFailed},
        {"500", broken, Outcome::Failed},
        {"a dropped connection", dropped, Outcome::Failed},
        {"a truncated body", truncated, Outcome::Failed},
    };
    // The case is copied because its hook is changed below: times = 1 limits the fault to one
    // answer, so the second request of the pass meets the normal reply.
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        c.hook.times = 1;
        mServer->setHook("/v1/user/status", c.hook);
        Recorder caller;
        ASSERT_TRUE(UserStatus::getInstance()->request(&caller, 12));
        ASSERT_TRUE(waitFor(caller, 1));
        EXPECT_EQ(caller.calls[0].outcome, c.outcome);
        EXPECT_EQ(caller.calls[0].tag, 12);
        // A slot still held after a failure would make the next request return false.
        EXPECT_FALSE(UserStatus::getInstance()->isPending());

        ASSERT_TRUE(UserStatus::getInstance()->request(&caller, 13)) << "the next call goes through";
        ASSERT_TRUE(waitFor(caller, 2));
        EXPECT_EQ(caller.calls[1].outcome, Outcome::Succeeded);
    }
}

TEST_F(EndpointRequestTest, ACompletionWithNoCallerPendingIsDropped) {
    loginAs(2);
    ASSERT_NO_FATAL_FAILURE(loadStatus());
    const int money = mirror().getMoney();
    // A well-formed answer that sets money to 1: if a completion without a caller were applied,
    // the balance compared below would move.
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> pk(buffer);
    pk.pack(MsgMap(mZone)
                .set("data", MsgMap(mZone).set("user", MsgMap(mZone).setInt("money", 1).object()).object())
                .object());
    engine::HttpResponse late(nullptr, true, 200, std::string(buffer.data(), buffer.size()), "");

    // loginAs and loadStatus both waited for their completions, so no caller is pending in these
    // endpoints. The callbacks are invoked directly, with no request behind them.
    UserStatus::getInstance()->onAPIRequestSucceeded(1, &late);
    UserStatus::getInstance()->onAPIRequestFailed(1, &late);
    UserStatus::getInstance()->onAPIRequestAuthFailed(1, &late);
    MailRead::getInstance()->onAPIRequestSucceeded(1, &late);
    UserCreate::getInstance()->onAPIRequestSucceeded(1, &late);
    UserLogin::getInstance()->onAPIRequestSucceeded(1, &late);
    EXPECT_EQ(mirror().getMoney(), money);
    // The create and login callbacks got the same answer; the stored user id shows that neither
    // saved anything from it.
    EXPECT_EQ(prefs()->getUserID(), 2);

    // Without a caller there is nobody to hear the answer: refused before anything is sent.
    EXPECT_FALSE(UserStatus::getInstance()->request(nullptr, 1));
    EXPECT_FALSE(UserLogin::getInstance()->request(nullptr, 1));
    // The one call is the one made by loadStatus.
    EXPECT_EQ(mServer->api().receivedCalls("user/status").size(), 1u);
    // The stray auth failure above must not sign the player out.
    EXPECT_FALSE(prefs()->getSessionID().empty());
}

}  // namespace
}  // namespace endpoint_test
