#pragma once

#include <vector>

#include "game/api/ZelvakAPIEndpoint.h"

// The calls of a quest: starting a stage, continuing after a defeat and reporting the result.
namespace Fenwaro::API {

// Empties the current quest as it sends, even when the requester refuses; a success saves the answer's
// body as the quest's interruption file before it fills the quest.
class QuestStage final : public ZelvakAPIEndpoint {
public:
    static QuestStage* getInstance() {
        static QuestStage instance;
        return &instance;
    }
    bool request(ZelvakAPIRequestListener* listener, int tag, int dungeonId, int stageId, int partyId,
                 int helperUserId);

private:
    QuestStage();
};

class QuestContinue final : public ZelvakAPIEndpoint {
public:
    static QuestContinue* getInstance() {
        static QuestContinue instance;
        return &instance;
    }
    bool request(ZelvakAPIRequestListener* listener, int tag);

private:
    QuestContinue();
};

class QuestResult final : public ZelvakAPIEndpoint {
public:
    static QuestResult* getInstance() {
        static QuestResult instance;
        return &instance;
    }
    bool request(ZelvakAPIRequestListener* listener, int tag, int stageChallengeId, bool isVictory,
                 const std::vector<int>& encountZelvakIds);

private:
    QuestResult();
};

// Integers as a value array, for the id lists of the requests.
engine::ValueVector toValueVector(const std::vector<int>& ids);

}  // namespace Fenwaro::API
