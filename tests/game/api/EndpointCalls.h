/*
 * Lists endpoint calls with fixed arguments, each paired with the fields the server should receive
 * for it. A test walks the list, passes its own Recorder to the stored function and waits for the
 * outcome there. The list is built on first use and then shared, so its entries keep no state of a
 * single test. The user/create, user/login and data_migration/migrate calls are not in it; the
 * fault tests run those three separately. An entry added here is also run under each fault of
 * EndpointFaultsTest.
 */
#pragma once

// Every endpoint called once with fixed arguments, and the `data` the server should receive.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/api/AccountEndpoints.h"
#include "game/api/CreatureEndpoints.h"
#include "game/api/QuestEndpoints.h"
#include "game/api/ShopEndpoints.h"
#include "game/api/SocialEndpoints.h"
#include "game/data/server/UserPartyInfo.h"
#include "tests/game/api/EndpointTestSupport.h"

namespace endpoint_test {

// The path is relative to /v1/, without a leading slash. The function returns whether the endpoint
// accepted the request, not whether the call succeeded. The map goes from field name to JSON text,
// so a string carries its quotes, as in "\"WELCOME\"", while numbers and booleans have none. An
// empty map means that no fields are expected.
struct SentCase {
    const char* path;
    std::function<bool(Recorder*)> request;
    std::map<std::string, std::string> data;
};

inline const std::vector<SentCase>& everyEndpointCall() {
    using namespace Fenwaro::API;
    // These are static because the party/define entry uses their addresses whenever a test runs
    // it, long after this function has returned. Static locals also need no capture in its lambda.
    // The three cover a party with one member, one with four and one with just a boss.
    static const Fenwaro::Data::UserPartyInfo first(1, 2, {3, -1, -1, -1});
    static const Fenwaro::Data::UserPartyInfo second(2, 3, {4, 5, 6, 10});
    static const Fenwaro::Data::UserPartyInfo third(3, 11, {-1, -1, -1, -1});
    // The 1 that follows the listener in each call is the caller's tag; it comes back with the
    // outcome and is not part of the expected data.
    static const std::vector<SentCase> calls = {
        {"coupon/consume",
         [](Recorder* l) { return CouponConsume::getInstance()->request(l, 1, "WELCOME"); },
         {{"coupon", "\"WELCOME\""}}},
        {"data_migration/confirm",
         [](Recorder* l) { return DataMigrationConfirm::getInstance()->request(l, 1, 3, "12345678"); },
         {{"user_id", "3"}, {"code", "\"12345678\""}}},
        {"data_migration/issue",
         [](Recorder* l) { return DataMigrationIssue::getInstance()->request(l, 1); },
         {}},
        {"friends/accept",
         [](Recorder* l) { return FriendsAccept::getInstance()->request(l, 1, 41, false); },
         {{"mail_id", "41"}, {"accept", "false"}}},
        {"friends/available",
         [](Recorder* l) { return FriendsAvailable::getInstance()->request(l, 1, 1, 101); },
         {{"dungeon_id", "1"}, {"stage_id", "101"}}},
        {"friends/delete",
         [](Recorder* l) { return FriendsDelete::getInstance()->request(l, 1, 88); },
         {{"friend_user_id", "88"}}},
        {"friends/request",
         [](Recorder* l) { return FriendsRequest::getInstance()->request(l, 1, 3); },
         {{"friend_user_id", "3"}}},
        {"friends/search",
         [](Recorder* l) { return FriendsSearch::getInstance()->request(l, 1, 4); },
         {{"friend_user_id", "4"}}},
        {"gacha/free",
         [](Recorder* l) { return GachaFree::getInstance()->request(l, 1, 1, 1); },
         {{"gacha_id", "1"}, {"count", "1"}}},
        {"gacha/paid",
         [](Recorder* l) { return GachaPaid::getInstance()->request(l, 1, 2, 10); },
         {{"gacha_id", "2"}, {"count", "10"}}},
        {"mail/delete",
         [](Recorder* l) { return MailDelete::getInstance()->request(l, 1, 77); },
         {{"mail_id", "77"}}},
        {"mail/read",
         [](Recorder* l) { return MailRead::getInstance()->request(l, 1, 78); },
         {{"mail_id", "78"}}},
        {"party/define",
         [](Recorder* l) {
             // The 2 is sent as party_id on its own, and the parties follow in the order given.
             // Empty slots are written out as -1, so each party has its four member fields,
             // numbered from 1 in the text though getMemberZelvakId() counts from 0.
             return PartyDefine::getInstance()->request(l, 1, 2, {&first, &second, &third});
         },
         {{"party_id", "2"},
          {"zelvak_parties",
           "[{\"party_id\":1,\"boss_zelvak_id\":2,\"member_zelvak_id_1\":3,\"member_zelvak_id_2\":-1,"
           "\"member_zelvak_id_3\":-1,\"member_zelvak_id_4\":-1},"
           "{\"party_id\":2,\"boss_zelvak_id\":3,\"member_zelvak_id_1\":4,\"member_zelvak_id_2\":5,"
           "\"member_zelvak_id_3\":6,\"member_zelvak_id_4\":10},"
           "{\"party_id\":3,\"boss_zelvak_id\":11,\"member_zelvak_id_1\":-1,\"member_zelvak_id_2\":-1,"
           "\"member_zelvak_id_3\":-1,\"member_zelvak_id_4\":-1}]"}}},
        {"quest/continue", [](Recorder* l) { return QuestContinue::getInstance()->request(l, 1); }, {}},
        {"quest/result",
         [](Recorder* l) {
             // The ids must keep their order: {3, 1} is expected as [3,1], not sorted.
             return QuestResult::getInstance()->request(l, 1, 9, true, {3, 1});
         },
         {{"stage_challenge_id", "9"}, {"is_victory", "true"}, {"encount_zelvak_ids", "[3,1]"}}},
        {"quest/stage",
         [](Recorder* l) { return QuestStage::getInstance()->request(l, 1, 1, 101, 2, 4); },
         {{"dungeon_id", "1"}, {"stage_id", "101"}, {"party_id", "2"}, {"helper_user_id", "4"}}},
        {"stone/friends", [](Recorder* l) { return StoneFriends::getInstance()->request(l, 1); }, {}},
        {"stone/stamina", [](Recorder* l) { return StoneStamina::getInstance()->request(l, 1); }, {}},
        {"stone/zelvak_box", [](Recorder* l) { return StoneZelvakBox::getInstance()->request(l, 1); }, {}},
        {"user/profile",
         [](Recorder* l) { return UserProfile::getInstance()->request(l, 1, "ナカバ", "hi"); },
         {{"name", "\"ナカバ\""}, {"introduce", "\"hi\""}}},
        {"user/status", [](Recorder* l) { return UserStatus::getInstance()->request(l, 1); }, {}},
        {"zelvak/evolve",
         [](Recorder* l) {
             // The base creature and the materials go into separate fields, so 10 must not turn up
             // in the material list.
             return ZelvakEvolve::getInstance()->request(l, 1, 10, {5, 6});
         },
         {{"base_user_zelvak_id", "10"}, {"material_user_zelvak_ids", "[5,6]"}}},
        {"zelvak/reinforce",
         [](Recorder* l) { return ZelvakReinforce::getInstance()->request(l, 1, 2, {11}); },
         {{"base_user_zelvak_id", "2"}, {"material_user_zelvak_ids", "[11]"}}},
        {"zelvak/sell",
         [](Recorder* l) {
             return ZelvakSell::getInstance()->request(l, 1, {5, 6});
         },
         {{"user_zelvak_ids", "[5,6]"}}},
    };
    return calls;
}

}  // namespace endpoint_test
