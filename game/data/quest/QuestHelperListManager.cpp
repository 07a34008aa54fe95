/*
 * Checks, deletes and replays the saved helper-list answer through InterruptionFile.
 * loadInterruptionData decodes the file into a map and passes it to DataWriter, which updates the
 * friend data. When the load fails it returns before that step, so the friend data stays as it
 * was.
 */
#include "game/data/quest/QuestHelperListManager.h"

#include "game/data/quest/InterruptionDataPath.h"
#include "game/data/quest/InterruptionFile.h"
#include "game/data/server/DataWriter.h"

namespace Fenwaro::Data::Server {

QuestHelperListManager* QuestHelperListManager::getInstance() {
    static QuestHelperListManager instance;
    return &instance;
}

bool QuestHelperListManager::isExistsInterruptionData() const {
    return InterruptionFile::exists(InterruptionDataPath::QuestHelperListDataPath);
}

bool QuestHelperListManager::removeInterruptionData() const {
    return InterruptionFile::remove(InterruptionDataPath::QuestHelperListDataPath);
}

bool QuestHelperListManager::loadInterruptionData() {
    engine::ValueMap body;
    if (!InterruptionFile::loadBody(InterruptionDataPath::QuestHelperListDataPath, body)) return false;
    DataWriter::updateUserFriendDataForFriendAvailable(body);
    return true;
}

}  // namespace Fenwaro::Data::Server
