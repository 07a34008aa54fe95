// Every endpoint under each of the server's failures: the caller hears the failure it should, the
// endpoint is free again and the next call goes through.
#include <vector>

#include "tests/game/api/EndpointCalls.h"

namespace endpoint_test {
namespace {

using namespace Fenwaro::API;

// Sets a server fault for one path, sends a request into it and compares the outcome with the one
// listed for that fault. Both tests draw on the same list from faults().
class EndpointFaultsTest : public EndpointTest {
protected:
    // The outcome is what ordinary endpoints report. Login reports LoginFailed instead, so its
    // check leaves this field aside.
    struct Fault {
        const char* what;
        devserver::DevServer::Hook hook;
        Outcome outcome;
    };

    std::vector<Fault> faults() const {
        std::vector<Fault> out;
        auto add = [&](const char* what, Outcome outcome, auto&& set) {
            devserver::DevServer::Hook hook;
            // Set before set(hook) runs, so that a setter can replace it, as the dropped
            // connection does. A limited count lets the fault wear off, and the request after it
            // gets a normal answer.
            hook.times = 1;
            set(hook);
            out.push_back({what, hook, outcome});
        };
        add("HTTP 401", Outcome::AuthFailed, [](auto& h) { h.status = 401; });
        // The HTTP status alone would give Failed, as the plain 500 below does. The 401 in the
        // body's header takes precedence and makes it AuthFailed.
        add("401 in the header of a 500", Outcome::AuthFailed, [&](auto& h) {
            h.status = 500;
            h.body = headerOnly(401);
        });
        add("409", Outcome::Failed, [](auto& h) { h.status = 409; });
        add("503", Outcome::Failed, [](auto& h) { h.status = 503; });
        add("500", Outcome::Failed, [](auto& h) { h.status = 500; });
        // Twice: the HTTP client sends again once on a fresh connection when a kept-alive one was
        // closed before any answer.
        add("a dropped connection", Outcome::Failed, [](auto& h) {
            h.drop = true;
            // The count has to match the number of sends: with 3, one drop would be left over for
            // the next request in the test.
            h.times = 2;
        });
        add("a truncated body", Outcome::Failed, [](auto& h) { h.truncate = true; });
        add("a malformed 500 body", Outcome::Failed, [](auto& h) {
            h.status = 500;
            h.corrupt = true;
        });
        return out;
    }

    // Packs the map {"header": {"status": n}}. Each pack_map(1) is followed by one key and its
    // value, and the inner map is the value of the outer key.
    static std::string headerOnly(int status) {
        msgpack::sbuffer buffer;
        msgpack::packer<msgpack::sbuffer> pk(buffer);
        pk.pack_map(1);
        pk.pack(std::string("header"));
        pk.pack_map(1);
        pk.pack(std::string("status"));
        pk.pack(status);
        return std::string(buffer.data(), buffer.size());
    }
};

// Player 2 stays logged in for the whole run, including after the 401 faults. With 24 calls and 8
// faults there are 192 rounds of two requests each.
TEST_F(EndpointFaultsTest, EveryEndpointUnderEveryFaultFailsAsItShouldAndIsFreedForTheNextCall) {
    loginAs(2);
    for (const SentCase& call : everyEndpointCall()) {
        for (const Fault& fault : faults()) {
            SCOPED_TRACE(std::string(call.path) + " under " + fault.what);
            mServer->setHook("/v1/" + std::string(call.path), fault.hook);
            Recorder caller;
            ASSERT_TRUE(call.request(&caller));
            ASSERT_TRUE(waitFor(caller, 1));
            // waitFor() has seen the first report; this makes sure that the caller was not told
            // twice.
            ASSERT_EQ(caller.calls.size(), 1u);
            EXPECT_EQ(caller.calls[0].outcome, fault.outcome);

            // Nothing stays taken: the same endpoint is accepted again and its answer arrives.
            Recorder next;
            // Just the arrival of an answer is checked, not its outcome, since the server may
            // refuse by its own rules, for example when stamina is already full.
            ASSERT_TRUE(call.request(&next)) << "the next call goes through";
            ASSERT_TRUE(waitFor(next, 1));
        }
    }
}

TEST_F(EndpointFaultsTest, TheAccountCallsThatDecideForThemselvesFailTheSameWay) {
    for (const Fault& fault : faults()) {
        SCOPED_TRACE(fault.what);
        // Each round starts from the same known UUID. The check after the migration then shows
        // that neither create nor migrate has replaced it, and the login has an account to name.
        ASSERT_TRUE(prefs()->saveUserUUID(fixtureUuid(2)));
        const int userId = prefs()->getUserID();

        mServer->setHook("/v1/user/create", fault.hook);
        Recorder create;
        ASSERT_TRUE(UserCreate::getInstance()->request(&create, 1, "ナカバ", "", 1));
        ASSERT_TRUE(waitFor(create, 1));
        EXPECT_EQ(create.calls[0].outcome, fault.outcome);
        EXPECT_EQ(prefs()->getUserID(), userId) << "nothing stored on a failure";
        EXPECT_FALSE(UserCreate::getInstance()->isPending());

        mServer->setHook("/v1/data_migration/migrate", fault.hook);
        Recorder migrate;
        ASSERT_TRUE(DataMigrationMigrate::getInstance()->request(&migrate, 1, 3, "1234567890"));
        ASSERT_TRUE(waitFor(migrate, 1));
        EXPECT_EQ(migrate.calls[0].outcome, fault.outcome);
        EXPECT_EQ(prefs()->getUserUUID(), fixtureUuid(2)) << "the stored UUID stays";
        EXPECT_FALSE(DataMigrationMigrate::getInstance()->isPending());

        mServer->setHook("/v1/user/login", fault.hook);
        Recorder login;
        ASSERT_TRUE(UserLogin::getInstance()->request(&login, 1));
        ASSERT_TRUE(waitFor(login, 1));
        // Login has one failure outcome for each of the faults, so fault.outcome is not used here.
        EXPECT_EQ(login.calls[0].outcome, Outcome::LoginFailed);
        EXPECT_FALSE(UserLogin::getInstance()->isPending());
    }
    // And afterwards the account logs in as usual.
    ASSERT_NO_FATAL_FAILURE(loginAs(2));
}

}  // namespace
}  // namespace endpoint_test
