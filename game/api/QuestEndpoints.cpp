/*
 * Builds the requests that start a stage, continue it and report its result. Starting a stage also
 * empties the local quest data, which the answer's updateQuestData step then fills again. The
 * other two leave local data alone until their writer steps run on a success.
 */
#include "game/api/QuestEndpoints.h"

#include "game/data/quest/InterruptionDataPath.h"
#include "game/data/quest/QuestDataManager.h"
#include "game/data/server/DataWriter.h"

namespace Fenwaro::API {

using Data::Server::DataWriter;
using engine::ValueMap;

// Keeps order and duplicates: 7, 7, 3 gives three values in that order, and an empty list gives an
// empty array.
engine::ValueVector toValueVector(const std::vector<int>& ids) {
    engine::ValueVector out;
    out.reserve(ids.size());
    for (int id : ids)
        out.emplace_back(id);
    return out;
}

QuestStage::QuestStage()
    : ZelvakAPIEndpoint("quest/stage", {&DataWriter::updateCommonUserData, &DataWriter::updateQuestData},
                        InterruptionDataPath::QuestDataPath) {}

bool QuestStage::request(ZelvakAPIRequestListener* listener, int tag, int dungeonId, int stageId, int partyId,
                         int helperUserId) {
    if (isPending()) return false;
    // Must come after the pending check: a repeated request would otherwise empty the quest while
    // the first call is still under way.
    Data::Server::QuestDataManager::getInstance()->clean();
    return send(listener, tag,
                ValueMap{{"dungeon_id", dungeonId},
                         {"stage_id", stageId},
                         {"party_id", partyId},
                         {"helper_user_id", helperUserId}});
}

QuestContinue::QuestContinue()
    : ZelvakAPIEndpoint("quest/continue", {&DataWriter::updateCommonUserData, &DataWriter::updateUserData}) {}

bool QuestContinue::request(ZelvakAPIRequestListener* listener, int tag) {
    if (isPending()) return false;
    return send(listener, tag, ValueMap{});
}

QuestResult::QuestResult()
    : ZelvakAPIEndpoint("quest/result", {&DataWriter::updateCommonUserData, &DataWriter::updateUserData,
                                         &DataWriter::addUserZelvakData, &DataWriter::addZelvakDiscoverData,
                                         &DataWriter::addDungeonStatusData}) {}

// Victory and defeat use the same call and differ only in `is_victory`. The encountered ids are
// sent as given, with no removal of duplicates.
bool QuestResult::request(ZelvakAPIRequestListener* listener, int tag, int stageChallengeId, bool isVictory,
                          const std::vector<int>& encountZelvakIds) {
    if (isPending()) return false;
    return send(listener, tag,
                ValueMap{{"stage_challenge_id", stageChallengeId},
                         {"is_victory", isVictory},
                         {"encount_zelvak_ids", toValueVector(encountZelvakIds)}});
}

}  // namespace Fenwaro::API
