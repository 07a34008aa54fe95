/*
 * Holds the quest that DataWriter fills in and answers questions about it for the battle. The
 * stage is looked up from the stored ids at each call, while the enemies come from the stored
 * waves. On resume, loadInterruptionData feeds the saved answer through the same DataWriter
 * method, so getQuestInfo has nothing to return until one of these has run.
 */
#include "game/data/quest/QuestDataManager.h"

#include <algorithm>

#include "engine/base/ProcessState.h"
#include "game/data/dungeon/DungeonHelper.h"
#include "game/data/dungeon/DungeonInfo.h"
#include "game/data/quest/InterruptionDataPath.h"
#include "game/data/quest/InterruptionFile.h"
#include "game/data/server/DataWriter.h"

namespace Fenwaro::Data::Server {

namespace {
void reset() {
    QuestDataManager::getInstance()->clean();
}
engine::ResetOnTestStart gReset{"QuestDataManager", &reset};
}  // namespace

QuestDataManager* QuestDataManager::getInstance() {
    static QuestDataManager instance;
    return &instance;
}

void QuestDataManager::clean() {
    mStageChallengeId = 0;
    mDungeonId = 0;
    mStageId = 0;
    mQuest.reset();
    mParty.reset();
    mHelper.reset();
}

const StageInfo* QuestDataManager::getStageInfo() const {
    const DungeonInfo* dungeon = Helper::getDungeonInfo(mDungeonId);
    return dungeon ? dungeon->getStageInfo(mStageId) : nullptr;
}

std::vector<int> QuestDataManager::getEncountZelvakIDs() const {
    std::vector<int> ids;
    if (!mQuest) return ids;
    for (const QuestInfo::Wave& wave : mQuest->getBattles())
        for (const auto& enemy : wave)
            ids.push_back(enemy->getId());
    // unique removes only neighbouring repeats, so the ids are sorted first: 7, 3, 7 becomes 3, 7,
    // 7 and then 3, 7.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

bool QuestDataManager::isExistsInterruptionData() const {
    return InterruptionFile::exists(InterruptionDataPath::QuestDataPath);
}

bool QuestDataManager::removeInterruptionData() const {
    return InterruptionFile::remove(InterruptionDataPath::QuestDataPath);
}

bool QuestDataManager::loadInterruptionData() {
    engine::ValueMap body;
    // A failed load returns before DataWriter runs, which leaves the current quest as it was.
    if (!InterruptionFile::loadBody(InterruptionDataPath::QuestDataPath, body)) return false;
    DataWriter::updateQuestData(body);
    return true;
}

}  // namespace Fenwaro::Data::Server
