/*
 * Builds the requests that define parties and evolve, reinforce or sell owned creatures. Each one
 * checks that its call is not pending, turns ids or party objects into value maps and sends them.
 * What a success changes is set by the writer steps in the constructor, so a request itself alters
 * no local data. Id lists go through toValueVector, which the quest endpoints provide.
 */
#include "game/api/CreatureEndpoints.h"

#include "game/api/QuestEndpoints.h"
#include "game/data/server/DataWriter.h"
#include "game/data/server/UserPartyInfo.h"

namespace Fenwaro::API {

using Data::Server::DataWriter;
using engine::ValueMap;

namespace {

// Shared by evolve and reinforce. Base 10 with materials 11 and 12 gives {"base_user_zelvak_id":
// 10, "material_user_zelvak_ids": [11, 12]}. An empty list or a base repeated among the materials
// is sent as given.
ValueMap baseAndMaterials(int baseUserZelvakId, const std::vector<int>& materialUserZelvakIds) {
    return ValueMap{{"base_user_zelvak_id", baseUserZelvakId},
                    {"material_user_zelvak_ids", toValueVector(materialUserZelvakIds)}};
}

}  // namespace

PartyDefine::PartyDefine()
    : ZelvakAPIEndpoint("party/define", {&DataWriter::updateCommonUserData, &DataWriter::updateUserPartyData,
                                         &DataWriter::updateUserData}) {}

bool PartyDefine::request(ZelvakAPIRequestListener* listener, int tag, int partyId,
                          const std::vector<const Data::UserPartyInfo*>& parties) {
    if (isPending()) return false;
    engine::ValueVector sent;
    sent.reserve(parties.size());
    for (const Data::UserPartyInfo* party : parties) {
        // Null entries are skipped, so three pointers with a null in the middle send two parties.
        // The reserved size is therefore only an upper bound.
        if (!party) continue;
        const auto& members = party->getMemberZelvakIds();
        // The four members are read by fixed index, so the party must supply at least four ids.
        // Each position keeps its own key, which preserves the order within the party.
        sent.emplace_back(ValueMap{{"party_id", party->getPartyId()},
                                   {"boss_zelvak_id", party->getBossZelvakId()},
                                   {"member_zelvak_id_1", members[0]},
                                   {"member_zelvak_id_2", members[1]},
                                   {"member_zelvak_id_3", members[2]},
                                   {"member_zelvak_id_4", members[3]}});
    }
    // The selected id is not compared with the parties in the list; the caller has to keep them
    // consistent.
    return send(listener, tag, ValueMap{{"party_id", partyId}, {"zelvak_parties", std::move(sent)}});
}

// Runs the same steps as reinforce, plus addZelvakDiscoverData at the end.
ZelvakEvolve::ZelvakEvolve()
    : ZelvakAPIEndpoint("zelvak/evolve",
                        {&DataWriter::updateUserData, &DataWriter::updateOneUserZelvakData,
                         &DataWriter::deleteUserZelvakData, &DataWriter::addZelvakDiscoverData}) {}

bool ZelvakEvolve::request(ZelvakAPIRequestListener* listener, int tag, int baseUserZelvakId,
                           const std::vector<int>& materialUserZelvakIds) {
    if (isPending()) return false;
    return send(listener, tag, baseAndMaterials(baseUserZelvakId, materialUserZelvakIds));
}

ZelvakReinforce::ZelvakReinforce()
    : ZelvakAPIEndpoint("zelvak/reinforce",
                        {&DataWriter::updateUserData, &DataWriter::updateOneUserZelvakData,
                         &DataWriter::deleteUserZelvakData}) {}

bool ZelvakReinforce::request(ZelvakAPIRequestListener* listener, int tag, int baseUserZelvakId,
                              const std::vector<int>& materialUserZelvakIds) {
    if (isPending()) return false;
    return send(listener, tag, baseAndMaterials(baseUserZelvakId, materialUserZelvakIds));
}

ZelvakSell::ZelvakSell()
    : ZelvakAPIEndpoint("zelvak/sell", {&DataWriter::updateUserData, &DataWriter::deleteUserZelvakData}) {}

bool ZelvakSell::request(ZelvakAPIRequestListener* listener, int tag, const std::vector<int>& userZelvakIds) {
    if (isPending()) return false;
    return send(listener, tag, ValueMap{{"user_zelvak_ids", toValueVector(userZelvakIds)}});
}

}  // namespace Fenwaro::API
